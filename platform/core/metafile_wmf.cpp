// The device layer of libwmf's player: the player reads the records and keeps the device
// context (objects, mapping, clipping, text alignment); each drawing it asks for is painted
// here with QPainter onto the picture. Only libwmflite is used, the player without its own
// device layers, fonts or files: it writes nothing and calls neither exit nor abort.

#include "codepages.h"
#include "metafile_detail.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

extern "C" {
#include <libwmf/api.h>
#include <libwmf/defs.h>
#include <libwmf/ipa.h>
#include <libwmf/macro.h>
}

namespace kp::metafile {
namespace {

// Coordinates farther out than this, in the picture's pixels, are a damaged record: Qt's
// rasteriser is not asked to clip them.
constexpr double kFarOut = 1 << 20;
// The mapping modes whose scale the window and the viewport set (not in the library's headers).
constexpr unsigned kMapIsotropic = 7;
constexpr unsigned kMapAnisotropic = 8;
constexpr int kMaxFontPixels = 4096;

// The player's memory, within kMaxWmfMemory, kMaxWmfBlocks, kMaxWmfSearch and kMaxWmfAllocated.
// Each block keeps its size in front of it.
struct Memory {
  MetafileWork* work = nullptr;
  qint64 held = 0;
  int blocks = 0;
  qint64 allocated = 0;
  qint64 searched = 0;
  bool closing = false;  // the player frees all it holds at its end, searching nothing
};

constexpr size_t kBlockHeader = alignof(std::max_align_t);

void* Allocate(void* context, size_t size) {
  auto& memory = *static_cast<Memory*>(context);
  if (size > size_t(kMaxWmfMemory - memory.held) || size > size_t(kMaxWmfAllocated - memory.allocated) ||
      memory.blocks >= kMaxWmfBlocks || memory.searched > kMaxWmfSearch)
    return nullptr;
  auto* block = static_cast<unsigned char*>(std::malloc(kBlockHeader + size));
  if (!block) return nullptr;
  std::memcpy(block, &size, sizeof size);
  memory.held += qint64(size);
  memory.allocated += qint64(size);
  memory.work->allocated += qint64(size);
  ++memory.blocks;
  ++memory.work->blocks;
  memory.work->peakMemory = std::max(memory.work->peakMemory, memory.held);
  return block + kBlockHeader;
}

void Release(void* context, void* mem) {
  if (!mem) return;
  auto& memory = *static_cast<Memory*>(context);
  if (!memory.closing) {  // the player found it in its list of them
    memory.searched += memory.blocks;
    memory.work->searched += memory.blocks;
  }
  unsigned char* block = static_cast<unsigned char*>(mem) - kBlockHeader;
  size_t size = 0;
  std::memcpy(&size, block, sizeof size);
  memory.held -= qint64(size);
  --memory.blocks;
  std::free(block);
}

void* Reallocate(void* context, void* mem, size_t size) {
  if (!mem) return Allocate(context, size);
  auto& memory = *static_cast<Memory*>(context);
  memory.searched += memory.blocks;
  memory.work->searched += memory.blocks;
  unsigned char* block = static_cast<unsigned char*>(mem) - kBlockHeader;
  size_t old = 0;
  std::memcpy(&old, block, sizeof old);
  if ((size > old && size - old > size_t(kMaxWmfMemory - memory.held)) ||
      size > size_t(kMaxWmfAllocated - memory.allocated) || memory.searched > kMaxWmfSearch)
    return nullptr;
  auto* grown = static_cast<unsigned char*>(std::realloc(block, kBlockHeader + size));
  if (!grown) return nullptr;
  std::memcpy(grown, &size, sizeof size);
  memory.held += qint64(size) - qint64(old);
  memory.allocated += qint64(size);
  memory.work->allocated += qint64(size);
  memory.work->peakMemory = std::max(memory.work->peakMemory, memory.held);
  return grown + kBlockHeader;
}

// The picture being drawn, and what the player has been told to do with it.
struct Canvas {
  QImage image;
  QPainter painter;
  const WmfOutline* outline = nullptr;
  MetafileWork* work = nullptr;
  const Memory* memory = nullptr;
  int ansiCodePage = 1252;
  wmfD_Rect bounds{};  // of everything drawn, as the player's scan found it
  bool framed = false;
  bool usable = false;
  QTransform toImage;  // the player's device coordinates to the picture's pixels
  double scale = 1;    // of lengths: the mean of the two axes
  std::vector<std::unique_ptr<QImage>> bitmaps;
  const char* failure = nullptr;
  qint64 played = 0;
  wmfFontData fonts{};

  // The picture covers the metafile's window where it sets one, as when Windows plays it into
  // a rectangle; otherwise all that the scan found drawn. Known at the first drawing, when
  // the window has been set.
  bool ready(const wmfDC* dc) {
    if (framed) return usable;
    framed = true;
    QRectF frame;
    if (outline->windowSet && dc && dc->Window.width != 0 && dc->Window.height != 0) {
      double pw = dc->pixel_width, ph = dc->pixel_height;
      if (dc->map_mode != kMapAnisotropic && dc->map_mode != kMapIsotropic) {
        if (dc->Window.width < 0) pw = -pw;
        if (dc->Window.height < 0) ph = -ph;
      }
      frame = QRectF(QPointF(0, 0), QPointF(dc->Window.width * pw, dc->Window.height * ph)).normalized();
    }
    const auto fits = [](const QRectF& r) {
      return std::isfinite(r.left()) && std::isfinite(r.top()) && std::isfinite(r.width()) &&
             std::isfinite(r.height()) && r.width() > 0 && r.height() > 0;
    };
    if (!fits(frame)) frame = QRectF(QPointF(bounds.TL.x, bounds.TL.y), QPointF(bounds.BR.x, bounds.BR.y)).normalized();
    if (!fits(frame)) return false;
    const double sx = image.width() / frame.width(), sy = image.height() / frame.height();
    if (!std::isfinite(sx) || !std::isfinite(sy)) return false;
    toImage = QTransform(sx, 0, 0, sy, -frame.left() * sx, -frame.top() * sy);
    scale = (sx + sy) / 2;
    usable = true;
    return true;
  }

  std::optional<QPointF> map(wmfD_Coord p) const {
    const QPointF q = toImage.map(QPointF(p.x, p.y));
    if (!std::isfinite(q.x()) || !std::isfinite(q.y()) || std::abs(q.x()) > kFarOut || std::abs(q.y()) > kFarOut)
      return std::nullopt;
    return q;
  }

  std::optional<QRectF> map(wmfD_Coord a, wmfD_Coord b) const {
    const std::optional<QPointF> p = map(a), q = map(b);
    if (!p || !q) return std::nullopt;
    return QRectF(*p, *q).normalized();
  }

  double length(double deviceLength) const {
    const double l = std::abs(deviceLength) * scale;
    return std::isfinite(l) ? std::min(l, 4.0 * std::max(image.width(), image.height())) : 0;
  }

  QString decode(const wmfFont* font, const char* text) const {
    const int charset = font ? font->lfCharSet : 0;
    const int page = CodePageForCharset(charset);
    return DecodeCodePage(page ? page : ansiCodePage, QByteArrayView(text, qsizetype(std::strlen(text))));
  }
};

Canvas& CanvasOf(wmfAPI* API) { return *static_cast<Canvas*>(API->device_data); }

QColor Color(const wmfRGB* rgb) { return rgb ? QColor(rgb->r, rgb->g, rgb->b) : QColor(Qt::black); }

// The raster operation of the device: R2_NOP leaves it as it is.
bool Paints(const wmfDC* dc) { return dc && dc->ROPmode != R2_NOP; }

QPen PenOf(const Canvas& canvas, const wmfDC* dc) {
  const wmfPen* pen = dc->pen;
  if (!pen || WMF_PEN_STYLE(pen) == PS_NULL) return Qt::NoPen;
  // a pen is at least one pixel wide, as GDI draws it
  QPen out(Color(WMF_PEN_COLOR(pen)), std::max(1.0, canvas.length((WMF_PEN_WIDTH(pen) + WMF_PEN_HEIGHT(pen)) / 2)));
  switch (WMF_PEN_STYLE(pen)) {
    case PS_DASH: out.setStyle(Qt::DashLine); break;
    case PS_DOT:
    case PS_ALTERNATE: out.setStyle(Qt::DotLine); break;
    case PS_DASHDOT: out.setStyle(Qt::DashDotLine); break;
    case PS_DASHDOTDOT: out.setStyle(Qt::DashDotDotLine); break;
    default: break;
  }
  switch (WMF_PEN_ENDCAP(pen)) {
    case PS_ENDCAP_SQUARE: out.setCapStyle(Qt::SquareCap); break;
    case PS_ENDCAP_FLAT: out.setCapStyle(Qt::FlatCap); break;
    default: out.setCapStyle(Qt::RoundCap); break;
  }
  switch (WMF_PEN_JOIN(pen)) {
    case PS_JOIN_BEVEL: out.setJoinStyle(Qt::BevelJoin); break;
    case PS_JOIN_MITER: out.setJoinStyle(Qt::MiterJoin); break;
    default: out.setJoinStyle(Qt::RoundJoin); break;
  }
  return out;
}

Qt::BrushStyle Hatch(unsigned hatch) {
  switch (hatch) {
    case HS_HORIZONTAL: return Qt::HorPattern;
    case HS_VERTICAL: return Qt::VerPattern;
    case HS_FDIAGONAL: return Qt::FDiagPattern;
    case HS_BDIAGONAL: return Qt::BDiagPattern;
    case HS_CROSS: return Qt::CrossPattern;
    case HS_DIAGCROSS: return Qt::DiagCrossPattern;
    default: return Qt::SolidPattern;
  }
}

// Fills `path` with the device's brush; a hatch on an opaque background fills it first.
void Fill(Canvas& canvas, const wmfDC* dc, const QPainterPath& path) {
  const wmfBrush* brush = dc->brush;
  if (!brush) return;
  const QColor color = Color(WMF_BRUSH_COLOR(brush));
  switch (WMF_BRUSH_STYLE(brush)) {
    case BS_NULL: return;
    case BS_HATCHED:
      if (WMF_DC_OPAQUE(dc)) canvas.painter.fillPath(path, Color(WMF_DC_BACKGROUND(dc)));
      canvas.painter.fillPath(path, QBrush(color, Hatch(WMF_BRUSH_HATCH(brush))));
      return;
    case BS_PATTERN:
    case BS_DIBPATTERN:
    case BS_DIBPATTERNPT:
      if (const auto* pattern = static_cast<const QImage*>(brush->bmp.data)) {
        canvas.painter.fillPath(path, QBrush(*pattern));
        return;
      }
      break;
    default: break;
  }
  canvas.painter.fillPath(path, color);
}

void FillAndStroke(Canvas& canvas, const wmfDC* dc, QPainterPath path) {
  if (!Paints(dc)) return;
  path.setFillRule(WMF_DC_POLYFILL(dc) == WINDING ? Qt::WindingFill : Qt::OddEvenFill);
  Fill(canvas, dc, path);
  canvas.painter.strokePath(path, PenOf(canvas, dc));
}

void Stroke(Canvas& canvas, const wmfDC* dc, const QPainterPath& path) {
  if (Paints(dc)) canvas.painter.strokePath(path, PenOf(canvas, dc));
}

std::optional<QPolygonF> Points(const Canvas& canvas, const wmfD_Coord* pt, unsigned count) {
  QPolygonF polygon;
  polygon.reserve(int(count));
  for (unsigned i = 0; i < count; ++i) {
    const std::optional<QPointF> p = canvas.map(pt[i]);
    if (!p) return std::nullopt;
    polygon << *p;
  }
  return polygon;
}

// ---- the drawing calls

void DrawPixel(wmfAPI* API, wmfDrawPixel_t* d) {
  Canvas& canvas = CanvasOf(API);
  if (!canvas.ready(d->dc) || !Paints(d->dc)) return;
  const std::optional<QPointF> p = canvas.map(d->pt);
  if (!p) return;
  const double w = std::max(1.0, canvas.length(d->pixel_width)), h = std::max(1.0, canvas.length(d->pixel_height));
  canvas.painter.fillRect(QRectF(*p, QSizeF(w, h)), Color(&d->color));
}

// An arc of the ellipse in the box from TL to BR, counter-clockwise from the start vector to
// the end vector (both from the centre), as GDI draws it.
enum class ArcKind { Arc, Pie, Chord };

void DrawArc(wmfAPI* API, wmfDrawArc_t* d, ArcKind kind) {
  Canvas& canvas = CanvasOf(API);
  if (!canvas.ready(d->dc)) return;
  const std::optional<QRectF> box = canvas.map(d->TL, d->BR);
  if (!box) return;
  const QTransform& t = canvas.toImage;
  const auto angle = [&](wmfD_Coord v) { return std::atan2(-v.y * t.m22(), v.x * t.m11()) * 180 / M_PI; };
  const double from = angle(d->start);
  double span = angle(d->end) - from;
  if (!std::isfinite(from) || !std::isfinite(span)) return;
  if (span <= 0) span += 360;
  QPainterPath path;
  if (kind == ArcKind::Pie) {
    path.moveTo(box->center());
    path.arcTo(*box, from, span);
    path.closeSubpath();
  } else {
    path.arcMoveTo(*box, from);
    path.arcTo(*box, from, span);
    if (kind == ArcKind::Chord) path.closeSubpath();
  }
  if (kind == ArcKind::Arc)
    Stroke(canvas, d->dc, path);
  else
    FillAndStroke(canvas, d->dc, path);
}

void DrawPie(wmfAPI* API, wmfDrawArc_t* d) { DrawArc(API, d, ArcKind::Pie); }
void DrawChord(wmfAPI* API, wmfDrawArc_t* d) { DrawArc(API, d, ArcKind::Chord); }
void DrawOpenArc(wmfAPI* API, wmfDrawArc_t* d) { DrawArc(API, d, ArcKind::Arc); }

void DrawEllipse(wmfAPI* API, wmfDrawArc_t* d) {
  Canvas& canvas = CanvasOf(API);
  if (!canvas.ready(d->dc)) return;
  const std::optional<QRectF> box = canvas.map(d->TL, d->BR);
  if (!box) return;
  QPainterPath path;
  path.addEllipse(*box);
  FillAndStroke(canvas, d->dc, path);
}

void DrawLine(wmfAPI* API, wmfDrawLine_t* d) {
  Canvas& canvas = CanvasOf(API);
  if (!canvas.ready(d->dc)) return;
  const std::optional<QPointF> from = canvas.map(d->from), to = canvas.map(d->to);
  if (!from || !to) return;
  QPainterPath path(*from);
  path.lineTo(*to);
  Stroke(canvas, d->dc, path);
}

void PolyLine(wmfAPI* API, wmfPolyLine_t* d) {
  Canvas& canvas = CanvasOf(API);
  if (!canvas.ready(d->dc) || d->count < 2) return;
  const std::optional<QPolygonF> points = Points(canvas, d->pt, d->count);
  if (!points) return;
  QPainterPath path;
  path.addPolygon(*points);
  Stroke(canvas, d->dc, path);
}

void DrawPolygon(wmfAPI* API, wmfPolyLine_t* d) {
  Canvas& canvas = CanvasOf(API);
  if (!canvas.ready(d->dc) || d->count < 2) return;
  const std::optional<QPolygonF> points = Points(canvas, d->pt, d->count);
  if (!points) return;
  QPainterPath path;
  path.addPolygon(*points);
  path.closeSubpath();
  FillAndStroke(canvas, d->dc, path);
}

void DrawPolyPolygon(wmfAPI* API, wmfPolyPoly_t* d) {
  Canvas& canvas = CanvasOf(API);
  if (!canvas.ready(d->dc) || !d->pt || !d->count) return;
  QPainterPath path;
  for (unsigned i = 0; i < d->npoly; ++i) {
    if (!d->pt[i] || d->count[i] < 2) continue;
    const std::optional<QPolygonF> points = Points(canvas, d->pt[i], d->count[i]);
    if (!points) return;
    path.addPolygon(*points);
    path.closeSubpath();
  }
  FillAndStroke(canvas, d->dc, path);
}

void DrawRectangle(wmfAPI* API, wmfDrawRectangle_t* d) {
  Canvas& canvas = CanvasOf(API);
  if (!canvas.ready(d->dc)) return;
  const std::optional<QRectF> box = canvas.map(d->TL, d->BR);
  if (!box) return;
  QPainterPath path;
  // the axes of the corners' ellipses, when the corners are round
  const double rx = canvas.length(d->width) / 2, ry = canvas.length(d->height) / 2;
  if (rx > 0 && ry > 0)
    path.addRoundedRect(*box, rx, ry);
  else
    path.addRect(*box);
  FillAndStroke(canvas, d->dc, path);
}

// PatBlt: the brush, black or white over a rectangle.
void RopDraw(wmfAPI* API, wmfROP_Draw_t* d) {
  Canvas& canvas = CanvasOf(API);
  if (!canvas.ready(d->dc)) return;
  const std::optional<QRectF> box = canvas.map(d->TL, d->BR);
  if (!box) return;
  switch (d->ROP) {
    case BLACKNESS: canvas.painter.fillRect(*box, Qt::black); break;
    case WHITENESS: canvas.painter.fillRect(*box, Qt::white); break;
    case PATCOPY: {
      QPainterPath path;
      path.addRect(*box);
      Fill(canvas, d->dc, path);
      break;
    }
    default: break;  // the raster operations that combine with what is drawn are left out
  }
}

void BmpRead(wmfAPI* API, wmfBMP_Read_t* r) {
  Canvas& canvas = CanvasOf(API);
  r->bmp.data = nullptr;
  if (!r->buffer || r->length <= 0) return;
  const std::optional<Dib> dib = ReadDib(QByteArrayView(r->buffer, qsizetype(r->length)));
  if (!dib) return;
  if (qint64(dib->size.width()) * dib->size.height() > kMaxMetafileBitmapPixels - canvas.work->bitmapPixels) {
    canvas.failure = "its bitmaps are too large";
    API->err = wmf_E_DeviceError;
    return;
  }
  std::optional<QImage> image = DecodeDib(*dib, *canvas.work);
  if (!image) return;
  auto owned = std::make_unique<QImage>(image->convertToFormat(QImage::Format_ARGB32_Premultiplied));
  r->bmp.width = static_cast<unsigned short>(owned->width());
  r->bmp.height = static_cast<unsigned short>(owned->height());
  r->bmp.data = owned.get();
  canvas.bitmaps.push_back(std::move(owned));
}

void BmpFree(wmfAPI* API, wmfBMP* bmp) {
  Canvas& canvas = CanvasOf(API);
  std::erase_if(canvas.bitmaps, [&](const std::unique_ptr<QImage>& image) { return image.get() == bmp->data; });
  bmp->data = nullptr;
}

void BmpDraw(wmfAPI* API, wmfBMP_Draw_t* d) {
  Canvas& canvas = CanvasOf(API);
  const auto* bitmap = static_cast<const QImage*>(d->bmp.data);
  if (!bitmap || !canvas.ready(d->dc) || !Paints(d->dc)) return;
  const std::optional<QPointF> at = canvas.map(d->pt);
  if (!at) return;
  const QSizeF shown(canvas.length(d->crop.w * d->pixel_width), canvas.length(d->crop.h * d->pixel_height));
  // the player counts the bitmap's rows from its bottom
  const QRect source(d->crop.x, bitmap->height() - d->crop.y - d->crop.h, d->crop.w, d->crop.h);
  if (shown.isEmpty() || source.isEmpty()) return;
  canvas.painter.save();
  switch (d->type) {
    case SRCAND: canvas.painter.setCompositionMode(QPainter::CompositionMode_Multiply); break;
    case SRCPAINT: canvas.painter.setCompositionMode(QPainter::CompositionMode_Lighten); break;
    case SRCINVERT: canvas.painter.setCompositionMode(QPainter::CompositionMode_Difference); break;
    default: break;
  }
  canvas.painter.setRenderHint(QPainter::SmoothPixmapTransform);
  canvas.painter.drawImage(QRectF(*at, shown), *bitmap, source);
  canvas.painter.restore();
}

QFont FontOf(const Canvas& canvas, const wmfFont* font, double pixels) {
  QFont out;
  if (font && font->lfFaceName) {
    const qsizetype length = qsizetype(strnlen(font->lfFaceName, 64));
    out.setFamilies({DecodeCodePage(canvas.ansiCodePage, QByteArrayView(font->lfFaceName, length)).trimmed()});
  }
  out.setPixelSize(std::clamp(int(std::lround(pixels)), 1, kMaxFontPixels));
  if (font) {
    const int weight = font->lfWeight ? std::clamp((font->lfWeight + 50) / 100 * 100, 100, 900) : 400;
    out.setWeight(QFont::Weight(weight));
    out.setItalic(font->lfItalic);
    out.setUnderline(font->lfUnderline);
    out.setStrikeOut(font->lfStrikeOut);
  }
  return out;
}

// The text's width at a size of one, as the player wants it to align and bound the text.
float StringWidth(wmfAPI* API, wmfFont* font, char* text) {
  const Canvas& canvas = CanvasOf(API);
  if (!text) return 0;
  constexpr double kSize = 256;
  return float(QFontMetricsF(FontOf(canvas, font, kSize)).horizontalAdvance(canvas.decode(font, text)) / kSize);
}

void MapFont(wmfAPI*, wmfFont* font) { font->user_data = nullptr; }

// The text with its baseline starting at the point the player worked out from the alignment.
void DrawText(wmfAPI* API, wmfDrawText_t* d) {
  Canvas& canvas = CanvasOf(API);
  if (!canvas.ready(d->dc) || !d->str || !Paints(d->dc)) return;
  const std::optional<QPointF> at = canvas.map(d->pt);
  if (!at) return;
  const wmfFont* font = WMF_DC_FONT(d->dc);
  const double pixels = canvas.length(d->font_height);
  if (pixels < 0.5) return;
  canvas.painter.save();
  if (d->flags & (ETO_OPAQUE | ETO_CLIPPED)) {
    if (const std::optional<QRectF> box = canvas.map(d->TL, d->BR); box && !box->isEmpty()) {
      if (d->flags & ETO_OPAQUE) canvas.painter.fillRect(*box, Color(WMF_DC_BACKGROUND(d->dc)));
      if (d->flags & ETO_CLIPPED) canvas.painter.setClipRect(*box, Qt::IntersectClip);
    }
  }
  const QFont qfont = FontOf(canvas, font, pixels);
  const QString text = canvas.decode(font, d->str);
  canvas.painter.translate(*at);
  if (font && font->lfEscapement) canvas.painter.rotate(-font->lfEscapement / 10.0);
  if (WMF_DC_OPAQUE(d->dc)) {
    const QFontMetricsF metrics(qfont);
    canvas.painter.fillRect(QRectF(0, -metrics.ascent(), metrics.horizontalAdvance(text), metrics.height()),
                            Color(WMF_DC_BACKGROUND(d->dc)));
  }
  canvas.painter.setFont(qfont);
  canvas.painter.setPen(Color(WMF_DC_TEXTCOLOR(d->dc)));
  canvas.painter.drawText(QPointF(0, 0), text);
  canvas.painter.restore();
}

QPainterPath Rects(const Canvas& canvas, const wmfPolyRectangle_t* d, bool* ok) {
  QPainterPath path;
  *ok = true;
  for (unsigned i = 0; i < d->count; ++i) {
    const std::optional<QRectF> box = canvas.map(d->TL[i], d->BR[i]);
    if (!box) {
      *ok = false;
      return path;
    }
    path.addRect(*box);
  }
  return path;
}

void RegionPaint(wmfAPI* API, wmfPolyRectangle_t* d) {
  Canvas& canvas = CanvasOf(API);
  bool ok = false;
  if (!canvas.ready(d->dc) || !d->count || !Paints(d->dc)) return;
  const QPainterPath path = Rects(canvas, d, &ok);
  if (ok) Fill(canvas, d->dc, path);
}

// FrameRgn: a border of the given thickness inside each rectangle, in the brush.
void RegionFrame(wmfAPI* API, wmfPolyRectangle_t* d) {
  Canvas& canvas = CanvasOf(API);
  if (!canvas.ready(d->dc) || !d->count || !Paints(d->dc)) return;
  const double w = std::max(1.0, canvas.length(d->width)), h = std::max(1.0, canvas.length(d->height));
  QPainterPath path;
  for (unsigned i = 0; i < d->count; ++i) {
    const std::optional<QRectF> box = canvas.map(d->TL[i], d->BR[i]);
    if (!box) return;
    QPainterPath ring;
    ring.addRect(*box);
    ring.addRect(box->adjusted(w, h, -w, -h));
    path.addPath(ring);
  }
  path.setFillRule(Qt::OddEvenFill);
  Fill(canvas, d->dc, path);
}

void RegionClip(wmfAPI* API, wmfPolyRectangle_t* d) {
  Canvas& canvas = CanvasOf(API);
  if (!canvas.ready(d->dc)) return;
  if (!d->count) {
    canvas.painter.setClipping(false);
    return;
  }
  bool ok = false;
  const QPainterPath path = Rects(canvas, d, &ok);
  if (ok) canvas.painter.setClipPath(path);
}

void Install(wmfAPI* API) {
  auto* f = static_cast<wmfFunctionReference*>(API->function_reference);
  f->draw_pixel = DrawPixel;
  f->draw_pie = DrawPie;
  f->draw_chord = DrawChord;
  f->draw_arc = DrawOpenArc;
  f->draw_ellipse = DrawEllipse;
  f->draw_line = DrawLine;
  f->poly_line = PolyLine;
  f->draw_polygon = DrawPolygon;
  f->draw_polypolygon = DrawPolyPolygon;
  f->draw_rectangle = DrawRectangle;
  f->rop_draw = RopDraw;
  f->bmp_draw = BmpDraw;
  f->bmp_read = BmpRead;
  f->bmp_free = BmpFree;
  f->draw_text = DrawText;
  f->region_frame = RegionFrame;
  f->region_paint = RegionPaint;
  f->region_clip = RegionClip;
}

// The player has done as much work with its memory as it may.
bool Exhausted(const Memory& memory) { return memory.searched > kMaxWmfSearch || memory.allocated >= kMaxWmfAllocated; }

// Counts the records as the player plays them, and stops it beyond the bound.
int Played(void* context, float) {
  auto& canvas = *static_cast<Canvas*>(context);
  ++canvas.work->records;
  return ++canvas.played > kMaxMetafileRecords || Exhausted(*canvas.memory) ? 1 : 0;
}

QString Refused(const char* why) {
  return QStringLiteral("Metafile picture cannot be drawn: %1").arg(QLatin1String(why));
}

}  // namespace

std::expected<QImage, QString> PlayWmf(QByteArrayView data, QSize size, const WmfOutline& outline, int ansiCodePage,
                                       MetafileWork& work) {
  Memory memory{.work = &work};
  Canvas canvas;
  canvas.outline = &outline;
  canvas.work = &work;
  canvas.memory = &memory;
  canvas.ansiCodePage = ansiCodePage;
  canvas.fonts.map = MapFont;
  canvas.fonts.stringwidth = StringWidth;
  canvas.image = QImage(size, QImage::Format_ARGB32_Premultiplied);
  if (canvas.image.isNull()) return std::unexpected(Refused("out of memory"));
  canvas.image.fill(Qt::transparent);

  wmfAPI_Options options{};
  options.context = &memory;
  options.malloc = Allocate;
  options.realloc = Reallocate;
  options.free = Release;
  options.function = Install;
  const unsigned long flags =
      WMF_OPT_ALLOC | WMF_OPT_FUNCTION | WMF_OPT_NO_ERROR | WMF_OPT_NO_DEBUG | WMF_OPT_IGNORE_NONFATAL;
  wmfAPI* API = nullptr;
  if (wmf_lite_create(&API, flags, &options) != wmf_E_None || !API) return std::unexpected(Refused("out of memory"));
  API->device_data = &canvas;
  API->font_data = &canvas.fonts;

  // the player only reads the bytes it is given
  QByteArray bytes = data.toByteArray();
  if (!outline.ended) bytes.append("\x03\0\0\0\0\0", 6);  // the end record the writer left out
  wmf_error_t err = wmf_mem_open(API, reinterpret_cast<unsigned char*>(bytes.data()), long(bytes.size()));
  if (err == wmf_E_None) err = wmf_scan(API, 0, &canvas.bounds);
  if (err == wmf_E_None) {
    canvas.painter.begin(&canvas.image);
    canvas.painter.setRenderHint(QPainter::Antialiasing);
    canvas.painter.setRenderHint(QPainter::TextAntialiasing);
    wmf_status_function(API, &canvas, Played);
    wmfD_Rect played{};
    err = wmf_play(API, 0, &played);
    canvas.painter.end();
  }
  wmf_mem_close(API);
  memory.closing = true;
  wmf_lite_destroy(API);
  if (canvas.failure) return std::unexpected(Refused(canvas.failure));
  switch (err) {
    case wmf_E_None: break;
    case wmf_E_InsMem: return std::unexpected(Refused("it needs too much memory"));
    case wmf_E_UserExit:
      return std::unexpected(Refused(Exhausted(memory) ? "it needs too much memory" : "it has too many records"));
    default: return std::unexpected(Refused("the WMF is damaged"));
  }
  if (!canvas.framed) return canvas.image;  // nothing drawn: an empty picture
  if (!canvas.usable) return std::unexpected(Refused("it has no size"));
  return std::move(canvas.image);
}

}  // namespace kp::metafile
