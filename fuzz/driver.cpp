// One libFuzzer program per entry point; KELMORA_FUZZ_TARGET names it in kfuzz::kTargets.
#include "entries.h"

#include <QByteArray>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  if (qEnvironmentVariableIsEmpty("SDL_AUDIODRIVER")) qputenv("SDL_AUDIODRIVER", "dummy");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static constexpr const kfuzz::Target* target = kfuzz::FindTarget(KELMORA_FUZZ_TARGET);
  static_assert(target != nullptr, "KELMORA_FUZZ_TARGET is not in kfuzz::kTargets");
  return target->entry(data, size);
}
