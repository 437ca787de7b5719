// The baseline: one plain Qt Widgets window of the tutorial's size, ended at the first idle.
#include <QApplication>
#include <QTimer>

#include "first_idle.h"
#include <QWidget>

int main(int argc, char** argv) {
  QApplication qt(argc, argv);
  QWidget window;
  window.setFixedSize(792, 546);
  window.setWindowTitle(QStringLiteral("Среда программирования DELPHI"));
  window.show();
  QTimer::singleShot(0, &qt, [] { ReportIdle(); });
  return qt.exec();
}
