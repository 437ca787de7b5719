#include "Karta.h"

TAboutBox2* AboutBox2 = nullptr;

namespace {
constexpr FormSpec kForm{.name = "AboutBox2", .caption = "Название", .border = TBorderStyle::bsDialog,
                         .icons = biSystemMenu, .clientWidth = 298, .clientHeight = 213, .color = clWhite,
                         .position = TPosition::poDesigned, .left = 40, .top = 40};
}

TAboutBox2::TAboutBox2() : TForm(kForm) {
  Image1 = new TImage(Client(), {.name = "Image1", .left = 0, .top = 0, .width = 217, .height = 113,
                                 .proportional = true, .transparent = true});
  OKButton = new TButton(Client(), {.name = "OKButton", .left = 112, .top = 180, .width = 75, .height = 25,
                                    .caption = "OK", .isDefault = true});
  OKButton->hide();
  OKButton->OnClick = [this](QObject* s) { OKButtonClick(s); };
}

void TAboutBox2::OKButtonClick(QObject*) { Close(); }
