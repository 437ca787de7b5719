// The tutorial program.
#include "Kelmora.h"
#include "application.h"
#include "signals.h"

#include <QApplication>
#include <string>

int main(int argc, char** argv) {
  kp::CatchEndSignals();
  TApplication::PreparePlatform();
  // The program reads no command line: Qt is given only the program's name, so that its own
  // options (-reverse, -style and the like) change nothing.
  std::string name = argc > 0 && argv[0] ? argv[0] : "Kelmora";
  int qtArgc = 1;
  char* qtArgv[] = {name.data(), nullptr};
  QApplication qt(qtArgc, qtArgv);
  TApplication app;
  kp::CloseMainFormOnEndSignal(app);
  StartKelmora(app);
  const int code = app.Run();
  app.DestroyForms();
  return code;
}
