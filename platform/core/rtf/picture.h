#pragma once

// A picture: {\pict\pngblip\picwgoal90\pichgoal60 89504e47...}; PNG and JPEG are kept.

#include "keywords.h"
#include "state.h"

#include <QByteArray>
#include <QImage>
#include <QSize>

#include <map>
#include <optional>
#include <utility>

namespace kp::rtf {

// What the pictures of one document may cost: the width they may be shown at (pixels, 0 for
// any) and the pixels they may decode to, all of them together.
class PictureBudget {
 public:
  explicit PictureBudget(qreal maxWidth);

  qreal maxWidth() const { return maxWidth_; }
  qint64 pixelsLeft() const { return pixelsLeft_; }
  void spend(qint64 pixels) { pixelsLeft_ -= pixels; }

  // An empty frame to draw at `shown`; small, whatever that size, and shared between
  // pictures of one size.
  QImage frame(QSize shown);

 private:
  qreal maxWidth_;
  qint64 pixelsLeft_;
  std::map<std::pair<int, int>, QImage> frames_;
};

class PictureReader {
 public:
  struct Image {
    QImage image;      // at most the size shown, or a frame
    double width = 0;  // pixels at 96 dpi, as shown
    double height = 0;
  };

  void begin() { *this = PictureReader{}; }
  void word(Kw kw, const Param& param);
  void hex(const unsigned char* s, qsizetype len);
  void binary(const unsigned char* s, qsizetype len);

  // The picture decoded at the size it is shown, or not larger than it was drawn; an empty
  // frame of that size when the budget cannot pay for it. Empty when it is not PNG or JPEG,
  // or broken.
  std::optional<Image> take(PictureBudget& budget);

 private:
  enum Format { None, Png, Jpeg, Other };

  bool wantsData() const { return kind_ == Png || kind_ == Jpeg; }

  Format kind_ = None;
  QByteArray data_;
  int nibble_ = -1;
  int goalW_ = 0;  // twips
  int goalH_ = 0;
  int scaleX_ = 100;
  int scaleY_ = 100;
};

}  // namespace kp::rtf
