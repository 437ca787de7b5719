#include "KelKomp.h"
#include "KelPict.h"

TForm59* Form59 = nullptr;
std::array<bool, 9> PageFlags{};

const char* const kKompWelcome = "doc\\topic\\komp\\logo.rtf";

TForm59::TForm59() : TScreen(kFrames[7]) {
  RichEdit1 = new TRichEdit(Client(), {.name = "RichEdit1", .left = 296, .top = 152, .width = 465, .height = 321,
                                       .text = "RichEdit1", .color = clCream,
                                       .font = {.name = "MS Sans Serif", .height = -11}});
  AddDecorations(Panel1, {.name = "Image3", .left = 306, .top = 19, .width = 33, .height = 33},
                 {.name = "Image4", .left = 306, .top = 28, .width = 33, .height = 33}, false);
  OnCreate = [this](QObject* s) { FormCreate(s); };
}

void TForm59::FormCreate(QObject*) {
  PageFlags.fill(false);
  ShadeFooter();
  RichEdit1->LoadFromFile(QString::fromLatin1(kKompWelcome));
  SetActiveControl(NavPanel);
}

void TForm59::LeaveSteps() { AboutBox1->Close(); }
