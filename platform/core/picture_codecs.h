#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>
#include <QStringView>

#include <expected>
#include <optional>

namespace kp {

enum class PictureKind { Bitmap, Jpeg, Gif };

// The decoder is chosen by the extension alone (any letter case), never by
// sniffing the content: "bmp" -> Bitmap, "jpg"/"jpeg" -> Jpeg, "gif" -> Gif.
std::optional<PictureKind> PictureKindForPath(QStringView path);

// On failure the QString is the message shown to the user in an error box.
// Uncompressed 24-bit and 8-bit bitmaps with a plain info header come out as
// RGB32; others in the format Qt's reader gives them, with the same pixels.
std::expected<QImage, QString> DecodeBmp(const QByteArray& data);

// libjpeg decoder; the result is QImage::Format_RGB888 whatever the JPEG
// colour space (RGB/YCbCr, grayscale, CMYK/YCCK with Adobe inverted values).
// A file truncated after its header decodes to a partial, grey-filled image.
// A picture whose longer side is at least twice kJpegFigureSide comes out
// halved (up to three times) as long as it stays at least that long. A file
// with more than a hundred scans, or whose scans need more memory than any
// figure, fails like a damaged one.
std::expected<QImage, QString> DecodeJpeg(const QByteArray& data);

// Checks that data is a GIF whose first frame decodes; the animation itself is
// played by a QMovie (format "gif") over a QBuffer owned by the caller.
struct GifInfo {
    QSize size;
    int frameCount = 0;
};
std::expected<GifInfo, QString> ProbeGif(const QByteArray& data);

// Largest JPEG DecodeJpeg accepts, so that a crafted header cannot make it
// allocate gigabytes.
inline constexpr int kMaxJpegSide = 16384;
inline constexpr qint64 kMaxJpegPixels = 100'000'000;
// No figure area is larger than a screen; this covers a 4K screen either way up.
inline constexpr int kJpegFigureSide = 4096;

}  // namespace kp
