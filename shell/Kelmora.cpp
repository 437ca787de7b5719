// The tutorial program.
#include "Kelmora.h"
#include "application.h"

#include <QApplication>

int main(int argc, char** argv) {
  TApplication::PreparePlatform();
  QApplication qt(argc, argv);
  TApplication app;
  StartKelmora(app);
  const int code = app.Run();
  app.DestroyForms();
  return code;
}
