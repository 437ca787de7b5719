// SIGTERM and SIGINT end the tutorial as closing the start screen does, also once SDL's audio
// has started and would have taken the signals for itself.
#include "harness.h"
#include "signals.h"

#include <QtTest>
#include <csignal>
#include <dlfcn.h>
#include <optional>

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
    QTRY_VERIFY_WITH_TIMEOUT(tutorial.App().Terminated(), kPatience);
    QVERIFY(kp::EventLog().contains(QStringLiteral("Application Terminate")));
    QVERIFY(tutorial.dialogs.calls.empty());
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
