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
// The end signal the grace period runs for, 0 when none does.
volatile sig_atomic_t g_pending = 0;

// Async-signal-safe, as all below: a byte for the GUI thread, and the grace period armed. Each
// signal starts it anew: a second Ctrl+C gives the run as long again.
void OnSignal(int sig) {
  const int saved = errno;
  const char byte = 1;
  [[maybe_unused]] const auto written = write(g_pipe[1], &byte, 1);
  g_pending = sig;
  alarm(kp::kEndSignalGraceSeconds);
  errno = saved;
}

// The grace period is over and the run has not ended: the process ends here.
void OnGraceOver(int) {
  if (g_pending != 0) _exit(128 + g_pending);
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
  // While one end signal's handler runs, the other waits: the two never interleave.
  sigaddset(&action.sa_mask, SIGTERM);
  sigaddset(&action.sa_mask, SIGINT);
  sigaddset(&action.sa_mask, SIGALRM);
  action.sa_flags = SA_RESTART;
  for (const int sig : {SIGTERM, SIGINT}) sigaction(sig, &action, nullptr);
  struct sigaction grace {};
  grace.sa_handler = OnGraceOver;
  sigemptyset(&grace.sa_mask);
  sigaction(SIGALRM, &grace, nullptr);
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
    // Ended the clean way: what is left (the windows destroyed, the loop left) takes no time.
    // A main form that stays open lets the grace period run out.
    if (app.Terminated()) {
      g_pending = 0;
      alarm(0);
    }
  });
}

}  // namespace kp
