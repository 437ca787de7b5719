#include "KelPict.h"

TAboutBox1* AboutBox1 = nullptr;

namespace {
constexpr FormSpec kForm{.name = "AboutBox1", .caption = "Название", .border = TBorderStyle::bsToolWindow,
                         .icons = biSystemMenu, .clientWidth = 298, .clientHeight = 213, .color = clWhite,
                         .position = TPosition::poDesigned, .left = 0, .top = 0};
}

TAboutBox1::TAboutBox1() : TForm(kForm) {
  Image1 = new TImage(Client(), {.name = "Image1", .left = 16, .top = 21, .width = 217, .height = 113,
                                 .proportional = true, .transparent = true});
  OKButton = new TButton(Client(), {.name = "OKButton", .left = 112, .top = 180, .width = 75, .height = 25,
                                    .caption = "OK"});
  OKButton->hide();
}

void ShowFigure(const QString& title, const QString& file, int W, int H, int w, int h) {
  AboutBox1->Close();
  AboutBox1->SetOuterSize(W, H);
  AboutBox1->SetCaption(title);
  AboutBox1->Image1->SetSize(w, h);
  AboutBox1->Image1->LoadFromFile(file);
  AboutBox1->SetVisible(true);
}
