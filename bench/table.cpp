#include "table.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

double Median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  const std::size_t n = v.size();
  return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

bool RunRow(Row& row, int runs) {
  bool ok = true;
  for (int i = -row.warmUps; i < runs; ++i) {
    for (Side& side : row.sides) {
      const std::optional<double> value = side.measure();
      if (!value) {
        ok = false;
        continue;
      }
      if (i >= 0) side.samples.push_back(*value);
    }
  }
  return ok;
}

namespace {
std::string Figure(double value, Unit unit) {
  char text[64];
  if (unit == Unit::KiB)
    std::snprintf(text, sizeof text, "%.1f MiB", value / 1024);
  else if (unit == Unit::CoreShare)
    std::snprintf(text, sizeof text, "%.2f %% of one core", value * 100);
  else if (unit == Unit::Instructions)
    std::snprintf(text, sizeof text, "%.1f M instructions", value / 1e6);
  else if (value < 0.01)
    std::snprintf(text, sizeof text, "%.2f ms", value * 1000);
  else if (value < 1)
    std::snprintf(text, sizeof text, "%.1f ms", value * 1000);
  else
    std::snprintf(text, sizeof text, "%.2f s", value);
  return text;
}

// (max - min) / median of one side, in per cent.
std::string Spread(const std::vector<double>& v) {
  if (v.empty() || Median(v) == 0) return "-";
  const auto [lo, hi] = std::minmax_element(v.begin(), v.end());
  char text[32];
  std::snprintf(text, sizeof text, "±%.0f%%", 50 * (*hi - *lo) / Median(v));
  return text;
}
}  // namespace

void PrintHeader() {
  std::printf("| row | size | Kelmora | spread | peer | peer's | spread | ratio (min–max) | target |\n");
  std::printf("|---|---|---|---|---|---|---|---|---|\n");
}

void PrintRow(const Row& row) {
  const Side& own = row.sides.front();
  for (std::size_t p = 1; p < row.sides.size(); ++p) {
    const Side& peer = row.sides[p];
    std::vector<double> ratios;
    // A peer that used nothing (an idle program) has no ratio.
    for (std::size_t i = 0; i < std::min(own.samples.size(), peer.samples.size()); ++i)
      if (const double r = row.higherIsBetter ? peer.samples[i] / own.samples[i] : own.samples[i] / peer.samples[i];
          std::isfinite(r))
        ratios.push_back(r);
    std::string ratio = "-";
    if (!ratios.empty()) {
      const auto [lo, hi] = std::minmax_element(ratios.begin(), ratios.end());
      char text[64];
      std::snprintf(text, sizeof text, "%.2fx (%.2f–%.2f)%s", Median(ratios), *lo, *hi,
                    row.higherIsBetter ? " throughput" : "");
      ratio = text;
    }
    std::printf("| %s | %s | %s | %s | %s | %s | %s | %s | %s |\n", p == 1 ? row.what.c_str() : "", row.size.c_str(),
                p == 1 ? Figure(Median(own.samples), row.unit).c_str() : "", p == 1 ? Spread(own.samples).c_str() : "",
                peer.name.c_str(), Figure(Median(peer.samples), row.unit).c_str(), Spread(peer.samples).c_str(),
                ratio.c_str(), p == 1 ? row.target.c_str() : "");
  }
  std::fflush(stdout);
}
