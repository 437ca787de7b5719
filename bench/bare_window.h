#pragma once
// The bare peer of the tutorial's screens: a plain Qt main window of their size with a menu bar
// of as many menus.
#include <QMainWindow>
#include <QMenuBar>
#include <memory>

inline std::unique_ptr<QMainWindow> MakeBareWindow() {
  auto window = std::make_unique<QMainWindow>();
  window->setFixedSize(792, 546);
  window->setWindowTitle(QStringLiteral("Среда программирования DELPHI"));
  for (const char* title : {"Среда", "Язык", "Компоненты", "Упражнения", "Справочники", "Выход"})
    window->menuBar()->addMenu(QString::fromUtf8(title))->addAction(QStringLiteral("Открыть"));
  return window;
}
