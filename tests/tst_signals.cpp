// SIGTERM and SIGINT end the tutorial as closing the start screen does, also once SDL's audio
// has started and would have taken the signals for itself; and end the process when its GUI
// thread does not answer them.
#include "harness.h"
#include "signals.h"

#include <QtTest>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <dlfcn.h>
#include <optional>
#include <sys/wait.h>
#include <unistd.h>

namespace {
using Handler = void (*)(int);

Handler HandlerOf(int sig) {
  struct sigaction action {};
  sigaction(sig, nullptr, &action);
  return action.sa_handler;
}

// Whether SDL's audio subsystem runs in this process (SDL is loaded at run time, if at all).
bool SdlAudioStarted() {
  void* sdl = dlopen("libSDL2-2.0.so.0", RTLD_LAZY | RTLD_NOLOAD);
  if (!sdl) return false;
  using WasInit = unsigned (*)(unsigned);
  auto* wasInit = reinterpret_cast<WasInit>(dlsym(sdl, "SDL_WasInit"));
  const bool started = wasInit && (wasInit(0x10u /* SDL_INIT_AUDIO */) != 0);
  dlclose(sdl);
  return started;
}
}  // namespace

class SignalsTest : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() {
    kp::CatchEndSignals();
    ours_ = HandlerOf(SIGTERM);
    QVERIFY(ours_ != SIG_DFL && ours_ != SIG_IGN);
    QVERIFY(HandlerOf(SIGINT) == ours_);
  }
  void init() { QVERIFY(tree_.emplace().Ok()); }
  void cleanup() { tree_.reset(); }

  void signalEndsTheRun_data() {
    QTest::addColumn<int>("sig");
    QTest::newRow("SIGTERM") << int(SIGTERM);
    QTest::newRow("SIGINT") << int(SIGINT);
  }
  void signalEndsTheRun() {
    QFETCH(int, sig);
    Tutorial tutorial;
    kp::CloseMainFormOnEndSignal(tutorial.App());
    // The start screen is active, its ding player open: SDL's audio has started and left the
    // handlers alone.
    QVERIFY(PlayerEvents().contains(QStringLiteral("MediaPlayer2 Open sound/ding.wav")));
    QVERIFY(SdlAudioStarted());
    QVERIFY(HandlerOf(SIGTERM) == ours_);
    QVERIFY(HandlerOf(SIGINT) == ours_);
    QVERIFY(!tutorial.App().Terminated());

    raise(sig);
    // The grace period runs until the loop has ended the run.
    const unsigned left = alarm(0);
    alarm(left);
    QVERIFY(left > 0 && left <= kp::kEndSignalGraceSeconds);
    QTRY_VERIFY_WITH_TIMEOUT(tutorial.App().Terminated(), kPatience);
    QVERIFY(kp::EventLog().contains(QStringLiteral("Application Terminate")));
    QVERIFY(tutorial.dialogs.calls.empty());
    QCOMPARE(alarm(0), 0u);  // over: the run ended the clean way
  }

  // A GUI thread that never comes back to its loop (held in a long layout) does not keep the
  // process alive: the signal ends it once the grace period is over, with the code of a program
  // the signal ended. The child spins without a loop; the wait is for it to end, however long.
  void signalEndsAHeldProcess_data() {
    QTest::addColumn<int>("sig");
    QTest::newRow("SIGTERM") << int(SIGTERM);
    QTest::newRow("SIGINT") << int(SIGINT);
  }
  void signalEndsAHeldProcess() {
    QFETCH(int, sig);
    const pid_t child = fork();
    QVERIFY(child >= 0);
    if (child == 0) {
      kp::CatchEndSignals();
      raise(sig);
      std::atomic<unsigned long> spins = 0;
      for (;;) spins.fetch_add(1, std::memory_order_relaxed);
    }
    int status = 0;
    pid_t waited;
    do waited = waitpid(child, &status, 0);
    while (waited < 0 && errno == EINTR);
    QCOMPARE(waited, child);
    QVERIFY2(WIFEXITED(status), qPrintable(QString::number(status)));
    QCOMPARE(WEXITSTATUS(status), 128 + sig);
  }

  // A signal that comes during start-up, before the message loop runs, ends the run as soon as
  // it does.
  void signalDuringStartUp() {
    Tutorial tutorial(false);
    raise(SIGTERM);
    QVERIFY(!tutorial.App().Terminated());
    kp::CloseMainFormOnEndSignal(tutorial.App());
    QTRY_VERIFY_WITH_TIMEOUT(tutorial.App().Terminated(), kPatience);
  }

 private:
  Handler ours_ = nullptr;
  std::optional<ContentTree> tree_;
};

QTEST_MAIN(SignalsTest)
#include "tst_signals.moc"
