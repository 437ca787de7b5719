#include "KelUtil.h"

TForm5* Form5 = nullptr;

TForm5::TForm5() : TScreen(kFrames[2]) {
  AddDecorations(Panel1, {.name = "Image3", .left = 371, .top = 19, .width = 33, .height = 33},
                 {.name = "Image4", .left = 371, .top = 28, .width = 33, .height = 33}, false);
  OnCreate = [this](QObject* s) { FormCreate(s); };
}

void TForm5::FormCreate(QObject*) {
  ShadeFooter();
  SetActiveControl(NavPanel);
}
