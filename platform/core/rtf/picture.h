#pragma once

// A picture: {\pict\pngblip\picwgoal90\pichgoal60 89504e47...}; PNG and JPEG are kept.

#include "keywords.h"
#include "state.h"

#include <QByteArray>
#include <QImage>

#include <optional>

namespace kp::rtf {

class PictureReader {
public:
    struct Image {
        QImage image;
        double width = 0;  // pixels at 96 dpi
        double height = 0;
    };

    void begin() { *this = PictureReader{}; }
    void word(Kw kw, const Param& param);
    void hex(const unsigned char* s, qsizetype len);
    void binary(const unsigned char* s, qsizetype len);

    // The decoded picture and its size on the page; empty when it is not PNG/JPEG or broken.
    std::optional<Image> take();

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
