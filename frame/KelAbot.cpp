#include "KelAbot.h"

TAboutBox* AboutBox = nullptr;

namespace {
constexpr FormSpec kForm{.name = "AboutBox",
                         .caption = "О программе",
                         .border = TBorderStyle::bsNone,
                         .icons = 0,
                         .clientWidth = 298,
                         .clientHeight = 213,
                         .color = clBtnFace,
                         .position = TPosition::poOwnerFormCenter};
}

TAboutBox::TAboutBox() : TForm(kForm) {
  QWidget* c = Client();
  Panel1 = new TPanel(c, {.name = "Panel1",
                          .left = 8,
                          .top = 8,
                          .width = 281,
                          .height = 161,
                          .color = clBtnFace,
                          .outer = TBevelCut::bvLowered,
                          .inner = TBevelCut::bvRaised});
  ProgramIcon = new TImage(Panel1, {.name = "ProgramIcon",
                                    .left = 8,
                                    .top = 8,
                                    .width = 65,
                                    .height = 57,
                                    .center = true,
                                    .proportional = true,
                                    .resource = ":/forms/about.jpg"});
  ProductName = new TLabel(Panel1, {.name = "ProductName", .left = 88, .top = 16, .caption = "Келмора DELPHI"});
  Version = new TLabel(Panel1, {.name = "Version", .left = 88, .top = 40, .caption = "Версия 1.00"});
  Comments = new TLabel(Panel1, {.name = "Comments",
                                 .left = 8,
                                 .top = 112,
                                 .caption = "QUORVELL Training System",
                                 .width = 264,
                                 .wordWrap = true});
  OKButton = new TButton(
      c, {.name = "OKButton", .left = 104, .top = 180, .width = 89, .height = 25, .caption = "OK", .isDefault = true});
  OKButton->OnClick = [this](QObject* s) { OKButtonClick(s); };
  OnDeactivate = [this](QObject* s) { OKButtonClick(s); };
}

void TAboutBox::OKButtonClick(QObject*) { Close(); }
