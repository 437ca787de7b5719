#include "picture.h"

#include <utility>

namespace kp::rtf {

void PictureReader::word(Kw kw, const Param& param)
{
    switch (kw) {
    case Kw::PngBlip:
        kind_ = Png;
        break;
    case Kw::JpegBlip:
        kind_ = Jpeg;
        break;
    case Kw::OtherBlip:
        kind_ = Other;
        data_.clear();
        break;
    case Kw::PicWGoal:
        goalW_ = param.clamp(0, 1000000, 0);
        break;
    case Kw::PicHGoal:
        goalH_ = param.clamp(0, 1000000, 0);
        break;
    case Kw::PicScaleX:
        scaleX_ = param.clamp(1, 1000, 100);
        break;
    case Kw::PicScaleY:
        scaleY_ = param.clamp(1, 1000, 100);
        break;
    default:
        break;
    }
}

void PictureReader::hex(const unsigned char* s, qsizetype len)
{
    if (!wantsData())
        return;
    for (qsizetype i = 0; i < len; ++i) {
        const int v = HexValue(s[i]);
        if (v < 0)
            continue;
        if (nibble_ < 0) {
            nibble_ = v;
        } else {
            data_.append(char(nibble_ * 16 + v));
            nibble_ = -1;
        }
    }
}

void PictureReader::binary(const unsigned char* s, qsizetype len)
{
    if (wantsData())
        data_.append(reinterpret_cast<const char*>(s), len);
}

std::optional<PictureReader::Image> PictureReader::take()
{
    const PictureReader pic = std::exchange(*this, PictureReader{});
    if (pic.data_.isEmpty())
        return std::nullopt;
    Image out;
    if (!out.image.loadFromData(pic.data_, pic.kind_ == Png ? "PNG" : "JPEG") || out.image.isNull())
        return std::nullopt;
    out.width = (pic.goalW_ > 0 ? pic.goalW_ / 15.0 : out.image.width()) * pic.scaleX_ / 100.0;
    out.height = (pic.goalH_ > 0 ? pic.goalH_ / 15.0 : out.image.height()) * pic.scaleY_ / 100.0;
    return out;
}

}  // namespace kp::rtf
