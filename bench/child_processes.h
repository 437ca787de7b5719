#pragma once
// Other programs started and timed by the bench: argv only, never a shell.
#include <string>
#include <vector>

#include <sys/resource.h>
#include <sys/types.h>

struct ProcessRun {
  bool ok = false;        // started, said what was awaited, ended with status 0
  double seconds = 0;     // from the start to the awaited line, or to the exit
  double cpuSeconds = 0;  // the child's user + system time, to its exit
  long peakKiB = 0;       // the child's peak resident size
  std::string firstLine;  // the first line it wrote, without the newline
};

struct ProcessOptions {
  std::string workdir;                   // empty: the bench's own
  std::vector<std::string> env;          // NAME=value, replacing the bench's own values of NAME
  bool untilFirstLine = false;           // stop the clock at the first line of the standard output
  std::string stdoutFile = "/dev/null";  // where the output goes when it is not awaited
};

ProcessRun RunProcess(const std::vector<std::string>& argv, const ProcessOptions& options);

// Starts the program with the options' folder, environment and output, its standard output
// into stdoutFd when that is not -1; the child's pid, or -1.
pid_t SpawnChild(const std::vector<std::string>& argv, const ProcessOptions& options, int stdoutFd = -1);
// A child's user + system time.
double CpuSeconds(const rusage& usage);

// A program left running in the background (the X server, the window manager); extraFd, when
// not -1, is handed to it as descriptor 3.
pid_t StartBackground(const std::vector<std::string>& argv, int extraFd = -1);
void StopBackground(pid_t pid);

// The full path of a program on PATH, or empty.
std::string FindProgram(const std::string& name);
