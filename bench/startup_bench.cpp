// Runs the tutorial's start-up and the bare window in turn, several times each, and prints the
// median time from the start of the process to its first idle moment and peak resident memory of both and their ratios with the spread.
//   startup_bench BUILD_DIR [RUNS]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <unistd.h>

extern char** environ;

namespace {
struct Sample {
  double seconds;
  long peakKiB;
  bool ok;
};

Sample RunOnce(const std::string& program, const std::string& workdir) {
  Sample s{0, 0, false};
  std::vector<std::string> env{"QT_QPA_PLATFORM=offscreen", "SDL_AUDIODRIVER=dummy"};
  for (char** e = environ; *e; ++e) {
    std::string v(*e);
    if (v.rfind("QT_QPA_PLATFORM=", 0) != 0 && v.rfind("SDL_AUDIODRIVER=", 0) != 0) env.push_back(v);
  }
  std::vector<char*> envp;
  for (auto& v : env) envp.push_back(v.data());
  envp.push_back(nullptr);
  std::string prog = program;
  char* argv[] = {prog.data(), nullptr};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addchdir_np(&actions, workdir.c_str());
  int pipeFds[2];
  if (pipe(pipeFds) != 0) return s;
  posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 1);
  posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  const auto start = std::chrono::steady_clock::now();
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, prog.c_str(), &actions, nullptr, argv, envp.data());
  posix_spawn_file_actions_destroy(&actions);
  close(pipeFds[1]);
  if (spawned != 0) {
    close(pipeFds[0]);
    return s;
  }
  // The program writes "idle" when its window is shown and its loop has nothing left to do.
  std::string said;
  char buffer[64];
  ssize_t n;
  while (said.find('\n') == std::string::npos && (n = read(pipeFds[0], buffer, sizeof buffer)) > 0) said.append(buffer, n);
  s.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  close(pipeFds[0]);
  int status = 0;
  rusage usage{};
  if (wait4(pid, &status, 0, &usage) != pid) return s;
  if (said != "idle\n") return s;
  s.peakKiB = usage.ru_maxrss;
  s.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  return s;
}

template <class T>
T Median(std::vector<T> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}
}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s BUILD_DIR [RUNS]\n", argv[0]);
    return 2;
  }
  char* resolved = realpath(argv[1], nullptr);
  if (!resolved) {
    std::perror(argv[1]);
    return 2;
  }
  const std::string build = resolved;
  std::free(resolved);
  const int runs = argc > 2 ? std::max(3, std::atoi(argv[2])) : 15;
  const std::string tutorial = build + "/bench/kelmora_first_idle";
  const std::string bare = build + "/bench/bare_first_idle";
  const std::string tree = build + "/content-tree";
  RunOnce(tutorial, tree);  // warm the caches for both
  RunOnce(bare, tree);
  std::vector<double> t, b, timeRatio, memRatio;
  std::vector<long> tm, bm;
  for (int i = 0; i < runs; ++i) {
    const Sample x = RunOnce(tutorial, tree);
    const Sample y = RunOnce(bare, tree);
    if (!x.ok || !y.ok) {
      std::fprintf(stderr, "a run failed (tutorial %d, bare %d)\n", x.ok, y.ok);
      return 1;
    }
    t.push_back(x.seconds);
    b.push_back(y.seconds);
    tm.push_back(x.peakKiB);
    bm.push_back(y.peakKiB);
    timeRatio.push_back(x.seconds / y.seconds);
    memRatio.push_back(double(x.peakKiB) / double(y.peakKiB));
  }
  std::sort(timeRatio.begin(), timeRatio.end());
  std::sort(memRatio.begin(), memRatio.end());
  std::printf("start-up to the first idle, %d runs each, in turn (off-screen platform)\n", runs);
  std::printf("  tutorial: median %.1f ms, peak %ld KiB\n", Median(t) * 1000, Median(tm));
  std::printf("  bare Qt : median %.1f ms, peak %ld KiB\n", Median(b) * 1000, Median(bm));
  std::printf("  time   ratio: median %.2fx (min %.2fx, max %.2fx), target at most 1.5x\n", Median(timeRatio),
              timeRatio.front(), timeRatio.back());
  std::printf("  memory ratio: median %.2fx (min %.2fx, max %.2fx), target at most 2x\n", Median(memRatio),
              memRatio.front(), memRatio.back());
  return 0;
}
