#pragma once

// A picture: {\pict\pngblip\picwgoal90\pichgoal60 89504e47...}. PNG, JPEG and the metafiles
// (WMF, EMF) are drawn; a picture of any other kind, or one that cannot be drawn, is an empty
// frame of its size, so that the text around it stays where its author put it.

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
  // frame of that size when the budget cannot pay for it, or when it cannot be drawn (another
  // kind, damaged). Empty when its size is not known. `ansiCodePage` decodes a metafile's text.
  std::optional<Image> take(PictureBudget& budget, int ansiCodePage);

 private:
  enum Format { None, Png, Jpeg, Wmf, Emf, Other };

  bool wantsData() const { return kind_ == Png || kind_ == Jpeg || kind_ == Wmf || kind_ == Emf; }
  void append(const char* s, qsizetype len);

  Format kind_ = None;
  QByteArray data_;
  bool overLong_ = false;  // a metafile longer than may be drawn
  int nibble_ = -1;
  int picW_ = 0;  // of a metafile, hundredths of a millimetre; of others, pixels
  int picH_ = 0;
  int goalW_ = 0;  // twips
  int goalH_ = 0;
  int scaleX_ = 100;
  int scaleY_ = 100;
};

}  // namespace kp::rtf
