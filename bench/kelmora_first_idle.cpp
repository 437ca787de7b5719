// The tutorial's own start-up, ended as soon as the start screen is shown and the loop is idle.
#include "Kelmora.h"
#include "application.h"

#include <QApplication>
#include <QTimer>

#include "first_idle.h"

int main(int argc, char** argv) {
  QApplication qt(argc, argv);
  TApplication app;
  StartKelmora(app);
  QTimer::singleShot(0, &qt, [] { ReportIdle(); });
  return app.Run();
}
