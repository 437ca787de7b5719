#pragma once
// SDL's audio functions, loaded when the first sound is opened. SDL brings some thirty
// libraries with it (sound servers, codecs, window systems) that a program without sound, such
// as Vostrel, never needs to map.
#include <SDL.h>

namespace kp {

struct SdlAudioApi {
  decltype(&::SDL_InitSubSystem) InitSubSystem;
  decltype(&::SDL_QuitSubSystem) QuitSubSystem;
  decltype(&::SDL_WasInit) WasInit;
  decltype(&::SDL_Quit) Quit;
  decltype(&::SDL_OpenAudioDevice) OpenAudioDevice;
  decltype(&::SDL_PauseAudioDevice) PauseAudioDevice;
  decltype(&::SDL_CloseAudioDevice) CloseAudioDevice;
  decltype(&::SDL_BuildAudioCVT) BuildAudioCVT;
  decltype(&::SDL_ConvertAudio) ConvertAudio;
  bool audioReady;  // the audio subsystem initialised
};

// The loaded functions, SDL's audio initialised; null when SDL cannot be loaded.
const SdlAudioApi* SdlAudio();

}  // namespace kp
