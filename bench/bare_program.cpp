// The peers of the tutorial as plain Qt programs, started in the content tree:
//   bare_program               the bare window (a floor): a plain Qt main window of the tutorial's
//                              size with a menu bar and the header's texts, until it is ended
//   bare_program idle          the same, leaving as soon as the window is drawn and the loop is idle
//   bare_program tour          eight such windows in turn, each until it is drawn, then leaves
//   bare_program start [idle|disc]
//                              the same work as the start screen (start_screen_peer.h), until it is
//                              ended; or leaving when drawn and idle; or with the header's disc
//                              turning, until it is ended
//   bare_program switch N M    two bare windows of N and M child widgets, each shown once, then
//                              kSwitches switches between them by clicks on their menu bars, each
//                              until the new one is drawn, inside CountedSwitch; prints kSwitches
#include <QApplication>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "bare_window.h"
#include "first_idle.h"
#include "start_screen_peer.h"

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

// The item that leads from one window to the other, where the article screens have theirs:
// "Object Pascal" on the first, "Среда Delphi" on the second.
[[gnu::noinline]] void CountedSwitch(QMainWindow* from, QMainWindow* to, int item) {
  SwitchAndWait(to, [=] { ClickMenuItem(from->menuBar(), from->menuBar()->actions()[item]); });
}

void Switches() {
  QMainWindow *first = windows[0].get(), *second = windows[1].get();
  QObject::connect(first->menuBar()->actions()[1], &QAction::triggered, first, [=] {
    first->hide();
    second->show();
  });
  QObject::connect(second->menuBar()->actions()[0], &QAction::triggered, second, [=] {
    second->hide();
    first->show();
  });
  // Both shown once before, as the tutorial's screens are.
  SwitchAndWait(first, [=] { first->show(); });
  Settle();
  SwitchAndWait(second, [=] { ClickMenuItem(first->menuBar(), first->menuBar()->actions()[1]); });
  Settle();
  SwitchAndWait(first, [=] { ClickMenuItem(second->menuBar(), second->menuBar()->actions()[0]); });
  Settle();
  for (int i = 0; i < kSwitches; ++i) {
    if (i % 2)
      CountedSwitch(second, first, 0);
    else
      CountedSwitch(first, second, 1);
    Settle();
    Settle();
  }
  ReportIdle(std::to_string(kSwitches));
}
}  // namespace

int main(int argc, char** argv) {
  const std::string mode = argc > 1 ? argv[1] : "", variant = argc > 2 ? argv[2] : "";
  QApplication qt(argc, argv);
  UseTutorialMenuFont();
  if (mode == "start") {
    windows.push_back(peer::MakeStartScreen());
    if (variant == "idle") WhenFirstDrawn(windows[0].get(), [] { ReportIdle(); });
    if (variant == "disc") peer::StartDisc();
    windows[0]->show();
    return qt.exec();
  }
  if (mode == "switch") {
    if (argc < 4) return 2;
    windows.push_back(peer::MakeWindowOfWidgets(std::atoi(argv[2])));
    windows.push_back(peer::MakeWindowOfWidgets(std::atoi(argv[3])));
    QTimer::singleShot(0, [] { Switches(); });
    return qt.exec();
  }
  const int count = mode == "tour" ? 8 : 1;
  for (int i = 0; i < count; ++i) windows.push_back(MakeBareWindow(true));
  if (mode == "idle") WhenFirstDrawn(windows[0].get(), [] { ReportIdle(); });
  if (count > 1)
    ShowInTurn(0);
  else
    windows[0]->show();
  return qt.exec();
}
