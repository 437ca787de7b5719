#pragma once

// Windows metafiles, as WordPad and Word store pictures in RTF: WMF (\wmetafile) drawn by
// libwmf's player onto a QPainter, EMF (\emfblip) turned into SVG by libemf2svg and drawn by
// Qt's SVG renderer. A WMF whose only drawing is one bitmap, which older WordPad writes for a
// pasted picture, is shown as that bitmap through the BMP decoder, without the player.
//
// Metafiles come from outside, so what drawing one may cost is bounded by what is counted
// before and while it is drawn: its bytes, its records, the pixels it is drawn at, the memory
// the WMF player asks for and the bitmap pixels it decodes. A metafile beyond a bound, or one
// the libraries refuse, is an error, which the RTF reader shows as an empty frame.

#include <QByteArrayView>
#include <QImage>
#include <QSize>
#include <QSizeF>
#include <QString>

#include <cstdint>
#include <expected>
#include <optional>

namespace kp {

enum class MetafileKind : std::uint8_t { Wmf, Emf };

// The largest metafile drawn: 16 MB, four times a page-sized screenshot in a DIB.
inline constexpr qsizetype kMaxMetafileBytes = qsizetype(16) << 20;
// Records of one metafile; a page of vector drawing has a few thousand.
inline constexpr qint64 kMaxMetafileRecords = qint64(1) << 18;
// Records times the pixels drawn at: each record may paint the whole picture once, so this is
// the most a metafile may ask of the painter (about 65,000 records over a 256 x 256 picture,
// or 4,000 over a 1000 x 1000 one).
inline constexpr qint64 kMaxMetafileWork = qint64(1) << 32;
// The memory the WMF player may hold at once, and the blocks it may hold. It searches its list
// of the blocks it holds, from the first, each time it frees or resizes one (and keeps a font's
// name until the end): the entries it may walk so, all frees together, are bounded too. So are
// the bytes it asks for, all blocks together: its clipping regions are built anew at each change,
// so these grow with the work a region made of many rectangles costs it.
inline constexpr qint64 kMaxWmfMemory = qint64(64) << 20;
inline constexpr int kMaxWmfBlocks = 1 << 16;
inline constexpr qint64 kMaxWmfSearch = qint64(1) << 30;
inline constexpr qint64 kMaxWmfAllocated = qint64(64) << 20;
// The pixels of the bitmaps one metafile holds, decoded at their full size, all together
// (128 MB at four bytes a pixel).
inline constexpr qint64 kMaxMetafileBitmapPixels = qint64(1) << 25;

// What drawing a metafile took, counted as it is drawn.
struct MetafileWork {
  qint64 records = 0;       // records walked before drawing; for a WMF, also each record the player plays
  qint64 blocks = 0;        // blocks of memory the WMF player asked for
  qint64 peakMemory = 0;    // the most memory it held at once
  qint64 allocated = 0;     // bytes it asked for, all blocks together
  qint64 searched = 0;      // entries of its list of blocks it walked to free or resize them
  qint64 bitmapPixels = 0;  // pixels of the bitmaps decoded
};

// The size a metafile gives itself, in pixels at 96 dpi: a placeable WMF's bounds, an EMF's
// frame. None for a WMF without the placeable header (as RTF stores it: \picw and \pich give
// its size there) or a header that is damaged.
std::optional<QSizeF> MetafileSize(MetafileKind kind, QByteArrayView data);

// The picture drawn at `size`, on a transparent background. A WMF whose only drawing is a
// bitmap comes out at most the bitmap's size (never larger than it was drawn); otherwise the
// image is `size`. `ansiCodePage` decodes the text of fonts that name no charset of their own.
// On failure, the message says why.
std::expected<QImage, QString> DrawMetafile(MetafileKind kind, QByteArrayView data, QSize size, int ansiCodePage = 1252,
                                            MetafileWork* work = nullptr);

// The bitmap of a WMF whose one drawing record is a DIB (StretchDIB, DIBStretchBlt, SetDIBToDev,
// DIBBitBlt), beside records that only set the device up, as a BMP file; none for any other WMF.
std::optional<QByteArray> WmfLoneBitmap(QByteArrayView data);

}  // namespace kp
