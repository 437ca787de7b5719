#include "sdl_audio.h"

#include <dlfcn.h>
#include <future>
#include <mutex>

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
  get(g_api.OpenAudioDevice, "SDL_OpenAudioDevice");
  get(g_api.PauseAudioDevice, "SDL_PauseAudioDevice");
  get(g_api.CloseAudioDevice, "SDL_CloseAudioDevice");
  get(g_api.BuildAudioCVT, "SDL_BuildAudioCVT");
  get(g_api.ConvertAudio, "SDL_ConvertAudio");
  if (!ok) return nullptr;  // the library stays loaded: unloading SDL is never safe mid-run
  g_api.audioReady = g_api.InitSubSystem(SDL_INIT_AUDIO) == 0;
  return &g_api;
}

std::once_flag g_started;
std::shared_future<const SdlAudioApi*> g_loaded;

void Start() {
  std::call_once(g_started, [] { g_loaded = std::async(std::launch::async, Load).share(); });
}

}  // namespace

void PreloadSdlAudio() { Start(); }

const SdlAudioApi* SdlAudio() {
  Start();
  return g_loaded.get();
}

}  // namespace kp
