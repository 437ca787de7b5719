// The tutorial's own start-up, ended as soon as the start screen is drawn and the loop is idle.
//   kelmora_first_idle          start-up only
//   kelmora_first_idle tour     then every screen in turn and a figure opened on each screen that
//                               has figures; prints the largest picture shown, in bytes
//   kelmora_first_idle switch [qwidget]
//                               then kSwitches switches between two article screens, each until the
//                               new one is drawn, by a click on the other's item in the menu bar or
//                               by QWidget alone, each inside CountedSwitch, for callgrind's
//                               --toggle-collect; prints kSwitches
#include "KelJazik.h"
#include "KelLogo.h"
#include "KelPict.h"
#include "KelSprav.h"
#include "KelSreda.h"
#include "KelTop03.h"
#include "KelUtil.h"
#include "Kelmora.h"
#include "application.h"

#include <QApplication>
#include <QEventLoop>
#include <QTimer>
#include <algorithm>
#include <cstring>
#include <string>

#include "first_idle.h"

namespace {
qsizetype largestPicture = 0;

void NoteFigure() { largestPicture = std::max(largestPicture, AboutBox1->Image1->CurrentImage().sizeInBytes()); }

void OpenArticleFigure(TArticleScreen* screen) {
  const ArticleScreenSpec& spec = screen->Layout();
  if (spec.figures.empty()) return;
  const FigureSpec& f = spec.figures.front();
  for (std::size_t row = 0; row < spec.articles.size(); ++row)
    if (spec.articles[row].number == f.article) screen->ChooseArticle(row);
  screen->FigureButtonClick(f.button);
  Settle();
  NoteFigure();
}

void Tour() {
  TScreen* current = Form1;
  for (const FrameSpec& frame : kFrames) {
    current->SwitchScreen(frame.id);
    current = ScreenFor(frame.id);
    Settle();
  }
  for (TArticleScreen* screen : {static_cast<TArticleScreen*>(Form36), static_cast<TArticleScreen*>(Form37),
                                 static_cast<TArticleScreen*>(Form38)}) {
    current->SwitchScreen(screen->Id());
    current = screen;
    Settle();
    OpenArticleFigure(screen);
  }
  current->SwitchScreen(ScreenId::Form5);
  Settle();
  Form5->ExerciseClick(0);  // 1:01, the first with figures
  Settle();
  Form35->FigureClick(Form35->FigureButtons(kExercises[0]).front());
  Settle();
  NoteFigure();
}

// The item of the screen's menu bar that leads to the other article screen.
void ClickItem(TScreen* screen, const char* item) {
  ClickMenuItem(screen->Menu()->Bar(), screen->Menu()->Find(QString::fromLatin1(item))->Action());
}

// One switch from the screen shown to the other, until the other is drawn: by the pupil's click
// on its item in the menu bar, or by QWidget alone.
[[gnu::noinline]] void CountedSwitch(bool qwidgetAlone, TScreen* from, TScreen* to) {
  SwitchAndWait(to, [=] {
    if (qwidgetAlone) {
      from->hide();
      to->show();
    } else {
      ClickItem(from, from == Form36 ? "N1" : "N25");  // Object Pascal, Среда Delphi
    }
  });
}

void Switches(bool qwidgetAlone) {
  Form1->SwitchScreen(ScreenId::Form36);
  Settle();
  // Both screens shown once before: their first showing builds and places them.
  Form36->SwitchScreen(ScreenId::Form37);
  Settle();
  Form37->SwitchScreen(ScreenId::Form36);
  Settle();
  for (int i = 0; i < kSwitches; ++i) {
    // QWidget alone goes from the first screen to the other each time, and puts both back
    // outside the count.
    const bool back = i % 2 && !qwidgetAlone;
    TScreen* from = back ? static_cast<TScreen*>(Form37) : Form36;
    TScreen* to = back ? static_cast<TScreen*>(Form36) : Form37;
    CountedSwitch(qwidgetAlone, from, to);
    Settle();
    if (qwidgetAlone)
      SwitchAndWait(from, [=] {
        to->hide();
        from->show();
      });
    Settle();
  }
}
}  // namespace

int main(int argc, char** argv) {
  const std::string mode = argc > 1 ? argv[1] : "";
  const bool qwidgetAlone = argc > 2 && std::strcmp(argv[2], "qwidget") == 0;
  TApplication::PreparePlatform();
  QApplication qt(argc, argv);
  TApplication app;
  StartKelmora(app);
  WhenFirstDrawn(app.MainForm(), [mode, qwidgetAlone] {
    if (mode == "tour") {
      Tour();
      ReportIdle(std::to_string(largestPicture));
    }
    if (mode == "switch") {
      Switches(qwidgetAlone);
      ReportIdle(std::to_string(kSwitches));
    }
    ReportIdle();
  });
  return app.Run();
}
