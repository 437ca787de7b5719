#include "sdl_audio.h"

#include <dlfcn.h>
#include <mutex>
#include <system_error>
#include <thread>

namespace kp {
namespace {

SdlAudioApi g_api{};

const SdlAudioApi* Load() {
  void* lib = dlopen("libSDL2-2.0.so.0", RTLD_NOW | RTLD_LOCAL);
  if (!lib) return nullptr;
  bool ok = true;
  auto get = [&](auto& slot, const char* name) {
    slot = reinterpret_cast<std::remove_reference_t<decltype(slot)>>(dlsym(lib, name));
    ok = ok && slot;
  };
  get(g_api.InitSubSystem, "SDL_InitSubSystem");
  get(g_api.QuitSubSystem, "SDL_QuitSubSystem");
  get(g_api.WasInit, "SDL_WasInit");
  get(g_api.Quit, "SDL_Quit");
  get(g_api.SetHint, "SDL_SetHint");
  get(g_api.OpenAudioDevice, "SDL_OpenAudioDevice");
  get(g_api.PauseAudioDevice, "SDL_PauseAudioDevice");
  get(g_api.CloseAudioDevice, "SDL_CloseAudioDevice");
  get(g_api.BuildAudioCVT, "SDL_BuildAudioCVT");
  get(g_api.ConvertAudio, "SDL_ConvertAudio");
  get(g_api.RWFromConstMem, "SDL_RWFromConstMem");
  get(g_api.LoadWAV_RW, "SDL_LoadWAV_RW");
  get(g_api.FreeWAV, "SDL_FreeWAV");
  if (!ok) return nullptr;  // the library stays loaded: unloading SDL is never safe mid-run
  // The program handles SIGINT and SIGTERM itself; SDL's handlers would swallow them.
  g_api.SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  g_api.audioReady = g_api.InitSubSystem(SDL_INIT_AUDIO) == 0;
  return &g_api;
}

// The load runs at most once, on the loader thread or on the first caller's; joining the
// thread publishes its result.
struct Loader {
  std::mutex mutex;
  std::thread thread;
  bool done = false;
  const SdlAudioApi* api = nullptr;

  // A program that ends before its first sound still lets the load finish.
  ~Loader() {
    if (thread.joinable()) thread.join();
  }
} g_loader;

}  // namespace

void PreloadSdlAudio() {
  std::lock_guard lock(g_loader.mutex);
  if (g_loader.done || g_loader.thread.joinable()) return;
  try {
    g_loader.thread = std::thread([] { g_loader.api = Load(); });
  } catch (const std::system_error&) {
    // No thread to spare: the first sound loads SDL itself.
  }
}

const SdlAudioApi* SdlAudio() {
  std::lock_guard lock(g_loader.mutex);
  if (!g_loader.done) {
    if (g_loader.thread.joinable()) g_loader.thread.join();
    else g_loader.api = Load();
    g_loader.done = true;
  }
  return g_loader.api;
}

}  // namespace kp
