#include "sdl_audio.h"
#include "media_player.h"

#include <QByteArray>
#include <QtGlobal>

#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <dlfcn.h>
#include <mutex>
#include <system_error>
#include <thread>

namespace kp {
namespace {

SdlAudioApi g_api{};

// SDL's allocations pass through here, so that the size of the largest one can be told.
std::atomic<std::size_t> g_largest{0};
bool g_watched = false;

void NoteSize(std::size_t size) {
  std::size_t seen = g_largest.load(std::memory_order_relaxed);
  while (size > seen && !g_largest.compare_exchange_weak(seen, size, std::memory_order_relaxed)) {}
}
void* SDLCALL WatchedMalloc(size_t size) {
  NoteSize(size);
  return std::malloc(size);
}
void* SDLCALL WatchedCalloc(size_t count, size_t size) {
  NoteSize(count * size);
  return std::calloc(count, size);
}
void* SDLCALL WatchedRealloc(void* block, size_t size) {
  NoteSize(size);
  return std::realloc(block, size);
}
void SDLCALL WatchedFree(void* block) { std::free(block); }

// SDL's audio start-up asks for the session bus. Where there is none, libdbus would fork its
// launcher from the loader thread of a program that is already drawing; a bus that exists is
// left alone. libdbus looks for one in DBUS_SESSION_BUS_ADDRESS, then at $XDG_RUNTIME_DIR/bus.
bool NoSessionBus() {
  if (qEnvironmentVariableIsSet("DBUS_SESSION_BUS_ADDRESS")) return false;
  const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
  struct stat st {};
  return runtime.isEmpty() || ::stat((runtime + "/bus").constData(), &st) != 0 || !S_ISSOCK(st.st_mode) ||
         st.st_uid != ::getuid();
}

// An address libdbus refuses at once, set while SDL starts and taken away afterwards, so that
// the programs the tutorial starts see the environment it was given. SDL does not ask again;
// Qt, if it looks for the bus meanwhile, finds that there is none, as there is none.
struct BusGuard {
  bool set = false;
  void Arm() {
    if (set || !NoSessionBus()) return;
    qputenv("DBUS_SESSION_BUS_ADDRESS", "disabled:");
    set = true;
  }
  void Disarm() {
    if (set) qunsetenv("DBUS_SESSION_BUS_ADDRESS");
    set = false;
  }
};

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
  get(g_api.GetAudioDeviceStatus, "SDL_GetAudioDeviceStatus");
  get(g_api.CloseAudioDevice, "SDL_CloseAudioDevice");
  get(g_api.RWFromConstMem, "SDL_RWFromConstMem");
  get(g_api.LoadWAV_RW, "SDL_LoadWAV_RW");
  get(g_api.FreeWAV, "SDL_FreeWAV");
  if (!ok) return nullptr;  // the library stays loaded: unloading SDL is never safe mid-run
  // Only before SDL's first allocation: a block is freed by the functions it was allocated by.
  decltype(&::SDL_GetNumAllocations) allocations = nullptr;
  decltype(&::SDL_SetMemoryFunctions) setMemory = nullptr;
  get(allocations, "SDL_GetNumAllocations");
  get(setMemory, "SDL_SetMemoryFunctions");
  if (allocations && setMemory && allocations() == 0)
    g_watched = setMemory(WatchedMalloc, WatchedCalloc, WatchedRealloc, WatchedFree) == 0;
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
  void (*ready)(const SdlAudioApi&) = nullptr;
  BusGuard bus;  // armed and disarmed on the thread that starts and joins the loader

  // A program that ends before its first sound still lets the load finish.
  ~Loader() {
    if (thread.joinable()) thread.join();
    bus.Disarm();
  }
} g_loader;

}  // namespace

void PreloadSdlAudio(void (*ready)(const SdlAudioApi&)) {
  std::lock_guard lock(g_loader.mutex);
  if (g_loader.done || g_loader.thread.joinable()) return;
  g_loader.bus.Arm();
  g_loader.ready = ready;
  try {
    g_loader.thread = std::thread([] {
      g_loader.api = Load();
      if (g_loader.api && g_loader.api->audioReady && g_loader.ready) g_loader.ready(*g_loader.api);
    });
  } catch (const std::system_error&) {
    // No thread to spare: the first sound loads SDL itself.
  }
}

namespace {
const SdlAudioApi* Finish(bool loadIfNotStarted) {
  std::lock_guard lock(g_loader.mutex);
  if (!g_loader.done) {
    if (g_loader.thread.joinable()) {
      g_loader.thread.join();
    } else if (loadIfNotStarted) {
      g_loader.bus.Arm();
      g_loader.api = Load();
    } else {
      return nullptr;
    }
    g_loader.bus.Disarm();
    g_loader.done = true;
  }
  return g_loader.api;
}
}  // namespace

const SdlAudioApi* SdlAudio() { return Finish(true); }

const SdlAudioApi* LoadedSdlAudio() { return Finish(false); }

std::size_t TakeLargestSdlAllocation() {
  SdlAudio();
  return g_watched ? g_largest.exchange(0) : 0;
}

}  // namespace kp
