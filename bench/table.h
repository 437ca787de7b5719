#pragma once
// One row of the table: the tutorial's side and its peers, each run in turn, repetition by
// repetition, so that a drift of the machine's speed touches both sides alike.
#include <functional>
#include <optional>
#include <string>
#include <vector>

struct Side {
  std::string name;
  // One repetition's figure in the row's unit; nullopt when it failed.
  std::function<std::optional<double>()> measure;
  std::vector<double> samples;
};

enum class Unit { Seconds, KiB, Instructions, CoreShare };  // CoreShare: 1 is one core busy

struct Row {
  std::string what;             // "article load", ...
  std::string size;             // "1 MB", "" ...
  std::string target;           // as the issue states it
  bool higherIsBetter = false;  // throughput: the ratio is peer time / tutorial time
  Unit unit = Unit::Seconds;
  int warmUps = 1;          // rounds run first and not counted
  std::vector<Side> sides;  // the tutorial's first, then its peers
};

// Runs every side of the row `runs` times after its warm-up rounds, interleaved; false when a
// run failed (the row is then printed with what it has, and marked).
bool RunRow(Row& row, int runs);

// The table's header and one line per peer of the row.
void PrintHeader();
void PrintRow(const Row& row);

double Median(std::vector<double> v);
