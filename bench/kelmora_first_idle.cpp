// The tutorial's own start-up, ended as soon as the start screen is drawn and the loop is idle.
//   kelmora_first_idle          start-up only
//   kelmora_first_idle tour     then every screen in turn and a figure opened on each screen that
//                               has figures; prints the largest picture shown, in bytes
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

#include "first_idle.h"

namespace {
qsizetype largestPicture = 0;

// Lets activation, decorations and painting run their course.
void Settle() {
  QEventLoop loop;
  QTimer::singleShot(50, &loop, &QEventLoop::quit);
  loop.exec();
}

void NoteFigure() {
  largestPicture = std::max(largestPicture, AboutBox1->Image1->CurrentImage().sizeInBytes());
}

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
}  // namespace

int main(int argc, char** argv) {
  const bool tour = argc > 1 && std::strcmp(argv[1], "tour") == 0;
  TApplication::PreparePlatform();
  QApplication qt(argc, argv);
  TApplication app;
  StartKelmora(app);
  WhenFirstDrawn(app.MainForm(), [tour] {
    if (!tour) ReportIdle();
    Tour();
    ReportIdle(std::to_string(largestPicture));
  });
  return app.Run();
}
