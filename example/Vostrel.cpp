// Vostrel: the example program of exercise 2:11.
#include "Unit1.h"
#include "application.h"

#include <QApplication>

int main(int argc, char* argv[]) {
  TApplication::PreparePlatform();
  QApplication qtApp(argc, argv);
  TApplication app;
  Application->Initialize();
  Application->CreateForm(vostrel::Form1);
  return Application->Run();
}
