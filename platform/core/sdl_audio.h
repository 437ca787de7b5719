#pragma once
// SDL's audio functions, loaded when the first sound player is made. SDL brings some thirty
// libraries with it (sound servers, codecs, window systems) that a program without sound, such
// as Vostrel, never needs to map.
#include <SDL.h>

namespace kp {

struct SdlAudioApi {
  decltype(&::SDL_InitSubSystem) InitSubSystem;
  decltype(&::SDL_QuitSubSystem) QuitSubSystem;
  decltype(&::SDL_WasInit) WasInit;
  decltype(&::SDL_Quit) Quit;
  decltype(&::SDL_SetHint) SetHint;
  decltype(&::SDL_OpenAudioDevice) OpenAudioDevice;
  decltype(&::SDL_PauseAudioDevice) PauseAudioDevice;
  decltype(&::SDL_GetAudioDeviceStatus) GetAudioDeviceStatus;
  decltype(&::SDL_CloseAudioDevice) CloseAudioDevice;
  decltype(&::SDL_RWFromConstMem) RWFromConstMem;
  decltype(&::SDL_LoadWAV_RW) LoadWAV_RW;
  decltype(&::SDL_FreeWAV) FreeWAV;
  bool audioReady;  // the audio subsystem initialised; decoding works without it
};

// Starts loading SDL and initialising its audio on a thread of its own, so that the first
// sound does not wait for SDL's libraries. `ready`, if given, then runs on that thread once
// SDL's audio has started, to open a device ahead of the first sound. Harmless when called
// again or after SdlAudio(); only the first call's `ready` is kept.
void PreloadSdlAudio(void (*ready)(const SdlAudioApi&) = nullptr);

// The loaded functions, SDL's audio initialised if a device driver could start; null when SDL
// cannot be loaded. Waits for a load that PreloadSdlAudio started.
const SdlAudioApi* SdlAudio();

// As SdlAudio, but null rather than a load when none was started.
const SdlAudioApi* LoadedSdlAudio();

}  // namespace kp
