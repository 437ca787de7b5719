#pragma once
// SDL's audio functions, loaded at run time. SDL brings some thirty libraries with it (sound
// servers, codecs, window systems); loading them on a thread of their own while the windows
// are built keeps them off the start-up path.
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

// Starts loading SDL and initialising its audio in the background; later calls do nothing.
void PreloadSdlAudio();
// The loaded functions, waiting for the background load if it is still running; null when SDL
// cannot be loaded.
const SdlAudioApi* SdlAudio();

}  // namespace kp
