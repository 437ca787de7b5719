#include "processes.h"
#include "paths.h"

#include <QByteArray>
#include <spawn.h>
#include <sys/wait.h>
#include <cerrno>
#include <thread>

extern char** environ;

namespace kp {
namespace {
std::function<bool(const QString&)> g_starter;

bool Spawn(const QString& path) {
  QByteArray program = path.toLocal8Bit();
  char* argv[] = {program.data(), nullptr};
  pid_t pid = 0;
  if (posix_spawn(&pid, program.constData(), nullptr, nullptr, argv, environ) != 0) return false;
  // Nobody waits for the program; a thread of its own collects it when it ends.
  std::thread([pid] {
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {}
  }).detach();
  return true;
}
}  // namespace

bool StartProgram(const QString& windowsPath) {
  // posix_spawn searches no PATH: a relative path names a file below the working directory.
  const QString path = ResolveContentPath(windowsPath);
  return g_starter ? g_starter(path) : Spawn(path);
}

void SetProgramStarter(std::function<bool(const QString&)> starter) { g_starter = std::move(starter); }

}  // namespace kp
