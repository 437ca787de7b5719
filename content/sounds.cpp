#include "content_names.h"
#include "content_writers.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace kc {
namespace {

constexpr double kTwoPi = 2 * M_PI;

struct Partial {
  double frequency;
  double amplitude;
  double decayPerSecond;
};

// Sum of decaying sines starting at `start` seconds.
void AddTone(std::vector<double>& samples, double start, std::initializer_list<Partial> partials) {
  const std::size_t first = std::size_t(start * kWaveRate);
  for (std::size_t i = first; i < samples.size(); ++i) {
    const double t = double(i - first) / kWaveRate;
    const double attack = std::min(1.0, t / 0.003);
    double v = 0;
    for (const Partial& p : partials)
      v += p.amplitude * std::exp(-p.decayPerSecond * t) * std::sin(kTwoPi * p.frequency * t);
    samples[i] += attack * v;
  }
}

std::vector<double> Chime() {
  std::vector<double> s(std::size_t(0.45 * kWaveRate));
  AddTone(s, 0.0, {{784, 0.55, 9}, {1568, 0.15, 14}});
  AddTone(s, 0.16, {{1047, 0.55, 7}, {2094, 0.15, 12}});
  return s;
}

// Struck bell: the inharmonic partials of a real bell fade faster the higher they are.
std::vector<double> Bell() {
  std::vector<double> s(std::size_t(0.6 * kWaveRate));
  AddTone(s, 0.0, {{1200, 0.5, 6}, {2400, 0.22, 9}, {3312, 0.16, 14}, {6480, 0.07, 25}});
  return s;
}

// A switch click: a few milliseconds of noise over a damped tick, then quiet.
std::vector<double> Click() {
  std::vector<double> s(std::size_t(0.2 * kWaveRate));
  std::uint32_t noise = 12345;  // fixed seed: the same click every build
  for (std::size_t i = 0; i < s.size(); ++i) {
    const double t = double(i) / kWaveRate;
    noise = noise * 1664525u + 1013904223u;
    const double white = double(noise >> 8) / double(1u << 24) * 2 - 1;
    s[i] = 0.7 * std::exp(-t / 0.0025) * white + 0.5 * std::exp(-t / 0.008) * std::sin(kTwoPi * 1800 * t);
  }
  return s;
}

std::vector<double> Beep() {
  std::vector<double> s(std::size_t(0.25 * kWaveRate));
  AddTone(s, 0.0, {{880, 0.5, 4}});
  return s;
}

void Put16(QByteArray& out, std::uint16_t v) {
  out.append(char(v & 0xff));
  out.append(char(v >> 8));
}

void Put32(QByteArray& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out.append(char((v >> (8 * i)) & 0xff));
}

}  // namespace

QByteArray MakeWave(QStringView path) {
  const QString stem = detail::StemOf(path).toLower();
  std::vector<double> s = stem.contains(u"notify") ? Chime()
                          : stem.contains(u"ding") ? Bell()
                          : stem.contains(u"rec")  ? Click()
                                                   : Beep();
  // The tail fades to silence so the sound never stops on a click.
  const std::size_t fade = std::min(s.size(), std::size_t(0.03 * kWaveRate));
  for (std::size_t i = 0; i < fade; ++i) s[s.size() - 1 - i] *= double(i) / fade;

  const std::uint32_t dataBytes = std::uint32_t(s.size() * 2);
  QByteArray out;
  out.reserve(44 + qsizetype(dataBytes));
  out.append("RIFF");
  Put32(out, 36 + dataBytes);
  out.append("WAVE");
  out.append("fmt ");
  Put32(out, 16);
  Put16(out, 1);  // PCM
  Put16(out, 1);  // mono
  Put32(out, kWaveRate);
  Put32(out, kWaveRate * 2);
  Put16(out, 2);
  Put16(out, 16);
  out.append("data");
  Put32(out, dataBytes);
  for (double v : s) Put16(out, std::uint16_t(std::int16_t(std::lround(std::clamp(v, -1.0, 1.0) * 32767))));
  return out;
}

}  // namespace kc
