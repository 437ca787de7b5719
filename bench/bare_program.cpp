// The bare peer of the tutorial: a plain Qt main window of its size with a menu bar and the
// start screen's texts, in the same fonts.
//   bare_program        shows the window and runs until it is ended, as a program a pupil starts
//   bare_program idle   leaves as soon as the window is drawn and the loop is idle
//   bare_program tour   shows eight such windows in turn, each until it is drawn, then leaves
#include <QApplication>
#include <cstring>
#include <vector>

#include "bare_window.h"
#include "first_idle.h"

namespace {
std::vector<std::unique_ptr<QMainWindow>> windows;

// One window after another, as the tutorial's eight screens are visited: each hidden once the
// next has been drawn.
void ShowInTurn(std::size_t i) {
  if (i == windows.size()) ReportIdle();
  WhenFirstDrawn(windows[i].get(), [i] {
    if (i > 0) windows[i - 1]->hide();
    ShowInTurn(i + 1);
  });
  windows[i]->show();
}
}  // namespace

int main(int argc, char** argv) {
  const char* mode = argc > 1 ? argv[1] : "";
  QApplication qt(argc, argv);
  UseTutorialMenuFont();
  const int count = std::strcmp(mode, "tour") == 0 ? 8 : 1;
  for (int i = 0; i < count; ++i) windows.push_back(MakeBareWindow(true));
  if (std::strcmp(mode, "idle") == 0) WhenFirstDrawn(windows[0].get(), [] { ReportIdle(); });
  if (count > 1)
    ShowInTurn(0);
  else
    windows[0]->show();
  return qt.exec();
}
