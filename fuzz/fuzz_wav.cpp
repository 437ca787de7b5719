// The WAV decoder on a cue sound file.
#include "entries.h"
#include "media_player.h"

namespace kfuzz {

int FuzzWav(const std::uint8_t* data, std::size_t size) {
  const kp::DecodedWav wav = kp::DecodeWav(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
  if (wav.error.isEmpty()) Require(wav.pcm.size() % 2 == 0, "a decoded sound ends inside a stereo frame");
  else Require(wav.pcm.empty(), "a rejected sound still gives samples");
  return 0;
}

}  // namespace kfuzz
