// One libFuzzer program per entry point; KELMORA_FUZZ_TARGET names it in kfuzz::kTargets.
#include "entries.h"

#include <QByteArray>

#include <cstring>
#include <string>
#include <vector>

namespace {
constexpr const kfuzz::Target* kTarget = kfuzz::FindTarget(KELMORA_FUZZ_TARGET);
static_assert(kTarget != nullptr, "KELMORA_FUZZ_TARGET is not in kfuzz::kTargets");
}  // namespace

// libFuzzer reads its flags after this returns, so the target's own malloc limit is added
// here unless the command line gives one.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  if (qEnvironmentVariableIsEmpty("SDL_AUDIODRIVER")) qputenv("SDL_AUDIODRIVER", "dummy");
  if (kTarget->mallocLimitMb == 0) return 0;
  for (int i = 1; i < *argc; ++i)
    if (std::strncmp((*argv)[i], "-malloc_limit_mb=", 17) == 0) return 0;
  static std::string flag = "-malloc_limit_mb=" + std::to_string(kTarget->mallocLimitMb);
  static std::vector<char*> args((*argv), (*argv) + *argc);
  args.insert(args.begin() + 1, flag.data());
  args.push_back(nullptr);
  *argv = args.data();
  *argc = int(args.size()) - 1;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) { return kTarget->entry(data, size); }
