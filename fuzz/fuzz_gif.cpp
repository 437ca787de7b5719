// The GIF check, then every frame through a QMovie as the animated figures play them.
#include "entries.h"
#include "picture_codecs.h"

#include <QBuffer>
#include <QMovie>

namespace kfuzz {

namespace {
// Enough for every animation in the content; bounds the time one input can take.
constexpr int kMaxFrames = 256;
}  // namespace

int FuzzGif(const std::uint8_t* data, std::size_t size) {
  EnsureGuiApplication();
  QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
  const auto info = kp::ProbeGif(bytes);
  if (info) {
    Require(!info->size.isEmpty(), "an accepted GIF has an empty first frame");
    Require(info->frameCount >= 1, "an accepted GIF has no frames");
  } else {
    Require(!info.error().isEmpty(), "a rejected GIF gives no message");
  }
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::ReadOnly);
  QMovie movie(&buffer, "gif");
  for (int frame = 0; frame < kMaxFrames && movie.jumpToNextFrame(); ++frame)
    (void)movie.currentImage().constBits();
  return 0;
}

}  // namespace kfuzz
