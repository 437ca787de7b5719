#include "entries.h"

#include <QGuiApplication>

#include <cstdio>
#include <cstdlib>

namespace kfuzz {

namespace {
FailureHandler g_failureHandler = nullptr;
}  // namespace

void Require(bool holds, const char* what) {
  if (holds) return;
  if (g_failureHandler) g_failureHandler(what);
  std::fprintf(stderr, "fuzz check failed: %s\n", what);
  std::abort();
}

void SetFailureHandler(FailureHandler handler) { g_failureHandler = handler; }

void EnsureGuiApplication() {
  if (QCoreApplication::instance()) return;
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  static int argc = 1;
  static char name[] = "kelmora-fuzz";
  static char* argv[] = {name, nullptr};
  // Never destroyed: the fuzzer exits from inside a run, with documents and movies still alive.
  static QGuiApplication* app = new QGuiApplication(argc, argv);
  (void)app;
}

}  // namespace kfuzz
