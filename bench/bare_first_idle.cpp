// The baseline: a plain Qt main window of the tutorial's size with a menu bar, ended once it is
// drawn and the loop is idle.
#include <QApplication>

#include "bare_window.h"
#include "first_idle.h"

int main(int argc, char** argv) {
  QApplication qt(argc, argv);
  const auto window = MakeBareWindow();
  WhenFirstDrawn(window.get(), [] { ReportIdle(); });
  window->show();
  return qt.exec();
}
