#include "Ishod.h"

TAboutBox3* AboutBox3 = nullptr;

namespace {
constexpr FormSpec kForm{.name = "AboutBox3",
                         .caption = "Листинг программы",
                         .border = TBorderStyle::bsToolWindow,
                         .icons = biMinimize | biMaximize,
                         .clientWidth = 456,
                         .clientHeight = 353,
                         .color = clCream,
                         .font = {.height = PointsToHeight(8)},
                         .position = TPosition::poDesigned,
                         .left = 0,
                         .top = 0};
}

TAboutBox3::TAboutBox3() : TForm(kForm) {
  QWidget* c = Client();
  RichEdit1 = new TRichEdit(c, {.name = "RichEdit1",
                                .left = 16,
                                .top = 16,
                                .width = 425,
                                .height = 297,
                                .text = "RichEdit1",
                                .color = clWindow,
                                .bevel = {.outer = TBevelCut::bvRaised, .inner = TBevelCut::bvLowered}});
  BitBtn1 = new TBitBtn(c, {.name = "BitBtn1",
                            .left = 16,
                            .top = 320,
                            .width = 249,
                            .height = 25,
                            .caption = "СКОПИРОВАТЬ ВЫДЕЛЕННЫЙ ФРАГМЕНТ"});
  BitBtn1->setToolTip(QStringLiteral("ВЫДЕЛИТЕ ФРАГМЕНТ ТЕКСТА"));
  BitBtn2 =
      new TBitBtn(c, {.name = "BitBtn2", .left = 360, .top = 320, .width = 81, .height = 25, .caption = "ЗАКРЫТЬ"});
  OKButton = new TButton(
      c, {.name = "OKButton", .left = 200, .top = 320, .width = 75, .height = 25, .caption = "OK", .isDefault = true});
  OKButton->hide();
  QWidget::setTabOrder(RichEdit1, BitBtn1);
  QWidget::setTabOrder(BitBtn1, BitBtn2);
  BitBtn1->OnClick = [this](QObject* s) { BitBtn1Click(s); };
  BitBtn2->OnClick = [this](QObject* s) { BitBtn2Click(s); };
  OKButton->OnClick = [this](QObject* s) { OKButtonClick(s); };
}

void TAboutBox3::BitBtn1Click(QObject*) { RichEdit1->CopyToClipboard(); }
void TAboutBox3::BitBtn2Click(QObject*) { Close(); }
void TAboutBox3::OKButtonClick(QObject*) { Close(); }
