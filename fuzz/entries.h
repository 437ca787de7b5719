#pragma once
// The entry points the fuzz targets drive. Each libFuzzer target and the replay suite call the
// same function, so an input that once broke a target keeps being checked by `make test`.
// An entry returns 0; a broken promise of the code under test is reported through Require.
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace kfuzz {

int FuzzRtf(const std::uint8_t* data, std::size_t size);
int FuzzJpeg(const std::uint8_t* data, std::size_t size);
int FuzzBmp(const std::uint8_t* data, std::size_t size);
int FuzzGif(const std::uint8_t* data, std::size_t size);
int FuzzWav(const std::uint8_t* data, std::size_t size);
int FuzzCodePage(const std::uint8_t* data, std::size_t size);
int FuzzPaths(const std::uint8_t* data, std::size_t size);
int FuzzMetafile(const std::uint8_t* data, std::size_t size);

// The most a JPEG decode may ask for at once. libFuzzer stops at a larger malloc, so a header
// that claims a huge picture is a finding; the replay checks the decoded picture against it.
inline constexpr int kJpegMallocLimitMb = 256;
// The most one allocation may take while a metafile is drawn: the bounds of the player's
// memory and of the bitmaps' pixels are below it, and the EMF converter has none of its own.
inline constexpr int kMetafileMallocLimitMb = 512;

struct Target {
  std::string_view name;  // fuzz/seeds/<name>, fuzz/findings/<name>, the program fuzz_<name>
  int (*entry)(const std::uint8_t*, std::size_t);
  int mallocLimitMb = 0;  // libFuzzer's -malloc_limit_mb; 0 keeps its default (the RSS limit)
};

// clang-format off
inline constexpr Target kTargets[] = {
    {.name = "rtf", .entry = FuzzRtf},
    {.name = "jpeg", .entry = FuzzJpeg, .mallocLimitMb = kJpegMallocLimitMb},
    {.name = "bmp", .entry = FuzzBmp},
    {.name = "gif", .entry = FuzzGif},
    {.name = "wav", .entry = FuzzWav},
    {.name = "codepage", .entry = FuzzCodePage},
    {.name = "paths", .entry = FuzzPaths},
    {.name = "metafile", .entry = FuzzMetafile, .mallocLimitMb = kMetafileMallocLimitMb},
};
// clang-format on
static_assert(std::size(kTargets) == 8);

constexpr const Target* FindTarget(std::string_view name) {
  for (const Target& target : kTargets)
    if (target.name == name) return &target;
  return nullptr;
}

// Reports `what` when a promise does not hold. By default it aborts, so that the fuzzer keeps
// the input as a finding; the replay suite installs a handler that throws, to fail one case.
void Require(bool holds, const char* what);
using FailureHandler = void (*)(const char* what);
void SetFailureHandler(FailureHandler handler);  // nullptr restores the abort

// The off-screen application that text layout, fonts and QMovie need; created once.
void EnsureGuiApplication();

}  // namespace kfuzz
