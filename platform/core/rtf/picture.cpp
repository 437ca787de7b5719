#include "picture.h"

#include "picture_codecs.h"
#include "rtf_reader.h"

#include <QBuffer>
#include <QImageReader>

#include <algorithm>
#include <cmath>
#include <utility>

namespace kp::rtf {
namespace {

constexpr double kMaxShown = 16384;  // pixels, either way

}  // namespace

PictureBudget::PictureBudget(qreal maxWidth) : maxWidth_(maxWidth), pixelsLeft_(kRtfPicturePixels) {}

QImage PictureBudget::frame(QSize shown) {
  // drawn scaled to the size shown: a side of at most 512 pixels keeps its line about one
  // pixel wide in any view
  const int step = std::max(1, (std::max(shown.width(), shown.height()) + 511) / 512);
  const QSize size(std::max(2, shown.width() / step), std::max(2, shown.height() / step));
  QImage& frame = frames_[{size.width(), size.height()}];
  if (frame.isNull()) {
    frame = QImage(size, QImage::Format_Mono);
    frame.setColorTable({qRgba(0, 0, 0, 0), qRgb(160, 160, 160)});
    frame.fill(0);
    for (int x = 0; x < size.width(); ++x) {
      frame.setPixel(x, 0, 1);
      frame.setPixel(x, size.height() - 1, 1);
    }
    for (int y = 0; y < size.height(); ++y) {
      frame.setPixel(0, y, 1);
      frame.setPixel(size.width() - 1, y, 1);
    }
  }
  return frame;
}

void PictureReader::word(Kw kw, const Param& param) {
  switch (kw) {
    case Kw::PngBlip: kind_ = Png; break;
    case Kw::JpegBlip: kind_ = Jpeg; break;
    case Kw::OtherBlip:
      kind_ = Other;
      data_.clear();
      break;
    case Kw::PicWGoal: goalW_ = param.clamp(0, 1000000, 0); break;
    case Kw::PicHGoal: goalH_ = param.clamp(0, 1000000, 0); break;
    case Kw::PicScaleX: scaleX_ = param.clamp(1, 1000, 100); break;
    case Kw::PicScaleY: scaleY_ = param.clamp(1, 1000, 100); break;
    default: break;
  }
}

void PictureReader::hex(const unsigned char* s, qsizetype len) {
  if (!wantsData()) return;
  for (qsizetype i = 0; i < len; ++i) {
    const int v = HexValue(s[i]);
    if (v < 0) continue;
    if (nibble_ < 0) {
      nibble_ = v;
    } else {
      data_.append(char(nibble_ * 16 + v));
      nibble_ = -1;
    }
  }
}

void PictureReader::binary(const unsigned char* s, qsizetype len) {
  if (wantsData()) data_.append(reinterpret_cast<const char*>(s), len);
}

std::optional<PictureReader::Image> PictureReader::take(PictureBudget& budget) {
  PictureReader pic = std::exchange(*this, PictureReader{});
  if (pic.data_.isEmpty()) return std::nullopt;
  QBuffer buffer(&pic.data_);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer, pic.kind_ == Png ? "png" : "jpeg");
  const QSize native = reader.size();  // from the header alone
  if (native.isEmpty()) return std::nullopt;

  Image out;
  out.width = (pic.goalW_ > 0 ? pic.goalW_ / 15.0 : native.width()) * pic.scaleX_ / 100.0;
  out.height = (pic.goalH_ > 0 ? pic.goalH_ / 15.0 : native.height()) * pic.scaleY_ / 100.0;
  // no larger than a page could be, nor wider than the view; in proportion
  const double fit = std::min({1.0, kMaxShown / out.width, kMaxShown / out.height,
                               budget.maxWidth() > 0 ? budget.maxWidth() / out.width : 1.0});
  out.width = std::max(1.0, out.width * fit);
  out.height = std::max(1.0, out.height * fit);
  const QSize shown(int(std::ceil(out.width)), int(std::ceil(out.height)));
  const QSize size = shown.boundedTo(native);  // never larger than it was drawn
  const qint64 pixels = qint64(size.width()) * size.height();
  // A PNG is read whole before it is scaled down: one too large for that is over the budget
  // too. A JPEG is decoded at a fraction of its size where that covers the size shown, within
  // the figures' bounds.
  const bool decodable = pic.kind_ != Png || qint64(native.width()) * native.height() * 4 <= qint64(kRtfPictureDecodeMb)
                                                                                                 << 20;
  if (pixels > budget.pixelsLeft() || !decodable) {
    out.image = budget.frame(shown);
    return out;
  }
  if (pic.kind_ == Png) {
    reader.setAllocationLimit(kRtfPictureDecodeMb);
    reader.setScaledSize(size);
    out.image = reader.read();
  } else if (const std::expected<QImage, QString> jpeg = DecodeJpegToFit(pic.data_, size); jpeg) {
    out.image = *jpeg;
  }
  if (out.image.isNull()) return std::nullopt;
  if (out.image.size() != size) out.image = out.image.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  budget.spend(pixels);
  return out;
}

}  // namespace kp::rtf
