#pragma once

// What the metafile readers share: the bitmaps metafiles hold, and the WMF player.

#include "metafile.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QImage>
#include <QSize>

#include <expected>
#include <optional>

namespace kp::metafile {

// A device-independent bitmap as records hold it (an info or core header, the colours, the
// rows): its size, taken from the header alone, and the same bitmap as a BMP file.
struct Dib {
  QSize size;  // pixels, whichever way up the rows are stored
  bool bottomUp = true;
  QByteArray bmp;  // "BM", the file header, then the record's bytes
};
std::optional<Dib> ReadDib(QByteArrayView dib);

// The DIB decoded at its full size, when its pixels fit what is left of `work`'s budget for
// bitmaps (kMaxMetafileBitmapPixels), which it then spends.
std::optional<QImage> DecodeDib(const Dib& dib, MetafileWork& work);

// What the walk over a WMF's records found, before anything is drawn.
struct WmfOutline {
  qint64 records = 0;      // up to the end record
  bool windowSet = false;  // a record sets the window's extent: the picture is that window
  bool ended = true;       // by the end record, which the player needs
};

// The metafile drawn by libwmf's player onto an image of `size`.
std::expected<QImage, QString> PlayWmf(QByteArrayView data, QSize size, const WmfOutline& outline, int ansiCodePage,
                                       MetafileWork& work);

}  // namespace kp::metafile
