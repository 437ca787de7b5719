#include "media_player.h"

#include <QCoreApplication>
#include <QFile>
#include <QMetaObject>

#include "sdl_audio.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstring>
#include <expected>
#include <mutex>

namespace kp {

namespace {

constexpr int kRate = 44100;
constexpr int kChannels = 2;
constexpr int kDeviceBufferFrames = 1024;
constexpr qint64 kMaxFileBytes = 256LL * 1024 * 1024;
// Bounds the work a hostile header can ask of the resampler.
constexpr std::uint32_t kMinSourceRate = 1000;
constexpr std::uint32_t kMaxSourceRate = 384000;
// Cues sound for a second or two; a file that would sound longer is refused like a damaged one,
// before its samples are decoded.
constexpr std::uint64_t kMaxCueSeconds = 60;
// Device frames converted at a time, at most: what the device asks for at once.
constexpr std::size_t kPieceFrames = kDeviceBufferFrames;
// Files opened recently, kept converted while they stay unchanged.
constexpr std::size_t kCachedFiles = 16;

const char* const kMissingFile = "Cannot find the specified file. Make sure the path and filename are correct.";
const char* const kNotPlayable =
    "The specified file cannot be played on the specified MCI device. The file may be corrupt, "
    "not in the correct format, or no file handler available for this format.";
const char* const kNoDevice =
    "There is a problem with your media device. Make sure it is working correctly or contact "
    "the device manufacturer.";
const char* const kNotOpen = "No MCI device open";

// SDL's decoder hands back whole frames in one of these formats, whatever the file held.
std::uint32_t BytesPerSample(SDL_AudioFormat format) {
  switch (format) {
    case AUDIO_U8:
    case AUDIO_S8: return 1;
    case AUDIO_S16LSB:
    case AUDIO_S16MSB:
    case AUDIO_U16LSB:
    case AUDIO_U16MSB: return 2;
    case AUDIO_S32LSB:
    case AUDIO_S32MSB:
    case AUDIO_F32LSB:
    case AUDIO_F32MSB: return 4;
    default: return 0;
  }
}

std::uint32_t Le16(const unsigned char* p) { return std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8); }
std::uint32_t Le32(const unsigned char* p) { return Le16(p) | (Le16(p + 2) << 16); }

// What the chunk headers say, read before SDL decodes anything.
struct WavLayout {
  QByteArray bounded;  // the file, every chunk's size cut to what the file holds
  std::uint32_t tag = 0, channels = 0, rate = 0, blockAlign = 0, bits = 0, samplesPerBlock = 0;
  std::uint64_t dataBytes = 0;
};

// SDL's reader allocates what a chunk claims before it reads it, so a few bytes claiming
// gigabytes would cost gigabytes. Files in the wild often claim more than they hold; the
// file's own end bounds each chunk, as a truncated file is read up to its cut.
WavLayout ReadLayout(const QByteArray& file) {
  WavLayout layout{file};
  const std::uint64_t size = std::uint64_t(file.size());
  for (std::uint64_t at = 12; at + 8 <= size;) {
    const auto* header = reinterpret_cast<const unsigned char*>(layout.bounded.constData()) + at;
    std::uint64_t claimed = Le32(header + 4);
    const std::uint64_t held = size - (at + 8);
    if (claimed > held) {
      for (int i = 0; i < 4; ++i) layout.bounded[qsizetype(at + 4 + i)] = char((held >> (8 * i)) & 0xFF);
      claimed = held;
      header = reinterpret_cast<const unsigned char*>(layout.bounded.constData()) + at;
    }
    const unsigned char* body = header + 8;
    if (std::memcmp(header, "fmt ", 4) == 0 && claimed >= 16 && layout.channels == 0) {
      layout.tag = Le16(body);
      layout.channels = Le16(body + 2);
      layout.rate = Le32(body + 4);
      layout.blockAlign = Le16(body + 12);
      layout.bits = Le16(body + 14);
      if (claimed >= 20) layout.samplesPerBlock = Le16(body + 18);
      if (layout.tag == 0xFFFE && claimed >= 26) layout.tag = Le16(body + 24);  // the sub-format
    } else if (std::memcmp(header, "data", 4) == 0 && layout.dataBytes == 0) {
      layout.dataBytes = claimed;
    }
    at += 8 + claimed + (claimed & 1);
  }
  return layout;
}

// What SDL would decode from a file that the player then refuses anyway, at a cost beyond the
// file's size: more channels than stereo, each expanded to a whole sample, or a frame of PCM
// smaller than its samples, read again for every channel. Windows refuses both.
bool RefusedBeforeDecoding(const WavLayout& l) {
  if (l.channels < 1 || l.channels > 2) return true;
  switch (l.tag) {
    case 1:
    case 3:
    case 6:
    case 7:  // PCM, float, A-law, mu-law
      return l.blockAlign < l.channels * ((l.bits + 7) / 8);
    default: return false;
  }
}

// The fewest frames the file's chunks promise: whole blocks only, so that it never exceeds what
// SDL will decode from a file it accepts.
std::uint64_t PromisedFrames(const WavLayout& l) {
  if (l.blockAlign == 0) return 0;
  const std::uint64_t blocks = l.dataBytes / l.blockAlign;
  switch (l.tag) {
    case 2:
    case 0x11: return blocks * l.samplesPerBlock;  // MS and IMA ADPCM
    default: return blocks;
  }
}

// One channel's sample as a float in [-1, 1], the way SDL's own converters read it. Float files
// may hold values beyond full scale, infinities and NaNs.
float SampleAt(const unsigned char* p, SDL_AudioFormat format) {
  const bool big = SDL_AUDIO_ISBIGENDIAN(format);
  const auto u16 = [&] { return big ? std::uint32_t(p[0]) << 8 | p[1] : std::uint32_t(p[1]) << 8 | p[0]; };
  const auto u32 = [&] {
    return big ? std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 | p[3]
               : std::uint32_t(p[3]) << 24 | std::uint32_t(p[2]) << 16 | std::uint32_t(p[1]) << 8 | p[0];
  };
  switch (format) {
    case AUDIO_U8: return float(int(p[0]) - 128) / 128.0f;
    case AUDIO_S8: return float(std::int8_t(p[0])) / 128.0f;
    case AUDIO_S16LSB:
    case AUDIO_S16MSB: return float(std::int16_t(u16())) / 32768.0f;
    case AUDIO_U16LSB:
    case AUDIO_U16MSB: return float(int(u16()) - 32768) / 32768.0f;
    case AUDIO_S32LSB:
    case AUDIO_S32MSB: return float(double(std::int32_t(u32())) / 2147483648.0);
    default: {
      const std::uint32_t bits = u32();
      float x;
      std::memcpy(&x, &bits, 4);
      return std::isfinite(x) ? std::clamp(x, -1.0f, 1.0f) : 0.0f;
    }
  }
}

std::int16_t ToDevice(float x) {
  if (x >= 1.0f) return INT16_MAX;
  if (x <= -1.0f) return INT16_MIN;
  return std::int16_t(std::lrint(x * 32768.0f));
}

// The resampler's low-pass: a Blackman-windowed sinc of kZeroCrossings zero crossings each side,
// tabulated kTableSteps times per zero crossing and read with linear interpolation. Each output
// frame lies at an exact fraction of the source's frames, so a cue converted in pieces is the
// same as one converted whole.
constexpr int kZeroCrossings = 8;
constexpr int kTableSteps = 256;

const std::array<float, kZeroCrossings * kTableSteps + 2>& Kernel() {
  static const auto table = [] {
    std::array<float, kZeroCrossings * kTableSteps + 2> t{};
    for (int i = 0; i <= kZeroCrossings * kTableSteps; ++i) {
      const double x = double(i) / kTableSteps;
      const double sinc = i == 0 ? 1.0 : std::sin(M_PI * x) / (M_PI * x);
      const double u = x / kZeroCrossings;  // 0 at the centre, 1 at the edge
      const double window = 0.42 + 0.5 * std::cos(M_PI * u) + 0.08 * std::cos(2 * M_PI * u);
      t[std::size_t(i)] = float(sinc * window);
    }
    return t;
  }();
  return table;
}

float KernelAt(double zeroCrossings) {
  const double at = zeroCrossings * kTableSteps;
  const auto i = std::size_t(at);
  if (i >= std::size_t(kZeroCrossings * kTableSteps)) return 0.0f;
  const auto& t = Kernel();
  return t[i] + float(at - double(i)) * (t[i + 1] - t[i]);
}

// One cue file as the device plays it. The file's samples stay as SDL decoded them; the device's
// frames are converted from them when they are first needed, a piece at a time, and kept, so that
// the first sound starts at once and every later one plays what is already converted. Everything
// below `frames` is fixed once made; `pcm` grows under Engine::mutex.
struct Cue {
  std::unique_ptr<Uint8, void (*)(Uint8*)> source{nullptr, nullptr};  // SDL's decode
  SDL_AudioFormat format = 0;
  std::uint32_t channels = 0, rate = 0, frameBytes = 0;
  std::size_t sourceFrames = 0;
  std::size_t frames = 0;         // device frames of the whole cue
  std::vector<std::int16_t> pcm;  // the frames converted so far, interleaved stereo
  std::vector<float> scratch;     // the source frames a piece reads, as stereo floats

  void ConvertUpTo(std::size_t frame) {
    frame = std::min(frame, frames);
    while (pcm.size() / kChannels < frame) ConvertPiece();
  }

  static inline std::atomic<std::int64_t> converted{0};  // device frames, for AudioTestClock

 private:
  void SourceFrame(std::size_t at, float* out) const {
    const unsigned char* p = source.get() + at * frameBytes;
    out[0] = SampleAt(p, format);
    out[1] = channels == 2 ? SampleAt(p + frameBytes / 2, format) : out[0];
  }

  void ConvertPiece() {
    const std::size_t first = pcm.size() / kChannels;
    const std::size_t count = std::min(kPieceFrames, frames - first);
    converted += std::int64_t(count);
    pcm.resize((first + count) * kChannels);
    std::int16_t* out = pcm.data() + first * kChannels;
    if (rate == std::uint32_t(kRate)) {
      float frame[2];
      for (std::size_t i = 0; i < count; ++i) {
        SourceFrame(first + i, frame);
        out[2 * i] = ToDevice(frame[0]);
        out[2 * i + 1] = ToDevice(frame[1]);
      }
      return;
    }
    // Output frame j lies at source frame j * rate / kRate. Going down in rate, the filter is
    // widened so that it also cuts what the device's rate cannot carry.
    const double cutoff = std::min(1.0, double(kRate) / rate);
    const double reach = kZeroCrossings / cutoff;  // source frames on each side
    const auto at = [this](std::size_t j) {
      return double(std::uint64_t(j) * rate / kRate) + double(std::uint64_t(j) * rate % kRate) / kRate;
    };
    const std::int64_t lo = std::int64_t(std::floor(at(first) - reach));
    const std::int64_t hi = std::int64_t(std::ceil(at(first + count - 1) + reach));
    scratch.assign(std::size_t(hi - lo + 1) * 2, 0.0f);
    for (std::int64_t s = std::max<std::int64_t>(lo, 0); s <= hi && s < std::int64_t(sourceFrames); ++s)
      SourceFrame(std::size_t(s), scratch.data() + std::size_t(s - lo) * 2);
    for (std::size_t i = 0; i < count; ++i) {
      const double t = at(first + i);
      const std::int64_t from = std::int64_t(std::floor(t - reach)) + 1;
      const std::int64_t to = std::int64_t(std::floor(t + reach));
      double left = 0, right = 0, weights = 0;
      for (std::int64_t s = from; s <= to; ++s) {
        const double w = KernelAt(std::abs(double(s) - t) * cutoff);
        const float* x = scratch.data() + std::size_t(s - lo) * 2;
        left += w * x[0];
        right += w * x[1];
        weights += w;
      }
      // Every frame keeps full scale for a steady signal, whatever the phase.
      out[2 * i] = ToDevice(float(left / weights));
      out[2 * i + 1] = ToDevice(float(right / weights));
    }
  }
};

std::expected<std::shared_ptr<Cue>, QString> DecodeCue(const QByteArray& file) {
  const auto bad = [] { return std::unexpected(QString::fromLatin1(kNotPlayable)); };
  if (file.isEmpty() || file.size() > kMaxFileBytes) return bad();
  const SdlAudioApi* sdl = SdlAudio();
  if (!sdl) return std::unexpected(QString::fromLatin1(kNoDevice));

  // SDL's own reader knows PCM, float, A-law, mu-law, MS and IMA ADPCM, and the extensible
  // header. It needs no SDL_Init; the stream is closed by the call.
  // SDL also takes a file that starts at "WAVE" without its RIFF header; Windows does not.
  if (file.size() < 12 || !file.startsWith("RIFF") || file.mid(8, 4) != "WAVE") return bad();
  const WavLayout layout = ReadLayout(file);
  if (layout.channels != 0 && RefusedBeforeDecoding(layout)) return bad();
  if (layout.rate != 0 && PromisedFrames(layout) > kMaxCueSeconds * layout.rate) return bad();
  SDL_RWops* stream = sdl->RWFromConstMem(layout.bounded.constData(), int(layout.bounded.size()));
  if (!stream) return bad();
  SDL_AudioSpec spec{};
  Uint8* raw = nullptr;
  Uint32 rawBytes = 0;
  if (!sdl->LoadWAV_RW(stream, 1, &spec, &raw, &rawBytes)) return bad();
  auto cue = std::make_shared<Cue>();
  cue->source = {raw, sdl->FreeWAV};

  const std::uint32_t sampleBytes = BytesPerSample(spec.format);
  if (sampleBytes == 0 || spec.channels < 1 || spec.channels > 2 || spec.freq < 0 ||
      std::uint32_t(spec.freq) < kMinSourceRate || std::uint32_t(spec.freq) > kMaxSourceRate)
    return bad();
  cue->format = spec.format;
  cue->channels = spec.channels;
  cue->rate = std::uint32_t(spec.freq);
  cue->frameBytes = spec.channels * sampleBytes;
  cue->sourceFrames = rawBytes / cue->frameBytes;
  if (cue->sourceFrames > kMaxCueSeconds * cue->rate) return bad();
  // Resampling a frame or two can leave less than one device frame.
  cue->frames = std::size_t(std::uint64_t(cue->sourceFrames) * kRate / cue->rate);
  cue->pcm.reserve(cue->frames * kChannels);
  return cue;
}

}  // namespace

DecodedWav DecodeWav(const QByteArray& file) {
  auto cue = DecodeCue(file);
  if (!cue) return {{}, cue.error()};
  (*cue)->ConvertUpTo((*cue)->frames);
  return {std::move((*cue)->pcm), {}};
}

// Owned by its player; the fields below `cue` are shared with the audio thread and guarded by
// Engine::mutex.
struct TMediaPlayer::Voice {
  std::shared_ptr<Cue> cue;
  std::size_t frames = 0;
  std::size_t pos = 0;
  bool playing = false;
};

namespace {

using Voice = TMediaPlayer::Voice;

// What tells a changed file from the one converted before.
struct FileIdentity {
  dev_t device;
  ino_t inode;
  off_t size;
  timespec modified, changed;

  bool operator==(const FileIdentity& o) const {
    return device == o.device && inode == o.inode && size == o.size && modified.tv_sec == o.modified.tv_sec &&
           modified.tv_nsec == o.modified.tv_nsec && changed.tv_sec == o.changed.tv_sec &&
           changed.tv_nsec == o.changed.tv_nsec;
  }
};

struct CachedCue {
  QString path;
  FileIdentity identity;
  std::shared_ptr<Cue> cue;  // or the error the file gave
  QString error;
};

// The process-wide device and mixer. Every player touches it in its constructor,
// so it outlives them all, including players with static storage.
class Engine {
 public:
  static Engine& Instance() {
    static Engine engine;
    return engine;
  }

  std::mutex mutex;
  std::vector<Voice*> active;  // sounding voices; guarded by mutex

  std::function<QString(const QString&)> resolver;
  std::function<void(const QString&)> log;

  std::atomic<bool> fake{false};  // also read by SDL's loader thread
  bool fakeAvailable = true;

  void Log(const QString& line) const {
    if (log) log(line);
  }

  // The file is opened and looked at on every call, so that a missing or unreadable one fails
  // every time; what it sounds like is decoded again only once it has changed.
  std::expected<std::shared_ptr<Cue>, QString> Load(const QString& path) {
    const auto missing = [] { return std::unexpected(QString::fromLatin1(kMissingFile)); };
    const auto bad = [] { return std::unexpected(QString::fromLatin1(kNotPlayable)); };
    if (path.isEmpty()) return missing();
    // Never blocks: a named pipe in a cue's place is refused, not waited on. What cannot be
    // opened, or is no file (a folder, a device, a pipe), is a file MCI cannot find: the box of a
    // missing one.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return missing();
    struct Closer {
      int fd;
      ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) return missing();
    if (st.st_size > kMaxFileBytes) return bad();
    const FileIdentity identity{st.st_dev, st.st_ino, st.st_size, st.st_mtim, st.st_ctim};
    const auto cached = std::find_if(cache.begin(), cache.end(), [&](const CachedCue& c) { return c.path == path; });
    if (cached != cache.end() && cached->identity == identity) {
      if (cached->cue) return cached->cue;
      return std::unexpected(cached->error);
    }

    QByteArray bytes(qsizetype(st.st_size), Qt::Uninitialized);
    qsizetype got = 0;
    while (got < bytes.size()) {
      const ssize_t n = ::read(fd, bytes.data() + got, std::size_t(bytes.size() - got));
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) return bad();
      if (n == 0) break;
      got += n;
    }
    bytes.truncate(got);
    auto cue = DecodeCue(bytes);
    if (!cue && cue.error() == QLatin1String(kNoDevice)) return cue;  // SDL missing: not the file's fault
    if (cached != cache.end()) cache.erase(cached);
    if (cache.size() >= kCachedFiles) cache.erase(cache.begin());
    cache.push_back({path, identity, cue ? *cue : nullptr, cue ? QString() : cue.error()});
    return cue;
  }

  bool EnsureDevice() {
    if (fake) return fakeAvailable;
    const SdlAudioApi* sdl = SdlAudio();  // joins the loader, which may have opened the device
    if (device) return true;
    if (!sdl || !sdl->audioReady) return false;
    return OpenDevice(*sdl);
  }

  // On SDL's loader thread, before any player can ask for the device: so that the first
  // activation does not wait for the sound server.
  static void OpenDeviceAhead(const SdlAudioApi& sdl) {
    Engine& engine = Instance();
    if (!engine.fake) engine.OpenDevice(sdl);
  }

  void CloseDevice() {
    // Not under `mutex`: closing joins the audio thread, which may be waiting on it.
    const SdlAudioApi* sdl = LoadedSdlAudio();
    if (device && sdl) sdl->CloseAudioDevice(device);
    device = 0;
  }

  // The device runs only while a cue sounds: SDL's thread calls the mixer a few dozen times a
  // second for as long as the device is not paused, sound or none, and an idle tutorial should
  // use no processor. Both steps run on the GUI thread, which alone starts cues; the audio thread
  // only asks for the pause, when it has mixed the last cue to its end. SDL is called outside
  // `mutex`, since SDL holds its own lock around the mixer, which takes `mutex`.
  void Resume() {
    if (!paused) return;
    paused = false;
    ++resumes;
    SetDeviceRunning(true);
  }

  void PauseIfIdle() {
    pauseAsked = false;
    {
      std::lock_guard lock(mutex);
      if (paused || !active.empty()) return;
      paused = true;
    }
    ++pauses;
    SetDeviceRunning(false);
  }

  void SetDeviceRunning(bool running) {
    if (fake || !device) return;
    if (const SdlAudioApi* sdl = LoadedSdlAudio()) sdl->PauseAudioDevice(device, running ? 0 : 1);
  }

  bool DevicePaused() const {
    if (fake || !device) return paused;
    const SdlAudioApi* sdl = LoadedSdlAudio();
    return !sdl || sdl->GetAudioDeviceStatus(device) == SDL_AUDIO_PAUSED;
  }

  std::int64_t resumes = 0, pauses = 0;

  bool OpenDevice(const SdlAudioApi& sdl) {
    sdlAudio = true;
    SDL_AudioSpec want{};
    want.freq = kRate;
    want.format = AUDIO_S16SYS;
    want.channels = kChannels;
    want.samples = kDeviceBufferFrames;
    want.callback = &Engine::Callback;
    want.userdata = this;
    SDL_AudioSpec have{};
    // No allowed changes: SDL converts to whatever the hardware wants.
    device = sdl.OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (!device) return false;
    // SDL opens a device paused; it runs once a cue plays.
    if (!paused) sdl.PauseAudioDevice(device, 0);
    return true;
  }

  void Mix(std::int16_t* out, int frames) {
    constexpr int kChunk = 512;
    std::int32_t acc[kChunk * kChannels];
    while (frames > 0) {
      const int n = std::min(frames, kChunk);
      std::fill_n(acc, n * kChannels, 0);
      for (Voice* v : active) {
        const std::size_t take = std::min<std::size_t>(std::size_t(n), v->frames - v->pos);
        v->cue->ConvertUpTo(v->pos + take);
        const std::int16_t* src = v->cue->pcm.data() + v->pos * kChannels;
        for (std::size_t i = 0; i < take * kChannels; ++i) acc[i] += src[i];
        v->pos += take;
        if (v->pos >= v->frames) v->playing = false;
      }
      std::erase_if(active, [](const Voice* v) { return !v->playing; });
      for (int i = 0; i < n * kChannels; ++i)
        out[i] = std::int16_t(std::clamp<std::int32_t>(acc[i], INT16_MIN, INT16_MAX));
      out += n * kChannels;
      frames -= n;
    }
  }

  void Remove(Voice* v) {
    {
      std::lock_guard lock(mutex);
      v->playing = false;
      std::erase(active, v);
    }
    PauseIfIdle();
  }

 private:
  Engine() { active.reserve(32); }
  ~Engine() {
    CloseDevice();
    cache.clear();  // frees SDL's buffers while SDL is still there
    if (const SdlAudioApi* sdl = sdlAudio ? SdlAudio() : nullptr) {
      sdl->QuitSubSystem(SDL_INIT_AUDIO);
      if (sdl->WasInit(0) == 0) sdl->Quit();  // frees SDL's remaining globals
    }
  }

  static void SDLCALL Callback(void* user, Uint8* stream, int len) {
    auto* self = static_cast<Engine*>(user);
    bool idle;
    {
      std::lock_guard lock(self->mutex);
      self->Mix(reinterpret_cast<std::int16_t*>(stream), len / int(sizeof(std::int16_t) * kChannels));
      idle = self->active.empty();
    }
    // Once, until the GUI thread has answered; without an event loop the device runs on.
    if (idle && !self->pauseAsked.exchange(true))
      if (QCoreApplication* app = QCoreApplication::instance())
        QMetaObject::invokeMethod(
            app, [] { Instance().PauseIfIdle(); }, Qt::QueuedConnection);
  }

  SDL_AudioDeviceID device = 0;
  bool paused = true;  // the GUI thread's; SDL opens devices paused
  std::atomic<bool> pauseAsked{false};
  bool sdlAudio = false;
  std::vector<CachedCue> cache;  // the GUI thread's: Open is called there only
};

}  // namespace

TMediaPlayer::TMediaPlayer(QString name) : m_name(std::move(name)) {
  Engine::Instance();
  // Players are made with their screens, well before the first Open: SDL's libraries load and
  // the device opens meanwhile, off the way to the first window.
  PreloadSdlAudio(&Engine::OpenDeviceAhead);
}

TMediaPlayer::~TMediaPlayer() { Stop(); }

void TMediaPlayer::Stop() {
  if (!m_voice) return;
  Engine::Instance().Remove(m_voice.get());
  m_voice.reset();
}

void TMediaPlayer::Open() {
  Engine& engine = Engine::Instance();
  Stop();
  engine.Log(m_name + QStringLiteral(" Open ") + FileName);
  const QString path = engine.resolver ? engine.resolver(FileName) : FileName;
  auto cue = engine.Load(path);
  if (!cue) throw MediaError{cue.error()};
  if (!engine.EnsureDevice()) throw MediaError{QString::fromLatin1(kNoDevice)};
  auto voice = std::make_unique<Voice>();
  voice->frames = (*cue)->frames;
  voice->cue = std::move(*cue);
  m_voice = std::move(voice);
}

void TMediaPlayer::Play() {
  Engine& engine = Engine::Instance();
  engine.Log(m_name + QStringLiteral(" Play"));
  if (!m_voice) throw MediaError{QString::fromLatin1(kNotOpen)};
  // A device lost since Open is reopened if possible; if not, the cue stays silent.
  engine.EnsureDevice();
  {
    std::lock_guard lock(engine.mutex);
    if (m_voice->playing) return;
    if (m_voice->pos >= m_voice->frames) m_voice->pos = 0;
    if (m_voice->frames == 0) return;
    m_voice->playing = true;
    engine.active.push_back(m_voice.get());
  }
  engine.Resume();
}

void TMediaPlayer::Close() {
  if (!m_voice) return;
  Stop();
  Engine::Instance().Log(m_name + QStringLiteral(" Close"));
}

bool TMediaPlayer::IsOpen() const { return m_voice != nullptr; }

bool TMediaPlayer::IsPlaying() const {
  if (!m_voice) return false;
  std::lock_guard lock(Engine::Instance().mutex);
  return m_voice->playing;
}

std::int64_t TMediaPlayer::PositionFrames() const {
  if (!m_voice) return 0;
  std::lock_guard lock(Engine::Instance().mutex);
  return std::int64_t(m_voice->pos);
}

std::int64_t TMediaPlayer::LengthFrames() const { return m_voice ? std::int64_t(m_voice->frames) : 0; }

void TMediaPlayer::SetPathResolver(std::function<QString(const QString&)> resolver) {
  Engine::Instance().resolver = std::move(resolver);
}

void TMediaPlayer::SetEventLog(std::function<void(const QString&)> log) { Engine::Instance().log = std::move(log); }

void AudioTestClock::Install() {
  Engine& engine = Engine::Instance();
  engine.CloseDevice();
  engine.fake = true;
  engine.fakeAvailable = true;
  engine.resumes = engine.pauses = 0;
  Cue::converted = 0;
}

bool AudioTestClock::DevicePaused() { return Engine::Instance().DevicePaused(); }
std::int64_t AudioTestClock::DeviceResumes() { return Engine::Instance().resumes; }
std::int64_t AudioTestClock::DevicePauses() { return Engine::Instance().pauses; }

std::int64_t AudioTestClock::ConvertedFrames() { return Cue::converted; }

void AudioTestClock::Uninstall() { Engine::Instance().fake = false; }

bool AudioTestClock::IsInstalled() { return Engine::Instance().fake; }

void AudioTestClock::SetDeviceAvailable(bool available) { Engine::Instance().fakeAvailable = available; }

std::vector<std::int16_t> AudioTestClock::Advance(int frames) {
  std::vector<std::int16_t> out(std::size_t(std::max(frames, 0)) * kChannels);
  Engine& engine = Engine::Instance();
  bool idle;
  {
    std::lock_guard lock(engine.mutex);
    engine.Mix(out.data(), std::max(frames, 0));
    idle = engine.active.empty();
  }
  if (idle) engine.PauseIfIdle();
  return out;
}

int AudioTestClock::SampleRate() { return kRate; }

}  // namespace kp
