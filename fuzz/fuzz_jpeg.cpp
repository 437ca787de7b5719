// The JPEG decoder on a figure file, both as the pictures stored with the forms are decoded and as
// the figure viewer decodes a picture for its largest area. Run under a malloc limit
// (kJpegMallocLimitMb), so that a header claiming a huge picture is a finding as soon as the
// decoder asks for the memory.
#include "entries.h"
#include "picture_codecs.h"

#include <algorithm>

namespace kfuzz {

namespace {

// The figure viewer's largest picture area.
constexpr QSize kFigureArea(704, 541);

void RequireWithinBounds(const std::expected<QImage, QString>& image, const kp::JpegWork& work) {
  Require(work.scans <= kp::kMaxJpegScans, "a JPEG decode begins more scans than the limit");
  Require(work.blocks <= kp::kMaxJpegWork, "a JPEG decode covers more blocks than the limit");
  if (!image) {
    Require(!image.error().isEmpty(), "a rejected JPEG gives no message");
    return;
  }
  Require(!image->isNull(), "an accepted JPEG decodes to no picture");
  Require(qint64(image->width()) * image->height() <= kp::kMaxJpegPixels,
          "a JPEG with more pixels than the limit is accepted");
  Require(image->sizeInBytes() <= qsizetype(kJpegMallocLimitMb) << 20,
          "a JPEG decodes to a picture larger than the malloc limit");
}

}  // namespace

int FuzzJpeg(const std::uint8_t* data, std::size_t size) {
  const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
  kp::JpegWork work;
  const auto image = kp::DecodeJpeg(bytes, &work);
  RequireWithinBounds(image, work);
  if (image) {
    Require(image->format() == QImage::Format_RGB888, "a JPEG decodes to a format other than RGB888");
    Require(image->width() <= kp::kMaxJpegSide && image->height() <= kp::kMaxJpegSide,
            "a JPEG wider or taller than the limit is accepted");
    // libjpeg rounds a scaled side up, so a side just short of four figure sides comes out at two.
    Require(std::max(image->width(), image->height()) <= 2 * kp::kJpegFigureSide,
            "a JPEG much larger than any figure is not scaled down");
  }

  kp::JpegWork fitWork;
  const auto fitted = kp::DecodeJpegToFit(bytes, kFigureArea, &fitWork);
  RequireWithinBounds(fitted, fitWork);
  Require(fitted.has_value() == image.has_value() || !image.has_value(),
          "a JPEG that decodes fails when it is decoded to fit the figure area");
  if (fitted) {
    Require(fitted->width() <= kFigureArea.width() && fitted->height() <= kFigureArea.height(),
            "a JPEG decoded to fit the figure area is larger than the area");
    Require(fitted->format() == QImage::Format_RGB888, "a JPEG decoded to fit comes out in another format");
  }
  return 0;
}

}  // namespace kfuzz
