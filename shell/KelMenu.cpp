#include "KelMenu.h"

TForm2* Form2 = nullptr;

namespace {
constexpr FontSpec kSection{.color = clOlive};
constexpr const char* kGlyph = ":/forms/glyph.bmp";

struct SectionButton {
  ButtonSpec button;
  ScreenId target;
};
// In keyboard order: left column, right column, then the one below.
// clang-format off
constexpr std::array<SectionButton, 5> kButtons{{
    {.button = {.name = "BitBtn1", .left = 48, .top = 128, .width = 249, .height = 73,
      .caption = "СРЕДА ПРОГРАМИРОВАНИЯ DELPHI", .font = kSection, .glyph = kGlyph}, .target = ScreenId::Form36},
    {.button = {.name = "BitBtn6", .left = 48, .top = 264, .width = 249, .height = 73,
      .caption = "ПРОГРАММИРУЕМ В СРЕДЕ  DELPHI", .font = kSection, .glyph = kGlyph}, .target = ScreenId::Form5},
    {.button = {.name = "BitBtn7", .left = 496, .top = 264, .width = 249, .height = 73,
      .caption = "ДОПОЛНИТЕЛЬНЫЕ СПРАВОЧНИКИ", .font = kSection, .glyph = kGlyph}, .target = ScreenId::Form38},
    {.button = {.name = "BitBtn9", .left = 496, .top = 128, .width = 249, .height = 73,
      .caption = "ОПИСАНИЕ ЯЗЫКА  OBJECT PASCAL", .font = kSection, .glyph = kGlyph}, .target = ScreenId::Form37},
    {.button = {.name = "BitBtn8", .left = 272, .top = 384, .width = 249, .height = 73,
      .caption = "БИБЛИОТЕКА КОМПОНЕНТОВ  VCL", .font = kSection, .glyph = kGlyph}, .target = ScreenId::Form59},
}};
// clang-format on
static_assert(kButtons.size() == 5);
constexpr const char* kMenuPicture = "xmages\\logo\\delphi2.bmp";
}  // namespace

TForm2::TForm2() : TScreen(ScreenId::Form2) {
  QWidget* c = Client();
  Image1 = new TImage(c, {.name = "Image1",
                          .left = 328,
                          .top = 168,
                          .width = 145,
                          .height = 137,
                          .center = true,
                          .proportional = true,
                          .transparent = true});
  TBitBtn** fields[] = {&BitBtn1, &BitBtn6, &BitBtn7, &BitBtn9, &BitBtn8};
  for (std::size_t i = 0; i < kButtons.size(); ++i) {
    auto* button = new TBitBtn(c, kButtons[i].button);
    button->OnClick = [this, target = kButtons[i].target](QObject*) { SwitchScreen(target); };
    *fields[i] = button;
  }
  for (std::size_t i = 1; i < kButtons.size(); ++i) QWidget::setTabOrder(*fields[i - 1], *fields[i]);
  OnCreate = [this](QObject* s) { FormCreate(s); };
}

void TForm2::FormCreate(QObject*) {
  Image1->LoadFromFile(QString::fromLatin1(kMenuPicture));
  ShadeFooter();
  SetActiveControl(NavPanel);
}
