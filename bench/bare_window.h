#pragma once
// The bare peer of the tutorial's screens: a plain Qt main window of their size with a menu bar
// of as many menus. With texts, it draws them in the faces the start screen uses, and its menu
// bar in the tutorial's menu font, so that both load the same fonts.
#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <memory>

// MS Sans Serif and Arial, as the tutorial draws them: Liberation Sans, the former 8 % narrower.
inline QFont TutorialFace(int pixels, bool bold, int stretch) {
  QFont font(QStringLiteral("Liberation Sans"));
  if (stretch != 100) font.setStretch(stretch);
  font.setPixelSize(pixels);
  font.setBold(bold);
  font.setStyleStrategy(QFont::PreferAntialias);
  return font;
}

inline void UseTutorialMenuFont() { QApplication::setFont(TutorialFace(11, false, 92)); }

inline std::unique_ptr<QMainWindow> MakeBareWindow(bool withTexts = false) {
  auto window = std::make_unique<QMainWindow>();
  window->setFixedSize(792, 546);
  window->setWindowTitle(QStringLiteral("Среда программирования DELPHI"));
  for (const char* title : {"Среда", "Язык", "Компоненты", "Упражнения", "Справочники", "Выход"})
    window->menuBar()->addMenu(QString::fromUtf8(title))->addAction(QStringLiteral("Открыть"));
  if (!withTexts) return window;
  auto* client = new QWidget;
  struct Text {
    const char* text;
    int left, top, pixels;
    bool bold;
    int stretch;
  };
  for (const Text& t : {Text{"Dravex", 60, 16, 11, true, 92}, Text{"КЕЛМОРА DELPHI", 32, 40, 11, true, 92},
                        Text{"ПРОГРАММИРОВАНИЕ В СРЕДЕ DELPHI", 400, 32, 13, true, 100},
                        Text{"QUORVELL Training System", 72, 521, 11, false, 92}}) {
    auto* label = new QLabel(QString::fromUtf8(t.text), client);
    label->setFont(TutorialFace(t.pixels, t.bold, t.stretch));
    label->move(t.left, t.top);
  }
  window->setCentralWidget(client);
  return window;
}
