#include "picture.h"

#include "metafile.h"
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
    case Kw::WmfBlip: kind_ = Wmf; break;
    case Kw::EmfBlip: kind_ = Emf; break;
    case Kw::OtherBlip:
      kind_ = Other;
      data_.clear();
      break;
    case Kw::PicW: picW_ = param.clamp(0, 1000000, 0); break;
    case Kw::PicH: picH_ = param.clamp(0, 1000000, 0); break;
    case Kw::PicWGoal: goalW_ = param.clamp(0, 1000000, 0); break;
    case Kw::PicHGoal: goalH_ = param.clamp(0, 1000000, 0); break;
    case Kw::PicScaleX: scaleX_ = param.clamp(1, 1000, 100); break;
    case Kw::PicScaleY: scaleY_ = param.clamp(1, 1000, 100); break;
    default: break;
  }
}

void PictureReader::append(const char* s, qsizetype len) {
  if (overLong_) return;
  data_.append(s, len);
  // a metafile longer than may be drawn is a frame: its bytes need not be kept
  if ((kind_ == Wmf || kind_ == Emf) && data_.size() > kMaxMetafileBytes) {
    overLong_ = true;
    data_ = QByteArray();
  }
}

void PictureReader::hex(const unsigned char* s, qsizetype len) {
  if (!wantsData() || overLong_) return;
  char bytes[256];
  qsizetype n = 0;
  for (qsizetype i = 0; i < len; ++i) {
    const int v = HexValue(s[i]);
    if (v < 0) continue;
    if (nibble_ < 0) {
      nibble_ = v;
      continue;
    }
    bytes[n++] = char(nibble_ * 16 + v);
    nibble_ = -1;
    if (n == qsizetype(sizeof bytes)) {
      append(bytes, n);
      n = 0;
    }
  }
  append(bytes, n);
}

void PictureReader::binary(const unsigned char* s, qsizetype len) {
  if (wantsData()) append(reinterpret_cast<const char*>(s), len);
}

std::optional<PictureReader::Image> PictureReader::take(PictureBudget& budget, int ansiCodePage) {
  PictureReader pic = std::exchange(*this, PictureReader{});
  const bool raster = pic.kind_ == Png || pic.kind_ == Jpeg;
  const bool metafile = pic.kind_ == Wmf || pic.kind_ == Emf;
  const MetafileKind metafileKind = pic.kind_ == Emf ? MetafileKind::Emf : MetafileKind::Wmf;

  // The size it was drawn at, where the picture says: a bitmap's header; a metafile's \picw and
  // \pich (hundredths of a millimetre) or its own header; the pixels of the other kinds.
  QBuffer buffer(&pic.data_);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer, pic.kind_ == Png ? "png" : "jpeg");
  QSize native;
  QSizeF natural;
  if (raster && !pic.data_.isEmpty()) {
    native = reader.size();  // from the header alone
    natural = QSizeF(native);
  } else if (metafile && pic.picW_ > 0 && pic.picH_ > 0) {
    natural = QSizeF(pic.picW_ * 96.0 / 2540, pic.picH_ * 96.0 / 2540);
  } else if (metafile) {
    natural = MetafileSize(metafileKind, pic.data_).value_or(QSizeF());
  } else if (pic.kind_ == Other) {
    natural = QSizeF(pic.picW_, pic.picH_);
  }

  Image out;
  out.width = (pic.goalW_ > 0 ? pic.goalW_ / 15.0 : natural.width()) * pic.scaleX_ / 100.0;
  out.height = (pic.goalH_ > 0 ? pic.goalH_ / 15.0 : natural.height()) * pic.scaleY_ / 100.0;
  if (!(out.width > 0 && out.height > 0)) return std::nullopt;  // nothing to keep a place for
  // no larger than a page could be, nor wider than the view; in proportion
  const double fit = std::min({1.0, kMaxShown / out.width, kMaxShown / out.height,
                               budget.maxWidth() > 0 ? budget.maxWidth() / out.width : 1.0});
  out.width = std::max(1.0, out.width * fit);
  out.height = std::max(1.0, out.height * fit);
  const QSize shown(int(std::ceil(out.width)), int(std::ceil(out.height)));
  // a bitmap never larger than it was drawn; a metafile at the size shown (one that holds a
  // bitmap comes out no larger than its bitmap)
  const QSize size = raster ? shown.boundedTo(native) : shown;
  const qint64 pixels = qint64(size.width()) * size.height();
  // A PNG is read whole before it is scaled down: one too large for that is over the budget
  // too. A JPEG is decoded at a fraction of its size where that covers the size shown, within
  // the figures' bounds.
  const bool decodable =
      (raster && !size.isEmpty() &&
       (pic.kind_ != Png || qint64(native.width()) * native.height() * 4 <= qint64(kRtfPictureDecodeMb) << 20)) ||
      (metafile && !pic.overLong_);
  if (pixels > budget.pixelsLeft() || !decodable) {
    out.image = budget.frame(shown);
    return out;
  }
  if (pic.kind_ == Png) {
    reader.setAllocationLimit(kRtfPictureDecodeMb);
    reader.setScaledSize(size);
    out.image = reader.read();
  } else if (pic.kind_ == Jpeg) {
    if (const std::expected<QImage, QString> jpeg = DecodeJpegToFit(pic.data_, size); jpeg) out.image = *jpeg;
  } else if (const std::expected<QImage, QString> drawn = DrawMetafile(metafileKind, pic.data_, size, ansiCodePage);
             drawn) {
    out.image = *drawn;
  }
  if (out.image.isNull()) {  // damaged
    out.image = budget.frame(shown);
    return out;
  }
  if (raster && out.image.size() != size)
    out.image = out.image.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  budget.spend(qint64(out.image.width()) * out.image.height());
  return out;
}

}  // namespace kp::rtf
