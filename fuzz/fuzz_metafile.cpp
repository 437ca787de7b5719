// The metafile readers on a picture an article holds. The first byte chooses how it is drawn:
// bit 0 the kind (0 WMF, 1 EMF), bits 1-7 the width (1 + 2 x those bits, up to 255 pixels; the
// height two thirds of it); the rest is the metafile, as \wmetafile or \emfblip hold it.
#include "entries.h"
#include "metafile.h"

#include <QSize>

namespace kfuzz {

int FuzzMetafile(const std::uint8_t* data, std::size_t size) {
  EnsureGuiApplication();
  if (size < 1) return 0;
  const kp::MetafileKind kind = (data[0] & 1) ? kp::MetafileKind::Emf : kp::MetafileKind::Wmf;
  const int width = 1 + 2 * (data[0] >> 1);
  const QSize shown(width, width * 2 / 3 + 1);
  const QByteArrayView metafile(data + 1, qsizetype(size - 1));

  kp::MetafileWork work;
  const std::expected<QImage, QString> drawn = kp::DrawMetafile(kind, metafile, shown, 1251, &work);
  if (drawn) {
    Require(!drawn->isNull(), "a metafile drawn is no picture");
    Require(drawn->width() <= shown.width() && drawn->height() <= shown.height(), "a metafile drawn larger than asked");
  } else {
    Require(!drawn.error().isEmpty(), "a refused metafile gives no reason");
  }
  Require(work.records <= 2 * kp::kMaxMetafileRecords + 2, "more records played than the bound");
  Require(work.peakMemory <= kp::kMaxWmfMemory, "the player held more memory than the bound");
  Require(work.bitmapPixels <= kp::kMaxMetafileBitmapPixels, "more bitmap pixels decoded than the bound");

  if (const std::optional<QSizeF> claimed = kp::MetafileSize(kind, metafile))
    Require(claimed->width() > 0 && claimed->height() > 0, "a metafile claims a size of nothing");
  (void)kp::WmfLoneBitmap(metafile);
  return 0;
}

}  // namespace kfuzz
