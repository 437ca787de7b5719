#include "signals.h"
#include "application.h"
#include "forms.h"

#include <QSocketNotifier>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace {
int g_pipe[2] = {-1, -1};

// Async-signal-safe: one write, errno kept for the code it interrupted.
void OnSignal(int) {
  const int saved = errno;
  const char byte = 1;
  [[maybe_unused]] const auto written = write(g_pipe[1], &byte, 1);
  errno = saved;
}

void Drain() {
  char bytes[64];
  while (read(g_pipe[0], bytes, sizeof bytes) > 0) {}
}
}  // namespace

namespace kp {

void CatchEndSignals() {
  if (g_pipe[0] >= 0 || pipe2(g_pipe, O_CLOEXEC | O_NONBLOCK) != 0) return;
  struct sigaction action {};
  action.sa_handler = OnSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (const int sig : {SIGTERM, SIGINT}) sigaction(sig, &action, nullptr);
}

void CloseMainFormOnEndSignal(TApplication& app) {
  if (g_pipe[0] < 0) return;
  auto* notifier = new QSocketNotifier(g_pipe[0], QSocketNotifier::Read, &app);
  QObject::connect(notifier, &QSocketNotifier::activated, &app, [&app] {
    Drain();
    app.Dispatch([&app] {
      if (TForm* main = app.MainForm())
        main->Close();
      else
        app.Terminate();
    });
  });
}

}  // namespace kp
