#include "metafile.h"

#include "metafile_detail.h"
#include "picture_codecs.h"

#include <QPainter>
#include <QSvgRenderer>
#include <QXmlStreamReader>

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <memory>

#include <emf2svg.h>
#include <uemf_safe.h>

namespace kp {
namespace {

using metafile::Dib;
using metafile::WmfOutline;

quint16 Le16(const uchar* p) { return quint16(p[0] | p[1] << 8); }
qint16 LeS16(const uchar* p) { return qint16(Le16(p)); }
quint32 Le32(const uchar* p) { return quint32(p[0]) | quint32(p[1]) << 8 | quint32(p[2]) << 16 | quint32(p[3]) << 24; }
qint32 LeS32(const uchar* p) { return qint32(Le32(p)); }

const uchar* Bytes(QByteArrayView data) { return reinterpret_cast<const uchar*>(data.data()); }

QString Refused(const char* why) {
  return QStringLiteral("Metafile picture cannot be drawn: %1").arg(QLatin1String(why));
}

// ---- WMF: the header, and the records walked without playing them

constexpr quint32 kPlaceableKey = 0x9AC6CDD7;
constexpr qsizetype kPlaceableHeader = 22;
constexpr qsizetype kWmfHeader = 18;
constexpr quint16 kWmfEof = 0x0000;
constexpr quint16 kWmfSetWindowExt = 0x020C;

// Records that set the device up and draw nothing: a metafile of these and one bitmap is that
// bitmap.
// clang-format off
constexpr quint16 kWmfSetupRecords[] = {
    0x001E,  // SaveDC
    0x0035,  // RealizePalette
    0x00F7,  // CreatePalette
    0x0102,  // SetBkMode
    0x0103,  // SetMapMode
    0x0104,  // SetROP2
    0x0105,  // SetRelAbs
    0x0106,  // SetPolyFillMode
    0x0107,  // SetStretchBltMode
    0x0127,  // RestoreDC
    0x012D,  // SelectObject
    0x012E,  // SetTextAlign
    0x01F0,  // DeleteObject
    0x0201,  // SetBkColor
    0x0209,  // SetTextColor
    0x020B,  // SetWindowOrg
    0x020C,  // SetWindowExt
    0x020D,  // SetViewportOrg
    0x020E,  // SetViewportExt
    0x0231,  // SetMapperFlags
    0x0234,  // SelectPalette
    0x02FA,  // CreatePenIndirect
    0x02FC,  // CreateBrushIndirect
    0x0626,  // Escape: comments and printer settings
};
// clang-format on
static_assert(std::ranges::is_sorted(kWmfSetupRecords));

// The records that draw a DIB: where in their parameters (bytes after the six of the record's
// size and function) the DIB starts, its colour usage (-1: none, the colours are RGB), the
// source rectangle (height, width, y, x; -1: the whole bitmap), and the parameters of the same
// record without a bitmap (0: it always has one).
struct BitmapRecord {
  quint16 function;
  int dib;
  int colorUsage;
  int source;
  int withoutBitmap;
};
// clang-format off
constexpr BitmapRecord kWmfBitmapRecords[] = {
    {.function = 0x0940, .dib = 16, .colorUsage = -1, .source = 4, .withoutBitmap = 18},  // DIBBitBlt
    {.function = 0x0B41, .dib = 20, .colorUsage = -1, .source = 4, .withoutBitmap = 22},  // DIBStretchBlt
    {.function = 0x0D33, .dib = 18, .colorUsage = 0, .source = -1, .withoutBitmap = 0},   // SetDIBToDev
    {.function = 0x0F43, .dib = 22, .colorUsage = 4, .source = 6, .withoutBitmap = 0},    // StretchDIB
};
// clang-format on
static_assert(std::size(kWmfBitmapRecords) == 4);

const BitmapRecord* FindBitmapRecord(quint16 function) {
  for (const BitmapRecord& record : kWmfBitmapRecords)
    if (record.function == function) return &record;
  return nullptr;
}

// Where the records start, after the headers; none when the header is not a WMF's.
std::optional<qsizetype> WmfRecordsStart(QByteArrayView data) {
  qsizetype at = 0;
  if (data.size() >= kPlaceableHeader && Le32(Bytes(data)) == kPlaceableKey) at = kPlaceableHeader;
  if (data.size() < at + kWmfHeader) return std::nullopt;
  const uchar* header = Bytes(data) + at;
  const quint16 type = Le16(header);
  if ((type != 1 && type != 2) || Le16(header + 2) != 9) return std::nullopt;
  return at + kWmfHeader;
}

// One record: its function and its parameters, within the data.
struct WmfRecord {
  quint16 function = 0;
  QByteArrayView params;
};

// How a walk over the records ended.
enum class Walked { Damaged, AtEndRecord, AtEndOfData };

// Calls `visit` for each record up to the end record (or the end of the data), while it returns
// true. Damaged when the header is not a WMF's or a record runs past the data.
template <typename Visit>
Walked WalkWmf(QByteArrayView data, Visit visit) {
  const std::optional<qsizetype> start = WmfRecordsStart(data);
  if (!start) return Walked::Damaged;
  qsizetype at = *start;
  while (at + 6 <= data.size()) {
    const uchar* record = Bytes(data) + at;
    const qint64 words = Le32(record);
    const quint16 function = Le16(record + 4);
    if (function == kWmfEof) return Walked::AtEndRecord;
    if (words < 3 || words * 2 > data.size() - at) return Walked::Damaged;
    if (!visit(WmfRecord{function, data.sliced(at + 6, qsizetype(words * 2 - 6))})) return Walked::AtEndRecord;
    at += qsizetype(words * 2);
  }
  return Walked::AtEndOfData;  // the end record some writers leave out
}

struct LoneBitmap {
  Dib dib;
  QRect source;  // in the bitmap's pixels from the top left; empty: all of it
};

std::optional<LoneBitmap> FindLoneBitmap(QByteArrayView data) {
  std::optional<WmfRecord> bitmap;
  bool others = false;
  const Walked walked = WalkWmf(data, [&](const WmfRecord& record) {
    if (std::ranges::binary_search(kWmfSetupRecords, record.function)) return true;
    const BitmapRecord* kind = FindBitmapRecord(record.function);
    if (kind && kind->withoutBitmap > 0 && record.params.size() <= kind->withoutBitmap) kind = nullptr;
    if (!kind || bitmap) {
      others = true;
      return false;
    }
    bitmap = record;
    return true;
  });
  if (walked == Walked::Damaged || others || !bitmap) return std::nullopt;
  const BitmapRecord& kind = *FindBitmapRecord(bitmap->function);
  const QByteArrayView params = bitmap->params;
  if (params.size() <= kind.dib) return std::nullopt;
  // DIB_PAL_COLORS: the colours are indices into a palette the record does not hold
  if (kind.colorUsage >= 0 && Le16(Bytes(params) + kind.colorUsage) != 0) return std::nullopt;
  std::optional<Dib> dib = metafile::ReadDib(params.sliced(kind.dib));
  if (!dib) return std::nullopt;
  LoneBitmap lone{*std::move(dib), QRect()};
  if (kind.source >= 0) {
    const uchar* p = Bytes(params) + kind.source;
    const int height = LeS16(p), width = LeS16(p + 2), y = LeS16(p + 4), x = LeS16(p + 6);
    // a bottom-up bitmap's rows count from its bottom
    const int top = lone.dib.bottomUp ? lone.dib.size.height() - y - height : y;
    const QRect source = QRect(x, top, width, height).intersected(QRect(QPoint(), lone.dib.size));
    if (!source.isEmpty() && source.size() != lone.dib.size) lone.source = source;
  }
  return lone;
}

std::optional<WmfOutline> OutlineWmf(QByteArrayView data) {
  WmfOutline outline;
  const Walked walked = WalkWmf(data, [&](const WmfRecord& record) {
    ++outline.records;
    if (record.function == kWmfSetWindowExt) outline.windowSet = true;
    return outline.records <= kMaxMetafileRecords;
  });
  if (walked == Walked::Damaged) return std::nullopt;
  outline.ended = walked == Walked::AtEndRecord;
  return outline;
}

// ---- EMF

constexpr quint32 kEmfHeader = 1;
constexpr quint32 kEmfEof = 14;
constexpr quint32 kEmfSignature = 0x464D4520;  // " EMF"
constexpr qsizetype kEmfHeaderSize = 88;

// The record types libUEMF has no check for, which it reports on the standard error when asked
// to check one; libemf2svg draws nothing of any of them.
// clang-format off
constexpr quint32 kEmfUncheckedRecords[] = {
    0, 69, 96, 97, 102, 103, 105, 106, 107, 109, 110, 111, 112, 113, 117, 119, 120, 121,
};
// clang-format on
constexpr quint32 kEmfLastChecked = 122;
static_assert(std::ranges::is_sorted(kEmfUncheckedRecords));

bool Checked(quint32 type) {
  return type <= kEmfLastChecked && !std::ranges::binary_search(kEmfUncheckedRecords, type);
}

bool EmfHeaderValid(QByteArrayView data) {
  if (data.size() < kEmfHeaderSize) return false;
  const uchar* p = Bytes(data);
  const quint32 size = Le32(p + 4);
  return Le32(p) == kEmfHeader && size >= kEmfHeaderSize && size <= data.size() && Le32(p + 40) == kEmfSignature;
}

// The records up to the end record or the end of the data; none when the header is damaged, a
// record runs past the data, or libUEMF, on which libemf2svg reads them, finds one of them
// unsafe to read: the converter does not check, for one, that a brush's bitmap lies within its
// record.
std::optional<qint64> CountEmfRecords(QByteArrayView data) {
  if (!EmfHeaderValid(data)) return std::nullopt;
  qint64 records = 0;
  qsizetype at = 0;
  while (at + 8 <= data.size()) {
    const uchar* record = Bytes(data) + at;
    const quint32 type = Le32(record);
    const qint64 size = Le32(record + 4);
    if (size < 8 || size % 4 != 0 || size > data.size() - at) return std::nullopt;
    if (Checked(type) && !U_emf_record_safe(reinterpret_cast<const char*>(record))) return std::nullopt;
    if (++records > kMaxMetafileRecords || type == kEmfEof) return records;
    at += qsizetype(size);
  }
  return records;  // without the end record
}

// libemf2svg writes a font's face name into an attribute and a text into CDATA as the EMF holds
// them, quotes and "]]>" included, so an EMF can add elements of its own to the SVG. Qt's
// renderer would load an image that an element names by a path or a URL, so the SVG is drawn
// only where it names nothing outside itself: every reference a "data:" URL or a fragment of
// the same document, no style sheet and no document type.
bool Contained(const QByteArray& svg) {
  QXmlStreamReader xml(svg);
  while (!xml.atEnd()) {
    switch (xml.readNext()) {
      case QXmlStreamReader::DTD: return false;
      case QXmlStreamReader::StartElement:
        if (xml.name() == u"style") return false;
        for (const QXmlStreamAttribute& attribute : xml.attributes()) {
          if (attribute.name() != u"href") continue;
          const QStringView value = attribute.value().trimmed();
          if (!value.startsWith(u"data:", Qt::CaseInsensitive) && !value.startsWith(u'#')) return false;
        }
        break;
      default: break;
    }
  }
  return !xml.hasError();
}

std::expected<QImage, QString> DrawEmf(QByteArrayView data, QSize size) {
  // The library takes a writable buffer and hands back a malloc'd one.
  QByteArray input = data.toByteArray();
  char nameSpace[] = "";
  generatorOptions options{};
  options.nameSpace = nameSpace;
  options.verbose = false;
  // EMF+ records (in comments) are left out: the converter frees their objects twice on records
  // as simple as a random object record. An EMF+ picture from Office holds the same drawing in
  // plain EMF records as well, which are drawn.
  options.emfplus = false;
  options.svgDelimiter = true;
  options.imgWidth = size.width();
  options.imgHeight = size.height();
  char* out = nullptr;
  size_t length = 0;
  const int ok = emf2svg(input.data(), size_t(input.size()), &out, &length, &options);
  const std::unique_ptr<char, decltype(&std::free)> owned(out, &std::free);
  if (!ok || !out) return std::unexpected(Refused("the EMF is damaged"));
  const QByteArray converted(out, qsizetype(length));
  if (!Contained(converted)) return std::unexpected(Refused("the EMF names files outside it"));
  QSvgRenderer svg(converted);
  if (!svg.isValid()) return std::unexpected(Refused("the EMF is damaged"));
  QImage image(size, QImage::Format_ARGB32_Premultiplied);
  if (image.isNull()) return std::unexpected(Refused("out of memory"));
  image.fill(Qt::transparent);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  svg.render(&painter, QRectF(QPointF(), QSizeF(size)));
  return image;
}

std::expected<QImage, QString> DrawLoneBitmap(const LoneBitmap& lone, QSize size, MetafileWork& work) {
  std::optional<QImage> bitmap = metafile::DecodeDib(lone.dib, work);
  if (!bitmap) return std::unexpected(Refused("its bitmap is damaged or too large"));
  if (!lone.source.isEmpty()) *bitmap = bitmap->copy(lone.source);
  const QSize shown = size.boundedTo(bitmap->size());
  if (bitmap->size() != shown) *bitmap = bitmap->scaled(shown, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  return *std::move(bitmap);
}

}  // namespace

namespace metafile {

std::optional<Dib> ReadDib(QByteArrayView dib) {
  constexpr qsizetype kCoreHeader = 12, kInfoHeader = 40;
  if (dib.size() < kCoreHeader) return std::nullopt;
  const uchar* p = Bytes(dib);
  const quint32 header = Le32(p);
  qint64 width = 0, height = 0, colours = 0;
  int depth = 0, entry = 4;
  qsizetype masks = 0;
  bool tooManyColours = false;
  if (header == kCoreHeader) {
    width = Le16(p + 4);
    height = Le16(p + 6);
    depth = Le16(p + 10);
    entry = 3;
    if (depth <= 8) colours = qint64(1) << depth;
  } else if (header >= kInfoHeader && header <= 124 && dib.size() >= kInfoHeader) {
    width = LeS32(p + 4);
    height = LeS32(p + 8);
    depth = Le16(p + 14);
    const quint32 compression = Le32(p + 16);
    const quint32 used = Le32(p + 32);
    if (used > 256 && depth <= 8) return std::nullopt;
    colours = used ? used : depth <= 8 ? qint64(1) << depth : 0;
    tooManyColours = depth <= 8 && colours > (qint64(1) << depth);
    if (header == kInfoHeader && compression == 3) masks = 12;  // BI_BITFIELDS
    if (header == kInfoHeader && compression == 6) masks = 16;  // BI_ALPHABITFIELDS
  } else {
    return std::nullopt;
  }
  if (depth != 1 && depth != 4 && depth != 8 && depth != 16 && depth != 24 && depth != 32) return std::nullopt;
  const bool bottomUp = height > 0;
  height = std::abs(height);
  if (width <= 0 || height <= 0 || width > 65535 || height > 65535) return std::nullopt;
  const qint64 rows = qint64(header) + masks + colours * entry;
  if (rows > dib.size()) return std::nullopt;

  constexpr qsizetype kFileHeader = 14;
  QByteArray bmp(kFileHeader, '\0');
  bmp[0] = 'B';
  bmp[1] = 'M';
  const auto put32 = [&](int at, quint32 v) {
    for (int i = 0; i < 4; ++i) bmp[at + i] = char(v >> (8 * i));
  };
  put32(2, quint32(kFileHeader + dib.size()));
  put32(10, quint32(kFileHeader + rows));
  bmp.append(dib.data(), dib.size());
  // More colours than the depth can index: the rows still start after all of them, but the
  // BMP reader is told of those it can use.
  if (tooManyColours) {
    const quint32 usable = quint32(1) << depth;
    for (int i = 0; i < 4; ++i) bmp[kFileHeader + 32 + i] = char(usable >> (8 * i));
  }
  return Dib{QSize(int(width), int(height)), bottomUp, std::move(bmp)};
}

std::optional<QImage> DecodeDib(const Dib& dib, MetafileWork& work) {
  const qint64 pixels = qint64(dib.size.width()) * dib.size.height();
  if (pixels > kMaxMetafileBitmapPixels - work.bitmapPixels) return std::nullopt;
  work.bitmapPixels += pixels;
  std::expected<QImage, QString> image = DecodeBmp(dib.bmp);
  if (!image || image->isNull()) return std::nullopt;
  return *std::move(image);
}

}  // namespace metafile

std::optional<QSizeF> MetafileSize(MetafileKind kind, QByteArrayView data) {
  const uchar* p = Bytes(data);
  if (kind == MetafileKind::Wmf) {
    if (data.size() < kPlaceableHeader || Le32(p) != kPlaceableKey) return std::nullopt;
    const int inch = Le16(p + 14);
    const int width = std::abs(LeS16(p + 10) - LeS16(p + 6)), height = std::abs(LeS16(p + 12) - LeS16(p + 8));
    if (inch <= 0 || width == 0 || height == 0) return std::nullopt;
    return QSizeF(width * 96.0 / inch, height * 96.0 / inch);
  }
  if (!EmfHeaderValid(data)) return std::nullopt;
  // the frame, inclusive, in hundredths of a millimetre
  const qint64 width = qint64(LeS32(p + 32)) - LeS32(p + 24), height = qint64(LeS32(p + 36)) - LeS32(p + 28);
  if (width <= 0 || height <= 0) return std::nullopt;
  return QSizeF(width * 96.0 / 2540, height * 96.0 / 2540);
}

std::optional<QByteArray> WmfLoneBitmap(QByteArrayView data) {
  std::optional<LoneBitmap> lone = FindLoneBitmap(data);
  if (!lone) return std::nullopt;
  return std::move(lone->dib.bmp);
}

std::expected<QImage, QString> DrawMetafile(MetafileKind kind, QByteArrayView data, QSize size, int ansiCodePage,
                                            MetafileWork* work) {
  MetafileWork local;
  MetafileWork& counted = work ? *work : local;
  if (size.isEmpty()) return std::unexpected(Refused("it has no size"));
  if (data.size() > kMaxMetafileBytes) return std::unexpected(Refused("it is too large"));
  const qint64 pixels = qint64(size.width()) * size.height();
  if (kind == MetafileKind::Wmf) {
    const std::optional<WmfOutline> outline = OutlineWmf(data);
    if (!outline) return std::unexpected(Refused("the WMF is damaged"));
    counted.records += outline->records;
    if (outline->records > kMaxMetafileRecords || outline->records * pixels > kMaxMetafileWork)
      return std::unexpected(Refused("it has too many records for its size"));
    if (const std::optional<LoneBitmap> lone = FindLoneBitmap(data)) return DrawLoneBitmap(*lone, size, counted);
    return metafile::PlayWmf(data, size, *outline, ansiCodePage, counted);
  }
  const std::optional<qint64> records = CountEmfRecords(data);
  if (!records) return std::unexpected(Refused("the EMF is damaged"));
  counted.records += *records;
  if (*records > kMaxMetafileRecords || *records * pixels > kMaxMetafileWork)
    return std::unexpected(Refused("it has too many records for its size"));
  return DrawEmf(data, size);
}

}  // namespace kp
