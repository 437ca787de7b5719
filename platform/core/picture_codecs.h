#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>
#include <QStringView>

#include <expected>
#include <memory>
#include <optional>

class QIODevice;
class QMovie;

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

// How a GIF may play. Every frame is drawn on the whole logical screen, so what playing costs
// (frames decoded, frames kept) grows with the area of all frames together, frames x screen
// width x height, which a few kilobytes of file can make billions of pixels.
enum class GifPlayback {
    Cached,      // all frames kept once decoded: small animations, as the decorations are
    Uncached,    // each frame decoded anew when its turn comes; only the one shown is kept
    FirstFrame,  // too many frames on too large a screen to play: the first frame stands still
    Nothing,     // a screen too large even for one frame: nothing is drawn
};
// Frames x screen that a GIF may play (4 Mpx, about a second of decoding for a round of its
// loop), and that it may keep (1 Mpx, 4 MB); the screen alone that its first frame may have.
inline constexpr qint64 kMaxGifArea = qint64(1) << 22;
inline constexpr qint64 kMaxCachedGifArea = qint64(1) << 20;

// Checks that data is a GIF whose first frame decodes, from its screen and its count of frames
// found without decoding any: the first frame is decoded only where its screen is within
// kMaxGifArea (a larger one is a GIF shown as nothing). The animation itself is played by the
// movie NewGifMovie makes, over a QBuffer owned by the caller.
struct GifInfo {
    QSize size;  // the logical screen; where the first frame was not decoded, a bound on it
    int frameCount = 0;
    GifPlayback playback = GifPlayback::Nothing;
};
std::expected<GifInfo, QString> ProbeGif(const QByteArray& data);
// A movie over device that keeps its frames only where playback is Cached; not started.
std::unique_ptr<QMovie> NewGifMovie(QIODevice* device, GifPlayback playback);

// Largest JPEG DecodeJpeg accepts, so that a crafted header cannot make it
// allocate gigabytes.
inline constexpr int kMaxJpegSide = 16384;
inline constexpr qint64 kMaxJpegPixels = 100'000'000;
// No figure area is larger than a screen; this covers a 4K screen either way up.
inline constexpr int kJpegFigureSide = 4096;

}  // namespace kp
