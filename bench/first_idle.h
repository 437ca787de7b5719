#pragma once
// Tells the bench the moment the program is shown and idle, then leaves at once: what happens
// at exit is not start-up.
#include <cstdio>
#include <cstdlib>
#include <unistd.h>

inline void ReportIdle() {
  const char line[] = "idle\n";
  (void)!write(STDOUT_FILENO, line, sizeof line - 1);
  std::_Exit(0);
}
