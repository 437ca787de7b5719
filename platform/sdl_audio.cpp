#include "sdl_audio.h"

#include <dlfcn.h>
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

}  // namespace

const SdlAudioApi* SdlAudio() {
  static std::once_flag once;
  static const SdlAudioApi* api = nullptr;
  std::call_once(once, [] { api = Load(); });
  return api;
}

}  // namespace kp
