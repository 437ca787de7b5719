#pragma once
// One row of the table: the tutorial's side and its peers, each run in turn, repetition by
// repetition, so that a drift of the machine's speed touches both sides alike.
#include <functional>
#include <optional>
#include <string>
#include <vector>

struct Side {
  std::string name;
  // One repetition's figure (seconds, or KiB for memory); nullopt when it failed.
  std::function<std::optional<double>()> measure;
  std::vector<double> samples;
};

struct Row {
  std::string what;    // "article load", ...
  std::string size;    // "1 MB", "" ...
  std::string target;  // as the issue states it
  bool higherIsBetter = false;  // throughput: the ratio is peer time / tutorial time
  bool memory = false;          // samples in KiB, not seconds
  std::vector<Side> sides;      // the tutorial's first, then its peers
};

// Runs every side of the row `runs` times after one warm-up round, interleaved; false when a
// run failed (the row is then printed with what it has, and marked).
bool RunRow(Row& row, int runs);

// The table's header and one line per peer of the row.
void PrintHeader();
void PrintRow(const Row& row);

double Median(std::vector<double> v);
