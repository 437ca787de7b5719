// The GIF check, then the movie the decorations play: the first frame only, or every frame for
// two rounds of the loop, kept or not as an image control keeps them. The probe's bound on the
// frames' area is what keeps one input's time and memory small, so it is checked here, frame by
// frame, against what the decoder really draws.
#include "entries.h"
#include "picture_codecs.h"

#include <QBuffer>
#include <QMovie>

namespace kfuzz {

namespace {
qint64 Area(const QSize& size) { return qint64(size.width()) * size.height(); }
}  // namespace

int FuzzGif(const std::uint8_t* data, std::size_t size) {
  EnsureGuiApplication();
  QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
  const auto info = kp::ProbeGif(bytes);
  if (!info) {
    Require(!info.error().isEmpty(), "a rejected GIF gives no message");
    return 0;
  }
  Require(!info->size.isEmpty(), "an accepted GIF has an empty screen");
  Require(info->frameCount >= 1, "an accepted GIF has no frames");
  const qint64 all = Area(info->size) * info->frameCount;
  switch (info->playback) {
    case kp::GifPlayback::Nothing:
      Require(Area(info->size) > kp::kMaxGifArea, "a GIF small enough to draw shows nothing");
      return 0;
    case kp::GifPlayback::FirstFrame: Require(all > kp::kMaxGifArea, "a GIF small enough to play stands still"); break;
    case kp::GifPlayback::Uncached:
      Require(all > kp::kMaxCachedGifArea && all <= kp::kMaxGifArea, "a GIF plays uncached outside its bounds");
      break;
    case kp::GifPlayback::Cached: Require(all <= kp::kMaxCachedGifArea, "a GIF too large to keep is kept"); break;
  }

  QBuffer buffer(&bytes);
  buffer.open(QIODevice::ReadOnly);
  const auto movie = kp::NewGifMovie(&buffer, info->playback);
  Require(movie->cacheMode() == (info->playback == kp::GifPlayback::Cached ? QMovie::CacheAll : QMovie::CacheNone),
          "a movie keeps its frames against its playback");
  Require(movie->jumpToFrame(0), "an accepted GIF's first frame does not decode");
  const auto drawn = [&] {
    Require(Area(movie->currentImage().size()) <= Area(info->size), "a frame is larger than the probed screen");
    Require(movie->currentFrameNumber() < info->frameCount, "a GIF plays more frames than its probe counted");
  };
  drawn();
  if (info->playback == kp::GifPlayback::FirstFrame) return 0;
  for (int played = 1; played < 2 * info->frameCount && movie->jumpToNextFrame(); ++played) drawn();
  return 0;
}

}  // namespace kfuzz
