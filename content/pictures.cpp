#include "content_names.h"
#include "content_writers.h"

#include <QFont>
#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QRadialGradient>

#include <cmath>
#include <csetjmp>
#include <cstdio>  // jpeglib.h needs FILE and size_t declared first
#include <cstdlib>
#include <cstring>

#include <jpeglib.h>

namespace kc {
namespace {

using detail::FileNameOf;
using detail::StableHash;

void Put16(QByteArray& out, qsizetype at, std::uint16_t v) {
  out[at] = char(v & 0xff);
  out[at + 1] = char(v >> 8);
}

void Put32(QByteArray& out, qsizetype at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out[at + i] = char((v >> (8 * i)) & 0xff);
}

int HueFor(QStringView path) { return int(StableHash(FileNameOf(path).toLower()) % 360); }

QFont TitleFont(int pixelSize) {
  QFont font(QStringLiteral("DejaVu Sans"));
  font.setStyleHint(QFont::SansSerif);
  font.setBold(true);
  font.setPixelSize(pixelSize);
  return font;
}

// Largest bold font, not above maxPixels, at which the title fits the box when wrapped.
QFont FittingFont(const QString& title, const QRectF& box, int maxPixels) {
  const int flags = Qt::AlignCenter | Qt::TextWordWrap;
  for (int px = maxPixels; px > 7; --px) {
    const QFont font = TitleFont(px);
    const QRectF used = QFontMetricsF(font).boundingRect(box, flags, title);
    if (used.width() <= box.width() && used.height() <= box.height()) return font;
  }
  return TitleFont(7);
}

// Titles may start with blanks that only indent a caption bar; centred, they would push the
// text off the middle.
void DrawTitle(QPainter& p, const QRectF& box, const QString& caption, int maxPixels) {
  const int flags = Qt::AlignCenter | Qt::TextWordWrap;
  const QString title = caption.trimmed();
  p.setFont(FittingFont(title, box, maxPixels));
  p.setPen(QColor(0, 0, 0, 150));
  p.drawText(box.translated(1, 1), flags, title);
  p.setPen(Qt::white);
  p.drawText(box, flags, title);
}

QPolygonF Star(QPointF centre, qreal outer, qreal inner) {
  QPolygonF star;
  for (int i = 0; i < 10; ++i) {
    const qreal angle = (-90.0 + 36.0 * i) * M_PI / 180.0;
    const qreal r = (i % 2) ? inner : outer;
    star << centre + QPointF(r * std::cos(angle), r * std::sin(angle));
  }
  return star;
}

// A badge on a transparent ground: gradient panel, round emblem with a star, the title below.
QImage DrawBadge(QSize size, const QString& title, int hue) {
  QImage art(size, QImage::Format_ARGB32_Premultiplied);
  art.fill(Qt::transparent);
  QPainter p(&art);
  p.setRenderHint(QPainter::Antialiasing);
  p.setRenderHint(QPainter::TextAntialiasing);

  const qreal w = size.width(), h = size.height(), s = std::min(w, h);
  const qreal m = std::max(3.0, s / 24);
  const QRectF panel(m, m, w - 2 * m, h - 2 * m);
  QLinearGradient face(panel.topLeft(), panel.bottomLeft());
  face.setColorAt(0.0, QColor::fromHsv(hue, 60, 255));
  face.setColorAt(0.5, QColor::fromHsv(hue, 170, 215));
  face.setColorAt(1.0, QColor::fromHsv(hue, 235, 110));
  p.setPen(QPen(QColor::fromHsv(hue, 255, 70), std::max(1.0, s / 70)));
  p.setBrush(face);
  p.drawRoundedRect(panel, s / 8, s / 8);

  const bool hasTitle = !title.trimmed().isEmpty();
  const qreal emblemShare = hasTitle ? 0.6 : 1.0;
  const QRectF emblemBox(panel.left(), panel.top() + m, panel.width(), panel.height() * emblemShare - m);
  const qreal r = std::min(emblemBox.width(), emblemBox.height()) / 2 * 0.85;
  const QPointF c = emblemBox.center();
  const int other = (hue + 180) % 360;
  QRadialGradient ball(c - QPointF(r * 0.35, r * 0.35), r * 1.5);
  ball.setColorAt(0.0, Qt::white);
  ball.setColorAt(0.45, QColor::fromHsv(other, 150, 245));
  ball.setColorAt(1.0, QColor::fromHsv(other, 255, 100));
  p.setPen(QPen(QColor::fromHsv(other, 255, 60), std::max(1.0, s / 90)));
  p.setBrush(ball);
  p.drawEllipse(c, r, r);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(255, 255, 255, 225));
  p.drawPolygon(Star(c, r * 0.68, r * 0.28));

  if (hasTitle) {
    const QRectF textBox(panel.left() + m, panel.top() + panel.height() * 0.6, panel.width() - 2 * m,
                         panel.height() * 0.4 - m);
    DrawTitle(p, textBox, title, std::max(8, int(std::min(textBox.height() / 2, s / 7))));
  }
  return art;
}

// A landscape for photographs: sky, sun, two hills and the title on a dark band.
QImage DrawLandscape(QSize size, const QString& title, int hue) {
  QImage art(size, QImage::Format_RGB32);
  QPainter p(&art);
  p.setRenderHint(QPainter::Antialiasing);
  p.setRenderHint(QPainter::TextAntialiasing);
  const qreal w = size.width(), h = size.height(), s = std::min(w, h);

  QLinearGradient sky(0, 0, 0, h * 0.7);
  sky.setColorAt(0.0, QColor(35, 80, 165));
  sky.setColorAt(1.0, QColor(175, 210, 240));
  p.fillRect(art.rect(), sky);

  const QPointF sun(w * 0.78, h * 0.24);
  QRadialGradient glow(sun, s * 0.16);
  glow.setColorAt(0.0, QColor(255, 255, 225));
  glow.setColorAt(0.6, QColor(255, 215, 80));
  glow.setColorAt(1.0, QColor(255, 160, 40, 0));
  p.setPen(Qt::NoPen);
  p.setBrush(glow);
  p.drawEllipse(sun, s * 0.16, s * 0.16);

  QPainterPath far;
  far.moveTo(0, h * 0.62);
  far.cubicTo(w * 0.25, h * 0.42, w * 0.45, h * 0.48, w * 0.6, h * 0.58);
  far.cubicTo(w * 0.75, h * 0.66, w * 0.9, h * 0.5, w, h * 0.55);
  far.lineTo(w, h);
  far.lineTo(0, h);
  far.closeSubpath();
  p.setBrush(QColor::fromHsv((hue % 60) + 80, 110, 175));
  p.drawPath(far);

  QPainterPath near;
  near.moveTo(0, h * 0.8);
  near.cubicTo(w * 0.3, h * 0.62, w * 0.6, h * 0.72, w, h * 0.68);
  near.lineTo(w, h);
  near.lineTo(0, h);
  near.closeSubpath();
  QLinearGradient grass(0, h * 0.62, 0, h);
  grass.setColorAt(0.0, QColor::fromHsv((hue % 60) + 80, 170, 150));
  grass.setColorAt(1.0, QColor::fromHsv((hue % 60) + 80, 220, 80));
  p.setBrush(grass);
  p.drawPath(near);

  if (!title.trimmed().isEmpty()) {
    const QRectF band(0, h * 0.78, w, h * 0.22);
    p.fillRect(band, QColor(0, 0, 0, 110));
    DrawTitle(p, band.adjusted(s / 30, 2, -s / 30, -2), title, std::max(8, int(h * 0.09)));
  }
  return art;
}

struct BitmapSizeEntry {
  const char16_t* name;
  QSize size;
};

constexpr BitmapSizeEntry kBitmapSizes[] = {
    {u"logo.bmp", {417, 369}},    {u"delphi.bmp", {137, 169}},  {u"borland.bmp", {169, 97}},
    {u"delphi3.bmp", {113, 129}}, {u"delphi2.bmp", {145, 137}},
};

constexpr QSize kJpegSize{240, 180};

struct JpegFailure {
  jpeg_error_mgr manager;
  std::jmp_buf jump;
  char message[JMSG_LENGTH_MAX];
};

[[noreturn]] void OnJpegError(j_common_ptr info) {
  auto* failure = reinterpret_cast<JpegFailure*>(info->err);
  (*info->err->format_message)(info, failure->message);
  std::longjmp(failure->jump, 1);
}

// Only trivially destructible objects live between setjmp and the last libjpeg call.
bool CompressRgb888(const QImage& rgb, unsigned char** out, unsigned long* size, JpegFailure& failure) {
  jpeg_compress_struct info;
  std::memset(&info, 0, sizeof info);
  info.err = jpeg_std_error(&failure.manager);
  failure.manager.error_exit = OnJpegError;
  if (setjmp(failure.jump)) {
    jpeg_destroy_compress(&info);
    return false;
  }
  jpeg_create_compress(&info);
  jpeg_mem_dest(&info, out, size);
  info.image_width = JDIMENSION(rgb.width());
  info.image_height = JDIMENSION(rgb.height());
  info.input_components = 3;
  info.in_color_space = JCS_RGB;
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, 85, TRUE);
  jpeg_start_compress(&info, TRUE);
  while (info.next_scanline < info.image_height) {
    JSAMPROW row = const_cast<JSAMPROW>(rgb.constScanLine(int(info.next_scanline)));
    jpeg_write_scanlines(&info, &row, 1);
  }
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  return true;
}

}  // namespace

QSize BitmapSize(QStringView path) {
  const QString name = FileNameOf(path).toLower();
  for (const auto& entry : kBitmapSizes)
    if (name == QStringView(entry.name)) return entry.size;
  return {160, 120};
}

QByteArray EncodeBmp24(const QImage& image) {
  const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
  const int w = rgb.width(), h = rgb.height();
  const qsizetype stride = (qsizetype(w) * 3 + 3) & ~qsizetype(3);
  const qsizetype pixelBytes = stride * h;
  QByteArray out(54 + pixelBytes, '\0');
  out[0] = 'B';
  out[1] = 'M';
  Put32(out, 2, std::uint32_t(out.size()));
  Put32(out, 10, 54);
  Put32(out, 14, 40);
  Put32(out, 18, std::uint32_t(w));
  Put32(out, 22, std::uint32_t(h));  // positive: rows bottom-up
  Put16(out, 26, 1);
  Put16(out, 28, 24);
  Put32(out, 30, 0);  // BI_RGB
  Put32(out, 34, std::uint32_t(pixelBytes));
  Put32(out, 38, 2835);  // 72 dpi
  Put32(out, 42, 2835);
  for (int y = 0; y < h; ++y) {
    const auto* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
    char* dst = out.data() + 54 + stride * (h - 1 - y);
    for (int x = 0; x < w; ++x) {
      *dst++ = char(qBlue(line[x]));
      *dst++ = char(qGreen(line[x]));
      *dst++ = char(qRed(line[x]));
    }
  }
  return out;
}

QByteArray MakeBitmap(QStringView path, const QString& title, QSize wanted) {
  const QSize size = wanted.isValid() && !wanted.isEmpty() ? wanted : BitmapSize(path);
  const QImage art = DrawBadge(size, title, HueFor(path));
  QImage picture(size, QImage::Format_RGB32);
  picture.fill(kBitmapBackground);
  {
    QPainter p(&picture);
    p.drawImage(0, 0, art);
  }
  // Whatever was drawn must stay visible, so nothing drawn may land on the key colour.
  for (int y = 0; y < size.height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(picture.scanLine(y));
    const auto* drawn = reinterpret_cast<const QRgb*>(art.constScanLine(y));
    for (int x = 0; x < size.width(); ++x)
      if (qAlpha(drawn[x]) != 0 && (line[x] & 0xffffff) == (kBitmapBackground & 0xffffff))
        line[x] = qRgb(qRed(line[x]), qGreen(line[x]), qBlue(line[x]) + 1);
  }
  return EncodeBmp24(picture);
}

std::expected<QByteArray, QString> MakeJpeg(QStringView path, const QString& title, QSize wanted) {
  const QSize pictureSize = wanted.isValid() && !wanted.isEmpty() ? wanted : kJpegSize;
  const QImage rgb = DrawLandscape(pictureSize, title, HueFor(path)).convertToFormat(QImage::Format_RGB888);
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  JpegFailure failure{};
  const bool ok = CompressRgb888(rgb, &buffer, &size, failure);
  QByteArray bytes;
  if (ok) bytes = QByteArray(reinterpret_cast<const char*>(buffer), qsizetype(size));
  std::free(buffer);
  if (!ok) return std::unexpected(QStringLiteral("JPEG: %1").arg(QString::fromLocal8Bit(failure.message)));
  return bytes;
}

}  // namespace kc
