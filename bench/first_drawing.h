#pragma once
// A program timed from outside, as a pupil starts it: from its start until the X server sees the
// first drawing into its window of the given title, then the program is ended.
#include "child_processes.h"

#include <optional>
#include <string>
#include <vector>

struct DrawingRun {
  bool ok = false;
  double seconds = 0;     // from the start to the first drawing seen
  double cpuSeconds = 0;  // the program's user + system time to its end, right after that drawing
};

// Needs an X server with the DAMAGE extension on DISPLAY; not ok after `timeoutSeconds` without
// such a drawing, or when the program ends first.
DrawingRun TimeToFirstDrawing(const std::vector<std::string>& argv, const ProcessOptions& options,
                              const std::string& title, double timeoutSeconds = 30);

// The program's processor use while it sits on the window it first drew: its user + system time,
// all threads, over `spanSeconds` that begin `settleSeconds` after that drawing, as a share of
// one core; nullopt where it could not be seen.
std::optional<double> IdleShare(const std::vector<std::string>& argv, const ProcessOptions& options,
                                const std::string& title, double settleSeconds, double spanSeconds);

// Whether this machine's bench can time that: built with DAMAGE, and an X server that has it.
bool CanSeeDrawing();
