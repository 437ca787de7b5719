// The WAV decoder on a cue sound file, converted for the device as the player converts it: a
// piece at a time.
#include "entries.h"
#include "media_player.h"

namespace kfuzz {

int FuzzWav(const std::uint8_t* data, std::size_t size) {
  kp::TakeLargestSdlAllocation();
  const kp::DecodedWav wav = kp::DecodeWav(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
  if (wav.error.isEmpty())
    Require(wav.pcm.size() % 2 == 0, "a decoded sound ends inside a stereo frame");
  else
    Require(wav.pcm.empty(), "a rejected sound still gives samples");
  // A cue is a minute long at most, at the device's rate.
  Require(wav.pcm.size() <= std::size_t(60) * kp::AudioTestClock::SampleRate() * 2,
          "a decoded sound is longer than a minute");
  // Chunks are cut to what the file holds before SDL reads them; ADPCM decodes to four times its
  // size at most.
  Require(kp::TakeLargestSdlAllocation() <= 4 * size + (64 << 10),
          "the decoder asks SDL for more memory than the file can fill");
  return 0;
}

}  // namespace kfuzz
