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

// What a JPEG decode cost, counted by the decoder itself. A block is 8 x 8 samples of one
// component at the picture's full size. Each scan of a progressive or multi-scan file passes over
// every block of the components it carries, whatever the output scale, so the blocks of all its
// scans are the work a file asks for.
struct JpegWork {
  int scans = 0;      // scans begun
  qint64 blocks = 0;  // blocks of those scans
};

// libjpeg decoder; the result is QImage::Format_RGB888 whatever the JPEG
// colour space (RGB/YCbCr, grayscale, CMYK/YCCK with Adobe inverted values).
// A file truncated after its header decodes to a partial, grey-filled image.
// A picture whose longer side is at least twice kJpegFigureSide comes out
// halved (up to three times) as long as it stays at least that long. A file
// with more than kMaxJpegScans scans, or whose scans cover more than
// kMaxJpegWork blocks, is refused before a block is decoded; one whose scans
// need more memory than any figure, or that decodes to more than
// kMaxJpegPixels, fails like a damaged one.
std::expected<QImage, QString> DecodeJpeg(const QByteArray& data, JpegWork* work = nullptr);

// The size a picture is drawn at when it is scaled to fill an area with its proportions kept,
// rounded as the VCL's TImage rounds it: the longer side (the width when the two are equal)
// takes the area's, unless the other side would then overflow.
QSize ScaledToFit(QSize picture, QSize area);

// For pictures shown in an area no larger than `bound` (the figure viewer, pictures in articles):
// a picture that fits comes out at its own size, a larger one at ScaledToFit(picture, bound).
// libjpeg decodes it at 1/2, 1/4 or 1/8 of its size where that still covers the result, so a
// large photograph costs a fraction of its full decode, and the rest is scaled smoothly once.
// The bounds are DecodeJpeg's; the pixel cap applies to the decoded size, so a photograph far
// larger than kMaxJpegPixels opens. The result is QImage::Format_RGB888, as DecodeJpeg's.
std::expected<QImage, QString> DecodeJpegToFit(const QByteArray& data, QSize bound, JpegWork* work = nullptr);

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

// Largest JPEG the decoders accept: each side of the file's picture, and the pixels of what is
// decoded, so that a crafted header cannot make them allocate gigabytes.
inline constexpr int kMaxJpegSide = 16384;
inline constexpr qint64 kMaxJpegPixels = 100'000'000;
// No figure area is larger than a screen; this covers a 4K screen either way up.
inline constexpr int kJpegFigureSide = 4096;
// Ordinary progressive files have ten to twenty scans; a crafted one repeats tiny scans.
inline constexpr int kMaxJpegScans = 100;
// The blocks of all scans together, the measure of what a file asks of the decoder: a
// progressive file costs about as much per block and scan with data as without. A 24-megapixel
// progressive photograph (6000 x 4000, ten scans) covers 3 million blocks with 4:2:0 colour and
// 5.3 million with 4:4:4, a 50-megapixel one with 4:2:0 6.3 million; a baseline picture's one
// scan covers 2.5 million at 12000 x 9000. Beyond this a file repeats scans, or claims a size,
// only to keep the decoder busy.
inline constexpr qint64 kMaxJpegWork = 8'000'000;

}  // namespace kp
