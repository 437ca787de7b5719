#pragma once

// Invisible WAV player in the manner of the VCL TMediaPlayer, played through
// one process-wide SDL audio device that mixes every sounding player.

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "vcl_error.h"

namespace kp {

// Raised by media operations; the application's dispatcher shows Message in an error box.
struct MediaError : EVclError {
  using EVclError::EVclError;
};

// A RIFF/WAVE image decoded for the shared device: interleaved 16-bit stereo at
// AudioTestClock::SampleRate() frames per second, converted a piece at a time as a player
// converts it while it plays. On failure `pcm` is empty and `error` holds the text Open raises
// (a file that would sound longer than a minute is refused like a damaged one); a file without
// a single frame decodes to no samples and no error.
struct DecodedWav {
  std::vector<std::int16_t> pcm;
  QString error;
};
DecodedWav DecodeWav(const QByteArray& file);

class TMediaPlayer {
 public:
  explicit TMediaPlayer(QString name);  // name like "MediaPlayer2", used in the event log
  ~TMediaPlayer();                      // closes (stops the sound; not logged)
  TMediaPlayer(const TMediaPlayer&) = delete;
  TMediaPlayer& operator=(const TMediaPlayer&) = delete;

  QString FileName;  // set before Open; passed through the path resolver

  // Opens and checks the file at every call. Throws MediaError when the file is missing, not a
  // playable WAV or no audio device can be opened; the player is then closed. A file opened
  // before and unchanged since plays what was converted of it then; the device's samples are
  // converted as they are first played, so that Play never waits for a conversion.
  // Opening an open player closes it first.
  void Open();
  // Throws MediaError{"No MCI device open"} when closed. Starts from the current
  // position (from the start once the cue has played to its end) and returns at
  // once; does nothing while the cue is still sounding.
  void Play();
  // Stops the sound; does nothing when closed.
  void Close();

  bool IsOpen() const;
  bool IsPlaying() const;
  // Playback position and cue length in device frames (AudioTestClock::SampleRate() per second).
  std::int64_t PositionFrames() const;
  std::int64_t LengthFrames() const;
  const QString& Name() const { return m_name; }

  // Maps FileName to a file on disk; identity by default, nullptr restores it.
  static void SetPathResolver(std::function<QString(const QString&)> resolver);
  // Receives "<Name> Open <FileName>", "<Name> Play", "<Name> Close"; nullptr disables it.
  static void SetEventLog(std::function<void(const QString&)> log);

  struct Voice;

 private:
  void Stop();

  QString m_name;
  std::unique_ptr<Voice> m_voice;  // non-null while open
};

// The largest single block SDL has been asked to allocate since the last call, in bytes: what a
// sound file's headers made SDL's decoder ask for. Zero where SDL's allocator could not be
// watched (SDL was in use before it was loaded here).
std::size_t TakeLargestSdlAllocation();

// Test seam: replaces the SDL device by a silent fake whose playback position
// moves only when Advance() is called, so tests need no real time.
class AudioTestClock {
 public:
  static void Install();    // closes the SDL device if it is open
  static void Uninstall();  // back to the SDL device, opened again on demand
  static bool IsInstalled();
  // Under the fake: whether opening the device succeeds (true after Install).
  static void SetDeviceAvailable(bool available);
  // Mixes `frames` device frames of every sounding player and returns the
  // interleaved stereo output.
  static std::vector<std::int16_t> Advance(int frames);
  static int SampleRate();  // of the shared device; the device is always 16-bit stereo
  // Device frames converted from cue files since Install, under either device: each file's are
  // converted once, as they are first played, and kept while the file is unchanged.
  static std::int64_t ConvertedFrames();
  // The shared device, under either device, runs only while a cue sounds: it is paused when the
  // last one ends or stops, and resumed by Play. Whether it is paused now (as SDL reports it for
  // the real device), and how often it was resumed and paused since Install.
  static bool DevicePaused();
  static std::int64_t DeviceResumes();
  static std::int64_t DevicePauses();
};

}  // namespace kp
