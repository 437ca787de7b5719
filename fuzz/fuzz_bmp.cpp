// The bitmap decoder on a figure file.
#include "entries.h"
#include "picture_codecs.h"

namespace kfuzz {

int FuzzBmp(const std::uint8_t* data, std::size_t size) {
  const auto image = kp::DecodeBmp(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
  if (image)
    Require(!image->isNull(), "an accepted bitmap decodes to no picture");
  else
    Require(!image.error().isEmpty(), "a rejected bitmap gives no message");
  return 0;
}

}  // namespace kfuzz
