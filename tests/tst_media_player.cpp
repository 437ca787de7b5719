#include "media_player.h"
#include "patience.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>

#include <fcntl.h>
#include <sys/stat.h>

#include <cmath>
#include <csignal>
#include <cstdlib>
#include <memory>

using kp::AudioTestClock;
using kp::MediaError;
using kp::TMediaPlayer;

namespace {

const QString kMissingFile = "Cannot find the specified file. Make sure the path and filename are correct.";
const QString kNotPlayable =
    "The specified file cannot be played on the specified MCI device. The file may be corrupt, "
    "not in the correct format, or no file handler available for this format.";
const QString kNoDevice =
    "There is a problem with your media device. Make sure it is working correctly or contact "
    "the device manufacturer.";
const QString kNotOpen = "No MCI device open";

QByteArray U16(quint16 v) {
  QByteArray b(2, '\0');
  qToLittleEndian(v, b.data());
  return b;
}
QByteArray U32(quint32 v) {
  QByteArray b(4, '\0');
  qToLittleEndian(v, b.data());
  return b;
}

struct Chunk {
  QByteArray id;
  QByteArray body;
  qint64 declaredSize = -1;  // overrides the size field when >= 0
};

// A RIFF image; odd chunks get their pad byte as the format requires.
QByteArray Riff(const QList<Chunk>& chunks, const QByteArray& form = "WAVE") {
  QByteArray body = form;
  for (const Chunk& c : chunks) {
    body += c.id;
    body += U32(c.declaredSize >= 0 ? quint32(c.declaredSize) : quint32(c.body.size()));
    body += c.body;
    if (c.body.size() % 2) body += '\0';
  }
  return "RIFF" + U32(quint32(body.size())) + body;
}

QByteArray Fmt(quint16 tag, quint16 channels, quint32 rate, quint16 bits) {
  const quint16 block = quint16(channels * bits / 8);
  return U16(tag) + U16(channels) + U32(rate) + U32(rate * block) + U16(block) + U16(bits);
}

QByteArray FmtExtensible(quint16 subTag, quint16 channels, quint32 rate, quint16 bits) {
  const QByteArray tail("\x00\x00\x00\x00\x10\x00\x80\x00\x00\xAA\x00\x38\x9B\x71", 14);
  return Fmt(0xFFFE, channels, rate, bits) + U16(22) + U16(bits) + U32(channels == 2 ? 3 : 4) + U16(subTag) + tail;
}

// `frames` frames, each the given per-channel sample bytes.
QByteArray Repeat(const QByteArray& frame, int frames) { return frame.repeated(frames); }

QByteArray Pcm16(int frames, qint16 left, qint16 right) {
  return Repeat(U16(quint16(left)) + U16(quint16(right)), frames);
}

QByteArray SimpleWav(int frames, qint16 value = 1000) {
  return Riff({{"fmt ", Fmt(1, 2, 44100, 16)}, {"data", Pcm16(frames, value, value)}});
}

// A steady sine of `hertz` at a quarter of full scale, mono 16-bit at `rate`.
constexpr double kToneAmplitude = 8192;
double Tone(double hertz, double seconds) { return kToneAmplitude * std::sin(2 * M_PI * hertz * seconds); }
QByteArray ToneWav(quint32 rate, int frames, double hertz) {
  QByteArray samples;
  for (int i = 0; i < frames; ++i) samples += U16(quint16(qint16(std::lround(Tone(hertz, double(i) / rate)))));
  return Riff({{"fmt ", Fmt(1, 1, rate, 16)}, {"data", samples}});
}

// 8-bit mono at the lowest rate a cue may have: a byte a frame, a kilobyte a second.
QByteArray LowRateWav(int seconds) {
  return Riff({{"fmt ", Fmt(1, 1, 1000, 8)}, {"data", QByteArray(seconds * 1000, '\x90')}});
}

// The file with the size field of its chunk `id` replaced.
QByteArray ClaimingSize(QByteArray file, const char* id, quint32 size) {
  const qsizetype at = file.indexOf(id) + 4;
  for (int i = 0; i < 4; ++i) file[at + i] = char((size >> (8 * i)) & 0xFF);
  return file;
}

// Cue files as Windows programs write them, kept under tests/fixtures/wav: a 400 Hz tone at
// half of full scale.
QByteArray Fixture(const QString& name) {
  QFile f(QFINDTESTDATA("fixtures/wav/" + name));
  if (!f.open(QIODevice::ReadOnly)) qFatal("missing fixture %s", qPrintable(name));
  return f.readAll();
}

struct Thrown {
  bool thrown = false;
  QString message;
};
template <class F>
Thrown Catch(F&& f) {
  try {
    f();
  } catch (const MediaError& e) {
    return {true, e.Message};
  }
  return {};
}

}  // namespace

class TestMediaPlayer : public QObject {
  Q_OBJECT

  std::unique_ptr<QTemporaryDir> m_dir;
  QStringList m_log;
  struct sigaction m_sigint {
  }, m_sigterm{};
  QByteArray m_sessionBus;

  QString Write(const QString& name, const QByteArray& bytes) {
    const QString path = m_dir->filePath(name);
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size()) qFatal("cannot write fixture");
    return path;
  }

 private slots:
  void initTestCase() {
    if (qEnvironmentVariableIsEmpty("SDL_AUDIODRIVER")) qputenv("SDL_AUDIODRIVER", "dummy");
    // Before the first player: SDL is not loaded yet.
    sigaction(SIGINT, nullptr, &m_sigint);
    sigaction(SIGTERM, nullptr, &m_sigterm);
    if (qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
      qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + QFile::encodeName(QDir::tempPath()) + "/no-session-bus");
    m_sessionBus = qgetenv("DBUS_SESSION_BUS_ADDRESS");
  }

  void init() {
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_log.clear();
    TMediaPlayer::SetEventLog([this](const QString& line) { m_log << line; });
    TMediaPlayer::SetPathResolver(nullptr);
    AudioTestClock::Install();
  }

  void cleanup() {
    TMediaPlayer::SetEventLog(nullptr);
    TMediaPlayer::SetPathResolver(nullptr);
    AudioTestClock::Uninstall();
    m_dir.reset();
  }

  void opensPlayableWav_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<int>("frames");  // device frames
    QTest::addColumn<int>("left");    // a sample from the middle of the cue
    QTest::addColumn<int>("right");
    QTest::addColumn<int>("tolerance");

    QTest::newRow("8-bit mono") << Riff({{"fmt ", Fmt(1, 1, 44100, 8)}, {"data", Repeat("\xC0", 441)}}) << 441 << 16384
                                << 16384 << 0;
    QTest::newRow("16-bit stereo") << Riff({{"fmt ", Fmt(1, 2, 44100, 16)}, {"data", Pcm16(441, 1000, -2000)}}) << 441
                                   << 1000 << -2000 << 0;
    QTest::newRow("16-bit mono 22050 Hz")
        << Riff({{"fmt ", Fmt(1, 1, 22050, 16)}, {"data", Repeat(U16(8000), 2205)}}) << 4410 << 8000 << 8000 << 80;
    QTest::newRow("8-bit stereo 11025 Hz")
        << Riff({{"fmt ", Fmt(1, 2, 11025, 8)}, {"data", Repeat("\x40\xC0", 1102)}}) << 4408 << -16384 << 16384 << 200;
    QTest::newRow("odd chunk padding, LIST before data") << Riff({{"junk", "abc"},
                                                                  {"fmt ", Fmt(1, 2, 44100, 16)},
                                                                  {"LIST", QByteArray("INFOINAM\x05\0\0\0ding\0", 17)},
                                                                  {"data", Pcm16(300, 500, 600)}})
                                                         << 300 << 500 << 600 << 0;
    QTest::newRow("fmt with extension bytes")
        << Riff({{"fmt ", Fmt(1, 1, 44100, 16) + U16(0)}, {"data", Repeat(U16(1234), 100)}}) << 100 << 1234 << 1234
        << 0;
    QTest::newRow("data size beyond the file is clamped")
        << Riff({{"fmt ", Fmt(1, 2, 44100, 16)}, {"data", Pcm16(200, 7, 8), 1000000}}) << 200 << 7 << 8 << 0;
    QTest::newRow("trailing half frame is dropped")
        << Riff({{"fmt ", Fmt(1, 2, 44100, 16)}, {"data", Pcm16(50, 9, 9) + "\x01\x02"}}) << 50 << 9 << 9 << 0;
    QTest::newRow("24-bit mono") << Riff({{"fmt ", Fmt(1, 1, 44100, 24)},
                                          {"data", Repeat(QByteArray("\0\0\x40", 3), 100)}})
                                 << 100 << 16384 << 16384 << 1;
    QTest::newRow("float 32 stereo") << Riff({{"fmt ", Fmt(3, 2, 44100, 32)},
                                              {"data",
                                               Repeat(QByteArray("\0\0\0\x3F\0\0\0\xBF", 8), 100)}})  // 0.5, -0.5
                                     << 100 << 16384 << -16384 << 1;
    QTest::newRow("extensible PCM 16") << Riff({{"fmt ", FmtExtensible(1, 2, 44100, 16)},
                                                {"data", Pcm16(100, -300, 300)}})
                                       << 100 << -300 << 300 << 0;
    QTest::newRow("empty data chunk") << Riff({{"fmt ", Fmt(1, 2, 44100, 16)}, {"data", {}}}) << 0 << 0 << 0 << 0;
    // Less than one device frame once resampled.
    QTest::newRow("one frame at 384 kHz")
        << Riff({{"fmt ", Fmt(1, 2, 384000, 16)}, {"data", Pcm16(1, 5, 5)}}) << 0 << 0 << 0 << 0;
    QTest::newRow("one 32-bit frame at 96 kHz")
        << Riff({{"fmt ", Fmt(1, 2, 96000, 32)}, {"data", QByteArray(8, '\x11')}}) << 0 << 0 << 0 << 0;
  }

  void opensPlayableWav() {
    QFETCH(QByteArray, file);
    QFETCH(int, frames);
    QFETCH(int, left);
    QFETCH(int, right);
    QFETCH(int, tolerance);

    TMediaPlayer player("MediaPlayer1");
    player.FileName = Write("cue.wav", file);
    player.Open();
    QVERIFY(player.IsOpen());
    QVERIFY(!player.IsPlaying());
    QVERIFY2(qAbs(player.LengthFrames() - frames) <= 2, qPrintable(QString::number(player.LengthFrames())));
    QCOMPARE(player.PositionFrames(), 0);

    player.Play();
    const auto out = AudioTestClock::Advance(int(player.LengthFrames()) + 10);
    QVERIFY(!player.IsPlaying());
    if (frames > 0) {
      const std::size_t mid = std::size_t(player.LengthFrames() / 2) * 2;
      QVERIFY2(qAbs(out[mid] - left) <= tolerance, qPrintable(QString::number(out[mid])));
      QVERIFY2(qAbs(out[mid + 1] - right) <= tolerance, qPrintable(QString::number(out[mid + 1])));
    }
    // Silence once the cue is over.
    const std::size_t end = std::size_t(player.LengthFrames()) * 2;
    for (std::size_t i = end; i < out.size(); ++i) QCOMPARE(out[i], 0);
  }

  void openFails_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("kind");  // "file", "missing" or "dir"
    QTest::addColumn<QString>("message");

    QTest::newRow("missing file") << QByteArray() << "missing" << kMissingFile;
    QTest::newRow("directory") << QByteArray() << "dir" << kMissingFile;
    QTest::newRow("empty file") << QByteArray() << "file" << kNotPlayable;
    QTest::newRow("RIFF only") << QByteArray("RIFF") << "file" << kNotPlayable;
    QTest::newRow("not RIFF") << QByteArray("just some text, not a sound") << "file" << kNotPlayable;
    QTest::newRow("RIFF but AVI") << Riff({{"fmt ", Fmt(1, 2, 44100, 16)}, {"data", Pcm16(10, 1, 1)}}, "AVI ") << "file"
                                  << kNotPlayable;
    QTest::newRow("WAVE without data chunk") << Riff({{"fmt ", Fmt(1, 2, 44100, 16)}}) << "file" << kNotPlayable;
    QTest::newRow("WAVE without fmt chunk") << Riff({{"data", Pcm16(10, 1, 1)}}) << "file" << kNotPlayable;
    QTest::newRow("truncated fmt chunk") << Riff({{"fmt ", Fmt(1, 2, 44100, 16).left(10)}, {"data", Pcm16(10, 1, 1)}})
                                         << "file" << kNotPlayable;
    QTest::newRow("header cut inside fmt") << SimpleWav(10).left(30) << "file" << kNotPlayable;
    QTest::newRow("ADPCM format tag 2") << Riff({{"fmt ", Fmt(2, 1, 22050, 4)}, {"data", QByteArray(256, '\x11')}})
                                        << "file" << kNotPlayable;
    QTest::newRow("12-bit PCM") << Riff({{"fmt ", Fmt(1, 1, 44100, 12)}, {"data", QByteArray(64, '\0')}}) << "file"
                                << kNotPlayable;
    QTest::newRow("four channels") << Riff({{"fmt ", Fmt(1, 4, 44100, 16)}, {"data", QByteArray(64, '\0')}}) << "file"
                                   << kNotPlayable;
    QTest::newRow("zero sample rate") << Riff({{"fmt ", Fmt(1, 1, 0, 16)}, {"data", QByteArray(64, '\0')}}) << "file"
                                      << kNotPlayable;
    QTest::newRow("extensible with unknown subtype")
        << Riff({{"fmt ", FmtExtensible(2, 2, 44100, 16)}, {"data", Pcm16(10, 1, 1)}}) << "file" << kNotPlayable;
    QTest::newRow("one frame that does not fill its block") << Fixture("wav-zero-frames.wav") << "file" << kNotPlayable;
  }

  void openFails() {
    QFETCH(QByteArray, file);
    QFETCH(QString, kind);
    QFETCH(QString, message);

    QString path = m_dir->filePath("cue.wav");
    if (kind == "file") Write("cue.wav", file);
    if (kind == "dir") QVERIFY(QDir(m_dir->path()).mkdir("cue.wav"));

    TMediaPlayer player("MediaPlayer1");
    player.FileName = path;
    const Thrown t = Catch([&] { player.Open(); });
    QVERIFY(t.thrown);
    QCOMPARE(t.message, message);
    QVERIFY(!player.IsOpen());
    QCOMPARE(Catch([&] { player.Play(); }).message, kNotOpen);
  }

  void decodesWindowsCueFormats_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("frames");     // device frames, ADPCM padded to whole blocks
    QTest::addColumn<int>("tolerance");  // against the 16-bit PCM tone, per sample
    QTest::newRow("PCM 16-bit stereo 11025 Hz") << "pcm16-stereo.wav" << 880 << 0;
    QTest::newRow("float 32-bit") << "float32.wav" << 1102 << 8;
    QTest::newRow("A-law") << "alaw.wav" << 1102 << 700;
    QTest::newRow("mu-law") << "mulaw.wav" << 1102 << 600;
    QTest::newRow("MS ADPCM") << "msadpcm.wav" << 2756 << 800;
    QTest::newRow("IMA ADPCM") << "imaadpcm.wav" << 2784 << 1200;
  }

  // Every format the device plays on Windows sounds the same tone here.
  void decodesWindowsCueFormats() {
    QFETCH(QString, name);
    QFETCH(int, frames);
    QFETCH(int, tolerance);

    const kp::DecodedWav reference = kp::DecodeWav(Fixture("pcm16.wav"));
    QVERIFY2(reference.error.isEmpty(), qPrintable(reference.error));
    QCOMPARE(reference.pcm.size(), std::size_t(1102 * 2));

    TMediaPlayer player("MediaPlayer1");
    player.FileName = Write("cue.wav", Fixture(name));
    player.Open();
    QVERIFY2(qAbs(player.LengthFrames() - frames) <= 2, qPrintable(QString::number(player.LengthFrames())));
    player.Play();
    const auto out = AudioTestClock::Advance(int(player.LengthFrames()));
    QCOMPARE(out.size(), std::size_t(player.LengthFrames()) * 2);

    // Half of full scale; both channels of a mono cue alike.
    const auto peak = *std::max_element(out.begin(), out.end());
    QVERIFY2(peak > 15000 && peak < 18000, qPrintable(QString::number(peak)));
    if (name == "pcm16-stereo.wav") return;  // another rate: its own tone
    int worst = 0;
    for (std::size_t i = 0; i < reference.pcm.size(); i += 2) {
      QCOMPARE(out[i], out[i + 1]);
      worst = std::max(worst, qAbs(out[i] - reference.pcm[i]));
    }
    QVERIFY2(worst <= tolerance, qPrintable(QString::number(worst)));
  }

  void decodeWavReportsTheOpenTexts_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("error");
    QTest::addColumn<int>("samples");
    QTest::newRow("empty") << QByteArray() << kNotPlayable << 0;
    QTest::newRow("zero-frame fixture") << Fixture("wav-zero-frames.wav") << kNotPlayable << 0;
    QTest::newRow("empty data chunk") << Riff({{"fmt ", Fmt(1, 2, 44100, 16)}, {"data", {}}}) << QString() << 0;
    QTest::newRow("ten frames") << SimpleWav(10) << QString() << 20;
    // A few bytes claiming gigabytes play what they hold, without asking for the claim.
    QTest::newRow("data chunk claiming 4 GB") << ClaimingSize(SimpleWav(10), "data", 0xFFFFFFF0u) << QString() << 20;
    QTest::newRow("WAVE without its RIFF header") << SimpleWav(10).mid(8) << kNotPlayable << 0;
    QTest::newRow("fmt chunk claiming 3 GB")
        << ClaimingSize(SimpleWav(10).left(30), "fmt ", 0xC0000000u) << kNotPlayable << 0;
    // Frames of three bytes holding 126 channels of 24 bits: SDL would expand each byte of the
    // file to 168 before the player could refuse the channels.
    const QByteArray manyChannels = U16(1) + U16(126) + U32(44100) + U32(44100 * 3) + U16(3) + U16(24);
    QTest::newRow("126 channels in a 3-byte frame")
        << Riff({{"fmt ", manyChannels}, {"data", QByteArray(548, '\x11')}}) << kNotPlayable << 0;
    const QByteArray shortFrame = U16(1) + U16(2) + U32(44100) + U32(44100) + U16(1) + U16(24);
    QTest::newRow("PCM frame smaller than its samples")
        << Riff({{"fmt ", shortFrame}, {"data", QByteArray(600, '\x11')}}) << kNotPlayable << 0;
  }

  // The decoder the player uses, reachable on its own. Whatever a file's chunks claim, SDL is
  // never asked for more memory than the file holds: counted, so that this holds in a build
  // whose allocator would grant gigabytes as in one that refuses them.
  void decodeWavReportsTheOpenTexts() {
    QFETCH(QByteArray, file);
    QFETCH(QString, error);
    QFETCH(int, samples);
    kp::TakeLargestSdlAllocation();
    const kp::DecodedWav wav = kp::DecodeWav(file);
    QCOMPARE(wav.error, error);
    QCOMPARE(wav.pcm.size(), std::size_t(samples));
    const std::size_t largest = kp::TakeLargestSdlAllocation();
    QVERIFY2(largest <= std::size_t(file.size()) + 4096, qPrintable(QString::number(largest)));
  }

  // The count above is SDL's own: a file's samples pass through it.
  void sdlAllocationsAreCounted() {
    const QByteArray file = SimpleWav(10000);
    kp::TakeLargestSdlAllocation();
    QVERIFY(kp::DecodeWav(file).error.isEmpty());
    QVERIFY(kp::TakeLargestSdlAllocation() >= 10000 * 4);
  }

  void chunkClaimsBeyondTheFile_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("error");
    QTest::addColumn<int>("frames");
    const QByteArray fmt = Fmt(1, 2, 44100, 16);
    QTest::newRow("data chunk one byte beyond the end")
        << Riff({{"fmt ", fmt}, {"data", Pcm16(100, 5, 5), 401}}) << QString() << 100;
    QTest::newRow("data chunk claiming 2 GB")
        << Riff({{"fmt ", fmt}, {"data", Pcm16(100, 5, 5), 0x80000000}}) << QString() << 100;
    QTest::newRow("LIST chunk before fmt claiming 2 GB")
        << Riff({{"LIST", "INFO", 0x80000000}, {"fmt ", fmt}, {"data", Pcm16(100, 5, 5)}}) << kNotPlayable << 0;
    QTest::newRow("fmt chunk claiming 3 GB")
        << Riff({{"fmt ", fmt, 0xC0000000}, {"data", Pcm16(100, 5, 5)}}) << kNotPlayable << 0;
    QTest::newRow("RIFF size claiming 4 GB") << ClaimingSize(SimpleWav(100), "RIFF", 0xFFFFFFF0u) << QString() << 100;
  }

  // A chunk claiming more than the file holds ends at the file's end: a cut data chunk plays what
  // it holds, a claim that swallows the chunks after it leaves a file that cannot be played. Either
  // way SDL is asked for no more than the file.
  void chunkClaimsBeyondTheFile() {
    QFETCH(QByteArray, file);
    QFETCH(QString, error);
    QFETCH(int, frames);
    kp::TakeLargestSdlAllocation();
    TMediaPlayer player("MediaPlayer1");
    player.FileName = Write("cue.wav", file);
    const Thrown t = Catch([&] { player.Open(); });
    QCOMPARE(t.message, error);
    QCOMPARE(player.LengthFrames(), frames);
    const std::size_t largest = kp::TakeLargestSdlAllocation();
    QVERIFY2(largest <= std::size_t(file.size()) + 4096, qPrintable(QString::number(largest)));
  }

  void cueOfAMinuteAtMost_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("error");
    QTest::addColumn<int>("frames");
    QTest::newRow("a minute") << LowRateWav(60) << QString() << 60 * 44100;
    QTest::newRow("a second more") << LowRateWav(61) << kNotPlayable << 0;
    QTest::newRow("ten minutes at a low rate") << LowRateWav(600) << kNotPlayable << 0;
    QTest::newRow("61 seconds at 22050 Hz")
        << Riff({{"fmt ", Fmt(1, 1, 22050, 16)}, {"data", QByteArray(61 * 22050 * 2, '\x01')}}) << kNotPlayable << 0;
  }

  // Cues sound for seconds: a file that would sound longer than a minute cannot be played, as a
  // damaged one cannot, and is refused before SDL decodes its samples.
  void cueOfAMinuteAtMost() {
    QFETCH(QByteArray, file);
    QFETCH(QString, error);
    QFETCH(int, frames);
    kp::TakeLargestSdlAllocation();
    TMediaPlayer player("MediaPlayer2");
    player.FileName = Write("ding.wav", file);
    QCOMPARE(Catch([&] { player.Open(); }).message, error);
    QCOMPARE(player.LengthFrames(), frames);
    QCOMPARE(player.IsOpen(), error.isEmpty());
    if (!error.isEmpty()) QVERIFY(kp::TakeLargestSdlAllocation() < 4096);
    QCOMPARE(AudioTestClock::ConvertedFrames(), 0);  // nothing converted before it is played
  }

  // A cue is converted for the device as it plays, a piece at a time: the first sound waits for
  // no conversion, and a file that stays as it was is not converted again. Every Open looks at
  // the file, so that a cue that went missing fails at every activation.
  void convertedOnceWhileTheFileIsUnchanged() {
    const int frames = 2205;  // 0.1 s at 22050 Hz: 4410 device frames
    const QString path =
        Write("notify.wav", Riff({{"fmt ", Fmt(1, 1, 22050, 16)}, {"data", Repeat(U16(3000), frames)}}));
    TMediaPlayer player("MediaPlayer1");
    player.FileName = path;
    player.Open();
    QCOMPARE(player.LengthFrames(), 4410);
    player.Play();
    QCOMPARE(AudioTestClock::ConvertedFrames(), 0);
    AudioTestClock::Advance(100);
    QVERIFY2(AudioTestClock::ConvertedFrames() >= 100 && AudioTestClock::ConvertedFrames() <= 1024,
             qPrintable(QString::number(AudioTestClock::ConvertedFrames())));
    AudioTestClock::Advance(5000);
    QCOMPARE(AudioTestClock::ConvertedFrames(), 4410);

    // Opened again, by this player and another screen's, it plays what was converted.
    player.Close();
    player.Open();
    TMediaPlayer other("MediaPlayer1");
    other.FileName = path;
    other.Open();
    player.Play();
    other.Play();
    const auto both = AudioTestClock::Advance(5000);
    QCOMPARE(both[2000 * 2], 6000);
    QCOMPARE(AudioTestClock::ConvertedFrames(), 4410);

    // Another file of the same size in its place, its time put back: it is read anew.
    struct stat before {};
    QCOMPARE(::stat(QFile::encodeName(path).constData(), &before), 0);
    Write("notify.wav", Riff({{"fmt ", Fmt(1, 1, 22050, 16)}, {"data", Repeat(U16(1500), frames)}}));
    const timespec times[2] = {before.st_atim, before.st_mtim};
    QCOMPARE(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0), 0);
    player.Open();
    player.Play();
    QCOMPARE(AudioTestClock::Advance(5000)[2000 * 2], 1500);
    QCOMPARE(AudioTestClock::ConvertedFrames(), 2 * 4410);

    QVERIFY(QFile::remove(path));
    for (int activation = 0; activation < 2; ++activation) {
      QCOMPARE(Catch([&] { player.Open(); }).message, kMissingFile);
      QVERIFY(!player.IsOpen());
    }
  }

  void keepsPitchAndLevel_data() {
    QTest::addColumn<int>("rate");
    for (int rate : {8000, 11025, 16000, 22050, 32000, 44100, 48000, 96000})
      QTest::newRow(qPrintable(QString::number(rate))) << rate;
  }

  // A tone converted to the device's rate is the same tone, however the device's pieces fall:
  // no drift, no step where one piece meets the next.
  void keepsPitchAndLevel() {
    QFETCH(int, rate);
    const double hertz = 440;
    TMediaPlayer player("MediaPlayer1");
    player.FileName = Write("tone.wav", ToneWav(quint32(rate), rate / 2, hertz));  // half a second
    player.Open();
    const int frames = int(qint64(rate / 2) * 44100 / rate);
    QCOMPARE(player.LengthFrames(), frames);
    player.Play();
    std::vector<qint16> out;
    for (int step : {37, 1000, 1023, 4096, 517})  // pieces that fall anywhere
      for (int i = 0; i < 3; ++i) {
        const auto piece = AudioTestClock::Advance(step);
        out.insert(out.end(), piece.begin(), piece.end());
      }
    const auto rest = AudioTestClock::Advance(44100);
    out.insert(out.end(), rest.begin(), rest.end());
    // The ends fade in and out over the filter's reach; between them, the tone itself.
    double worst = 0;
    for (int i = 441; i < frames - 441; ++i) {
      const double expected = Tone(hertz, double(i) / 44100);
      worst = std::max(
          {worst, std::abs(out[std::size_t(i) * 2] - expected), std::abs(out[std::size_t(i) * 2 + 1] - expected)});
    }
    qInfo("largest difference from the tone: %.1f", worst);
    QVERIFY2(worst <= kToneAmplitude * 0.002, qPrintable(QString::number(worst)));
  }

  void failedReopenLeavesPlayerClosed() {
    TMediaPlayer player("MediaPlayer1");
    player.FileName = Write("good.wav", SimpleWav(1000));
    player.Open();
    player.Play();
    AudioTestClock::Advance(100);

    player.FileName = m_dir->filePath("absent.wav");
    QCOMPARE(Catch([&] { player.Open(); }).message, kMissingFile);
    QVERIFY(!player.IsOpen());
    QVERIFY(!player.IsPlaying());
    const auto out = AudioTestClock::Advance(100);
    QVERIFY(std::all_of(out.begin(), out.end(), [](qint16 s) { return s == 0; }));
  }

  void reopenReplacesTheCue() {
    TMediaPlayer player("MediaPlayer1");
    player.FileName = Write("a.wav", SimpleWav(1000));
    player.Open();
    player.Play();
    AudioTestClock::Advance(100);
    player.FileName = Write("b.wav", SimpleWav(300));
    player.Open();
    QVERIFY(player.IsOpen());
    QVERIFY(!player.IsPlaying());
    QCOMPARE(player.LengthFrames(), 300);
    QCOMPARE(player.PositionFrames(), 0);
  }

  void noAudioDevice() {
    AudioTestClock::SetDeviceAvailable(false);
    TMediaPlayer player("MediaPlayer1");
    player.FileName = Write("cue.wav", SimpleWav(100));
    const Thrown t = Catch([&] { player.Open(); });
    QVERIFY(t.thrown);
    QCOMPARE(t.message, kNoDevice);
    QVERIFY(!player.IsOpen());

    AudioTestClock::SetDeviceAvailable(true);
    player.Open();
    QVERIFY(player.IsOpen());
  }

  void playWhenClosed() {
    TMediaPlayer player("MediaPlayer1");
    const Thrown never = Catch([&] { player.Play(); });
    QVERIFY(never.thrown);
    QCOMPARE(never.message, kNotOpen);

    player.FileName = Write("cue.wav", SimpleWav(100));
    player.Open();
    player.Close();
    QCOMPARE(Catch([&] { player.Play(); }).message, kNotOpen);
  }

  void playWhileSoundingDoesNotRestart() {
    TMediaPlayer player("MediaPlayer1");
    player.FileName = Write("cue.wav", SimpleWav(1000));
    player.Open();
    player.Play();
    QVERIFY(player.IsPlaying());
    AudioTestClock::Advance(300);
    QCOMPARE(player.PositionFrames(), 300);

    player.Play();
    QVERIFY(player.IsPlaying());
    QCOMPARE(player.PositionFrames(), 300);
    AudioTestClock::Advance(300);
    QCOMPARE(player.PositionFrames(), 600);

    // Still ends when the first Play would have ended.
    AudioTestClock::Advance(400);
    QVERIFY(!player.IsPlaying());
    QCOMPARE(player.PositionFrames(), 1000);
  }

  void playAfterEndRewinds() {
    TMediaPlayer player("MediaPlayer1");
    player.FileName = Write("cue.wav", SimpleWav(500, 4000));
    player.Open();
    player.Play();
    auto out = AudioTestClock::Advance(600);
    QVERIFY(!player.IsPlaying());
    QCOMPARE(player.PositionFrames(), 500);
    QCOMPARE(out[499 * 2], 4000);
    QCOMPARE(out[500 * 2], 0);

    player.Play();
    QVERIFY(player.IsPlaying());
    QCOMPARE(player.PositionFrames(), 0);
    out = AudioTestClock::Advance(100);
    QCOMPARE(player.PositionFrames(), 100);
    QCOMPARE(out[0], 4000);
  }

  void closeStopsAndSecondCloseDoesNothing() {
    TMediaPlayer player("MediaPlayer2");
    player.FileName = Write("cue.wav", SimpleWav(1000, 3000));
    player.Open();
    player.Play();
    AudioTestClock::Advance(200);
    player.Close();
    QVERIFY(!player.IsOpen());
    QVERIFY(!player.IsPlaying());
    const auto out = AudioTestClock::Advance(200);
    QVERIFY(std::all_of(out.begin(), out.end(), [](qint16 s) { return s == 0; }));

    m_log.clear();
    player.Close();
    QVERIFY(!player.IsOpen());
    QVERIFY(m_log.isEmpty());

    // Reopening starts the cue over.
    player.Open();
    player.Play();
    AudioTestClock::Advance(10);
    QCOMPARE(player.PositionFrames(), 10);
  }

  void playersSoundTogether_data() {
    QTest::addColumn<int>("a");
    QTest::addColumn<int>("b");
    QTest::addColumn<int>("mixed");
    QTest::newRow("sum") << 1000 << -3000 << -2000;
    QTest::newRow("clamped high") << 20000 << 20000 << 32767;
    QTest::newRow("clamped low") << -20000 << -20000 << -32768;
  }

  void playersSoundTogether() {
    QFETCH(int, a);
    QFETCH(int, b);
    QFETCH(int, mixed);
    TMediaPlayer first("MediaPlayer1"), second("MediaPlayer2");
    first.FileName = Write("a.wav", SimpleWav(200, qint16(a)));
    second.FileName = Write("b.wav", SimpleWav(400, qint16(b)));
    first.Open();
    second.Open();
    first.Play();
    second.Play();
    const auto out = AudioTestClock::Advance(300);
    QCOMPARE(out[0], mixed);
    QCOMPARE(out[199 * 2 + 1], mixed);
    QCOMPARE(out[200 * 2], b);  // the shorter cue has ended, the other goes on
    QVERIFY(!first.IsPlaying());
    QVERIFY(second.IsPlaying());
  }

  void destroyedWhileSounding() {
    auto player = std::make_unique<TMediaPlayer>("MediaPlayer1");
    player->FileName = Write("cue.wav", SimpleWav(1000));
    player->Open();
    player->Play();
    AudioTestClock::Advance(10);
    player.reset();
    const auto out = AudioTestClock::Advance(100);
    QVERIFY(std::all_of(out.begin(), out.end(), [](qint16 s) { return s == 0; }));
  }

  void eventLog() {
    Write("ding.wav", SimpleWav(100));
    TMediaPlayer::SetPathResolver([this](const QString& name) { return m_dir->filePath(QFileInfo(name).fileName()); });
    TMediaPlayer player("MediaPlayer2");
    player.FileName = "sound/ding.wav";
    player.Close();  // not open: no line
    player.Open();
    player.Play();
    player.Play();
    player.Close();
    player.Close();
    QCOMPARE(m_log, QStringList({"MediaPlayer2 Open sound/ding.wav", "MediaPlayer2 Play", "MediaPlayer2 Play",
                                 "MediaPlayer2 Close"}));
  }

  void pathResolverIsApplied() {
    const QString real = Write("DING.WAV", SimpleWav(100));
    QString asked;
    TMediaPlayer::SetPathResolver([&](const QString& name) {
      asked = name;
      return real;
    });
    TMediaPlayer player("MediaPlayer1");
    player.FileName = "sound/ding.wav";
    player.Open();
    QCOMPARE(asked, "sound/ding.wav");
    QVERIFY(player.IsOpen());
  }

  // The shared device runs only while a cue sounds: open players that are silent leave it
  // paused, Play resumes it, and it is paused again once the last cue has played to its end or
  // been stopped, so that an idle tutorial costs no mixing.
  void deviceRunsOnlyWhileACueSounds() {
    TMediaPlayer first("MediaPlayer1"), second("MediaPlayer2");
    first.FileName = Write("a.wav", SimpleWav(1000));
    second.FileName = Write("b.wav", SimpleWav(2000));
    first.Open();
    second.Open();
    QVERIFY(AudioTestClock::DevicePaused());
    QCOMPARE(AudioTestClock::DeviceResumes(), 0);
    first.Play();
    second.Play();
    first.Play();  // still sounding
    QVERIFY(!AudioTestClock::DevicePaused());
    QCOMPARE(AudioTestClock::DeviceResumes(), 1);
    AudioTestClock::Advance(1500);
    QVERIFY(!AudioTestClock::DevicePaused());  // the second cue sounds on
    AudioTestClock::Advance(600);
    QVERIFY(AudioTestClock::DevicePaused());
    QCOMPARE(AudioTestClock::DevicePauses(), 1);
    AudioTestClock::Advance(600);  // nothing to mix: no pause again
    QCOMPARE(AudioTestClock::DevicePauses(), 1);

    first.Play();
    QVERIFY(!AudioTestClock::DevicePaused());
    first.Close();
    QVERIFY(AudioTestClock::DevicePaused());
    second.Play();
    QVERIFY(!AudioTestClock::DevicePaused());
    QCOMPARE(AudioTestClock::DeviceResumes(), 3);
    QCOMPARE(AudioTestClock::DevicePauses(), 2);
  }

  // The same on the real device, as SDL reports it: paused when the cue has played out.
  void realDeviceIsPausedWhenSilent() {
    AudioTestClock::Uninstall();
    TMediaPlayer player("MediaPlayer1");
    player.FileName = Write("a.wav", SimpleWav(2205));  // 50 ms
    player.Open();
    QVERIFY(AudioTestClock::DevicePaused());
    player.Play();
    QVERIFY(!AudioTestClock::DevicePaused());
    // The device plays in real time; a busy machine may take a while to let its thread run.
    QTRY_VERIFY_WITH_TIMEOUT(!player.IsPlaying() && AudioTestClock::DevicePaused(), 60000);
    player.Play();
    QVERIFY(!AudioTestClock::DevicePaused());
    player.Close();
    QVERIFY(AudioTestClock::DevicePaused());
  }

  // The real SDL device (the dummy driver in tests) consumes audio in real time.
  void realDevicePlaysToTheEnd() {
    AudioTestClock::Uninstall();
    TMediaPlayer first("MediaPlayer1"), second("MediaPlayer2");
    first.FileName = Write("a.wav", SimpleWav(2205));  // 50 ms
    second.FileName = Write("b.wav", SimpleWav(4410));
    first.Open();
    second.Open();
    first.Play();
    second.Play();
    // The device plays in real time; a busy machine may take a while to let its thread run.
    QTRY_VERIFY_WITH_TIMEOUT(!first.IsPlaying() && !second.IsPlaying(), kPatience);
    QCOMPARE(first.PositionFrames(), 2205);
    QCOMPARE(second.PositionFrames(), 4410);

    first.Play();
    QVERIFY(first.PositionFrames() < 2205);
    QTRY_VERIFY_WITH_TIMEOUT(!first.IsPlaying(), kPatience);
    second.Play();
    second.Close();
    QVERIFY(!second.IsPlaying());
  }

  // A session bus that the program is given stays as it is, for SDL and for the programs the
  // tutorial starts (tests/desktop/no_session_bus.sh: where there is none, none is launched).
  void givenSessionBusIsLeftAlone() {
    AudioTestClock::Uninstall();
    TMediaPlayer player("MediaPlayer1");
    player.FileName = Write("a.wav", SimpleWav(100));
    player.Open();
    QCOMPARE(qgetenv("DBUS_SESSION_BUS_ADDRESS"), m_sessionBus);
  }

  // The program's own handling of SIGINT and SIGTERM stays in place once SDL has started.
  void sdlLeavesSignalHandlersAlone() {
    AudioTestClock::Uninstall();
    TMediaPlayer player("MediaPlayer1");
    player.FileName = Write("a.wav", SimpleWav(100));
    player.Open();
    player.Play();
    struct sigaction sigint {
    }, sigterm{};
    sigaction(SIGINT, nullptr, &sigint);
    sigaction(SIGTERM, nullptr, &sigterm);
    QCOMPARE(reinterpret_cast<void*>(sigint.sa_handler), reinterpret_cast<void*>(m_sigint.sa_handler));
    QCOMPARE(reinterpret_cast<void*>(sigterm.sa_handler), reinterpret_cast<void*>(m_sigterm.sa_handler));
  }
};

QTEST_GUILESS_MAIN(TestMediaPlayer)
#include "tst_media_player.moc"
