// The JPEG decoder on a figure file. Run under a malloc limit (kJpegMallocLimitMb), so that a
// header claiming a huge picture is a finding as soon as the decoder asks for the memory.
#include "entries.h"
#include "picture_codecs.h"

#include <algorithm>

namespace kfuzz {

int FuzzJpeg(const std::uint8_t* data, std::size_t size) {
  const auto image = kp::DecodeJpeg(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
  if (!image) {
    Require(!image.error().isEmpty(), "a rejected JPEG gives no message");
    return 0;
  }
  Require(!image->isNull(), "an accepted JPEG decodes to no picture");
  Require(image->format() == QImage::Format_RGB888, "a JPEG decodes to a format other than RGB888");
  Require(image->width() <= kp::kMaxJpegSide && image->height() <= kp::kMaxJpegSide,
          "a JPEG wider or taller than the limit is accepted");
  Require(qint64(image->width()) * image->height() <= kp::kMaxJpegPixels,
          "a JPEG with more pixels than the limit is accepted");
  // libjpeg rounds a scaled side up, so a side just short of four figure sides comes out at two.
  Require(std::max(image->width(), image->height()) <= 2 * kp::kJpegFigureSide,
          "a JPEG much larger than any figure is not scaled down");
  Require(image->sizeInBytes() <= qsizetype(kJpegMallocLimitMb) << 20,
          "a JPEG decodes to a picture larger than the malloc limit");
  return 0;
}

}  // namespace kfuzz
