#include "media_player.h"

#include <QFile>
#include <QFileInfo>

#include "sdl_audio.h"

#include <algorithm>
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
constexpr std::uint64_t kMaxDeviceFrames = std::uint64_t(kRate) * 60 * 10;

const char* const kMissingFile =
    "Cannot find the specified file. Make sure the path and filename are correct.";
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
    case AUDIO_U8: case AUDIO_S8: return 1;
    case AUDIO_S16LSB: case AUDIO_S16MSB: case AUDIO_U16LSB: case AUDIO_U16MSB: return 2;
    case AUDIO_S32LSB: case AUDIO_S32MSB: case AUDIO_F32LSB: case AUDIO_F32MSB: return 4;
    default: return 0;
  }
}

// Float files may hold values beyond full scale, infinities and NaNs; SDL's converter
// assumes [-1, 1].
void ClampFloatSamples(unsigned char* samples, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) {
    float x;
    std::memcpy(&x, samples + 4 * i, 4);
    x = std::isfinite(x) ? std::clamp(x, -1.0f, 1.0f) : 0.0f;
    std::memcpy(samples + 4 * i, &x, 4);
  }
}

// SDL's reader allocates what a chunk claims before it reads it, so a few bytes claiming
// gigabytes would cost gigabytes. Files in the wild often claim more than they hold; the
// file's own end bounds each chunk, as a truncated file is read up to its cut.
QByteArray WithChunksBoundByFile(const QByteArray& file) {
  const auto le32 = [&file](qsizetype at) {
    const auto* p = reinterpret_cast<const unsigned char*>(file.constData()) + at;
    return std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8) | (std::uint32_t(p[2]) << 16) |
           (std::uint32_t(p[3]) << 24);
  };
  const std::uint64_t size = std::uint64_t(file.size());
  for (std::uint64_t at = 12; at + 8 <= size;) {
    const std::uint64_t claimed = le32(qsizetype(at + 4));
    const std::uint64_t held = size - (at + 8);
    if (claimed > held) {
      QByteArray bounded = file;
      for (int i = 0; i < 4; ++i) bounded[qsizetype(at + 4 + i)] = char((held >> (8 * i)) & 0xFF);
      return bounded;
    }
    at += 8 + claimed + (claimed & 1);
  }
  return file;
}

}  // namespace

DecodedWav DecodeWav(const QByteArray& file) {
  const DecodedWav bad{{}, QString::fromLatin1(kNotPlayable)};
  if (file.isEmpty() || file.size() > kMaxFileBytes) return bad;
  const SdlAudioApi* sdl = SdlAudio();
  if (!sdl) return {{}, QString::fromLatin1(kNoDevice)};

  // SDL's own reader knows PCM, float, A-law, mu-law, MS and IMA ADPCM, and the extensible
  // header. It needs no SDL_Init; the stream is closed by the call.
  // SDL also takes a file that starts at "WAVE" without its RIFF header; Windows does not.
  if (file.size() < 12 || !file.startsWith("RIFF") || file.mid(8, 4) != "WAVE") return bad;
  const QByteArray bounded = WithChunksBoundByFile(file);
  SDL_RWops* stream = sdl->RWFromConstMem(bounded.constData(), int(bounded.size()));
  if (!stream) return bad;
  SDL_AudioSpec spec{};
  Uint8* raw = nullptr;
  Uint32 rawBytes = 0;
  if (!sdl->LoadWAV_RW(stream, 1, &spec, &raw, &rawBytes)) return bad;
  const std::unique_ptr<Uint8, decltype(sdl->FreeWAV)> decoded(raw, sdl->FreeWAV);

  const std::uint32_t sampleBytes = BytesPerSample(spec.format);
  if (sampleBytes == 0 || spec.channels < 1 || spec.channels > 2 || spec.freq < 0 ||
      std::uint32_t(spec.freq) < kMinSourceRate || std::uint32_t(spec.freq) > kMaxSourceRate)
    return bad;
  const std::uint64_t inFrame = std::uint64_t(spec.channels) * sampleBytes;
  const std::uint64_t frames = rawBytes / inFrame;
  if (frames == 0) return {};
  if (frames * kRate / std::uint64_t(spec.freq) > kMaxDeviceFrames) return bad;

  // SDL_AudioCVT rather than SDL_AudioStream: the stream's flush in SDL 2.26 drops
  // the resampler's tail, cutting short cues noticeably.
  SDL_AudioCVT cvt;
  if (sdl->BuildAudioCVT(&cvt, spec.format, spec.channels, spec.freq, AUDIO_S16SYS, kChannels, kRate) < 0)
    return bad;
  const std::uint64_t inputBytes = frames * inFrame;
  const std::uint64_t mult = std::uint64_t(std::max(cvt.len_mult, 1));
  if (inputBytes * mult > INT_MAX) return bad;
  std::vector<unsigned char> work(std::size_t(inputBytes * mult));
  std::memcpy(work.data(), decoded.get(), std::size_t(inputBytes));
  if (SDL_AUDIO_ISFLOAT(spec.format)) ClampFloatSamples(work.data(), std::size_t(frames * spec.channels));
  cvt.buf = work.data();
  cvt.len = int(inputBytes);
  if (cvt.needed && sdl->ConvertAudio(&cvt) < 0) return bad;
  const std::size_t outBytes = cvt.needed ? std::size_t(cvt.len_cvt) : std::size_t(inputBytes);
  // Resampling a frame or two can leave less than one device frame.
  DecodedWav result;
  result.pcm.resize(outBytes / (sizeof(std::int16_t) * kChannels) * kChannels);
  if (!result.pcm.empty())
    std::memcpy(result.pcm.data(), work.data(), result.pcm.size() * sizeof(std::int16_t));
  return result;
}

namespace {

std::expected<std::vector<std::int16_t>, QString> LoadWav(const QString& path) {
  const QFileInfo info(path);
  if (path.isEmpty() || !info.exists()) return std::unexpected(QString::fromLatin1(kMissingFile));
  if (!info.isFile() || info.size() > kMaxFileBytes)
    return std::unexpected(QString::fromLatin1(kNotPlayable));
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return std::unexpected(QString::fromLatin1(kNotPlayable));
  DecodedWav wav = DecodeWav(file.readAll());
  if (!wav.error.isEmpty()) return std::unexpected(wav.error);
  return std::move(wav.pcm);
}

}  // namespace

// Owned by its player; the fields below `pcm` are shared with the audio thread
// and guarded by Engine::mutex.
struct TMediaPlayer::Voice {
  std::vector<std::int16_t> pcm;  // interleaved stereo
  std::size_t frames = 0;
  std::size_t pos = 0;
  bool playing = false;
};

namespace {

using Voice = TMediaPlayer::Voice;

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

  bool fake = false;
  bool fakeAvailable = true;

  void Log(const QString& line) const {
    if (log) log(line);
  }

  bool EnsureDevice() {
    if (fake) return fakeAvailable;
    if (device) return true;
    const SdlAudioApi* sdl = SdlAudio();
    if (!sdl || !sdl->audioReady) return false;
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
    device = sdl->OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (!device) return false;
    sdl->PauseAudioDevice(device, 0);
    return true;
  }

  void CloseDevice() {
    // Not under `mutex`: closing joins the audio thread, which may be waiting on it.
    if (device) SdlAudio()->CloseAudioDevice(device);
    device = 0;
  }

  void Mix(std::int16_t* out, int frames) {
    constexpr int kChunk = 512;
    std::int32_t acc[kChunk * kChannels];
    while (frames > 0) {
      const int n = std::min(frames, kChunk);
      std::fill_n(acc, n * kChannels, 0);
      for (Voice* v : active) {
        const std::size_t take = std::min<std::size_t>(std::size_t(n), v->frames - v->pos);
        const std::int16_t* src = v->pcm.data() + v->pos * kChannels;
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
    std::lock_guard lock(mutex);
    v->playing = false;
    std::erase(active, v);
  }

private:
  Engine() { active.reserve(32); }
  ~Engine() {
    CloseDevice();
    if (const SdlAudioApi* sdl = sdlAudio ? SdlAudio() : nullptr) {
      sdl->QuitSubSystem(SDL_INIT_AUDIO);
      if (sdl->WasInit(0) == 0) sdl->Quit();  // frees SDL's remaining globals
    }
  }

  static void SDLCALL Callback(void* user, Uint8* stream, int len) {
    auto* self = static_cast<Engine*>(user);
    std::lock_guard lock(self->mutex);
    self->Mix(reinterpret_cast<std::int16_t*>(stream),
              len / int(sizeof(std::int16_t) * kChannels));
  }

  SDL_AudioDeviceID device = 0;
  bool sdlAudio = false;
};

}  // namespace

TMediaPlayer::TMediaPlayer(QString name) : m_name(std::move(name)) {
  Engine::Instance();
  // Players are made with their screens, well before the first Open: SDL's libraries load
  // meanwhile, off the way to the first window.
  PreloadSdlAudio();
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
  auto pcm = LoadWav(path);
  if (!pcm) throw MediaError{pcm.error()};
  if (!engine.EnsureDevice()) throw MediaError{QString::fromLatin1(kNoDevice)};
  auto voice = std::make_unique<Voice>();
  voice->frames = pcm->size() / kChannels;
  voice->pcm = std::move(*pcm);
  m_voice = std::move(voice);
}

void TMediaPlayer::Play() {
  Engine& engine = Engine::Instance();
  engine.Log(m_name + QStringLiteral(" Play"));
  if (!m_voice) throw MediaError{QString::fromLatin1(kNotOpen)};
  // A device lost since Open is reopened if possible; if not, the cue stays silent.
  engine.EnsureDevice();
  std::lock_guard lock(engine.mutex);
  if (m_voice->playing) return;
  if (m_voice->pos >= m_voice->frames) m_voice->pos = 0;
  if (m_voice->frames == 0) return;
  m_voice->playing = true;
  engine.active.push_back(m_voice.get());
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

std::int64_t TMediaPlayer::LengthFrames() const {
  return m_voice ? std::int64_t(m_voice->frames) : 0;
}

void TMediaPlayer::SetPathResolver(std::function<QString(const QString&)> resolver) {
  Engine::Instance().resolver = std::move(resolver);
}

void TMediaPlayer::SetEventLog(std::function<void(const QString&)> log) {
  Engine::Instance().log = std::move(log);
}

void AudioTestClock::Install() {
  Engine& engine = Engine::Instance();
  engine.CloseDevice();
  engine.fake = true;
  engine.fakeAvailable = true;
}

void AudioTestClock::Uninstall() { Engine::Instance().fake = false; }

bool AudioTestClock::IsInstalled() { return Engine::Instance().fake; }

void AudioTestClock::SetDeviceAvailable(bool available) {
  Engine::Instance().fakeAvailable = available;
}

std::vector<std::int16_t> AudioTestClock::Advance(int frames) {
  std::vector<std::int16_t> out(std::size_t(std::max(frames, 0)) * kChannels);
  Engine& engine = Engine::Instance();
  std::lock_guard lock(engine.mutex);
  engine.Mix(out.data(), std::max(frames, 0));
  return out;
}

int AudioTestClock::SampleRate() { return kRate; }

}  // namespace kp
