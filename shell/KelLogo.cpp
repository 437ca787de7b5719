#include "KelLogo.h"

TForm1* Form1 = nullptr;

namespace {
constexpr FontSpec kVersion{.color = clGray};

struct Logo {
  ImageSpec image;
  const char* file;
};
// In the order the creation step loads them.
// clang-format off
constexpr std::array<Logo, 5> kLogos{{
    {.image = {.name = "Image1", .left = 192, .top = 80, .width = 417, .height = 369, .center = true,
      .proportional = true, .transparent = true}, .file = "xmages\\logo\\logo.bmp"},
    {.image = {.name = "Image2", .left = 32, .top = 88, .width = 137, .height = 169, .center = true,
      .proportional = true, .transparent = true}, .file = "xmages\\logo\\delphi.bmp"},
    {.image = {.name = "Image6", .left = 32, .top = 368, .width = 153, .height = 105, .center = true,
      .proportional = true, .transparent = true}, .file = "xmages\\logo\\delphi2.bmp"},
    {.image = {.name = "Image4", .left = 640, .top = 344, .width = 113, .height = 129, .center = true,
      .proportional = true, .transparent = true}, .file = "xmages\\logo\\delphi3.bmp"},
    {.image = {.name = "Image3", .left = 608, .top = 200, .width = 169, .height = 97, .proportional = true,
      .transparent = true}, .file = "xmages\\logo\\borland.bmp"},
}};
// clang-format on
static_assert(kLogos.size() == 5);

// clang-format off
constexpr std::array<LabelSpec, 4> kLabels{{
    {.name = "Label6", .left = 240, .top = 144, .caption = "Version 3.0", .font = kVersion},
    {.name = "Label8", .left = 36, .top = 272, .caption = "A MICRO FOCUS COMPANY", .font = kVersion},
    {.name = "Label5", .left = 584, .top = 336, .caption = "Version 2007", .font = kVersion},
    {.name = "Label7", .left = 424, .top = 424, .caption = "Version 7.0", .font = kVersion},
}};
// clang-format on
constexpr const char* kDiscFile = "xmages\\logo\\disc.gif";
}  // namespace

TForm1::TForm1() : TScreen(ScreenId::Form1) {
  QWidget* c = Client();
  Image1 = new TImage(c, kLogos[0].image);
  Image2 = new TImage(c, kLogos[1].image);
  Image3Logo = new TImage(c, kLogos[4].image);
  Image4Logo = new TImage(c, kLogos[3].image);
  Image6 = new TImage(c, kLogos[2].image);
  Image8 = new TImage(c, {.name = "Image8",
                          .left = 300,
                          .top = 112,
                          .width = 49,
                          .height = 57,
                          .proportional = true,
                          .resource = ":/forms/star.bmp"});
  Image10 = new TImage(c, {.name = "Image10",
                           .left = 480,
                           .top = 392,
                           .width = 49,
                           .height = 57,
                           .proportional = true,
                           .transparent = true,
                           .resource = ":/forms/star.bmp"});
  Label6 = new TLabel(c, kLabels[0]);
  Label8 = new TLabel(c, kLabels[1]);
  Label5 = new TLabel(c, kLabels[2]);
  Label7 = new TLabel(c, kLabels[3]);
  Image9 = new TImage(
      Panel1,
      {.name = "Image9", .left = 32, .top = 12, .width = 21, .height = 21, .stretch = true, .transparent = true});
  OnCreate = [this](QObject* s) { FormCreate(s); };
  NavPanel->OnClick = [this](QObject* s) { Panel3Click(s); };
}

void TForm1::FormCreate(QObject*) {
  TImage* targets[] = {Image1, Image2, Image6, Image4Logo, Image3Logo};
  for (std::size_t i = 0; i < kLogos.size(); ++i) targets[i]->LoadFromFile(QString::fromLatin1(kLogos[i].file));
  ShadeFooter();
}

void TForm1::Panel3Click(QObject*) { SwitchScreen(ScreenId::Form2); }

void TForm1::BeforeOpeningPlayers() {
  LoadAnimation(DiscGif, kDiscFile);
  Image9->Assign(*DiscGif);
}

void TForm1::AfterClosingPlayers() { DiscGif.reset(); }

std::vector<const char*> StartScreenFiles() {
  std::vector<const char*> files;
  for (const Logo& logo : kLogos) files.push_back(logo.file);
  files.push_back(kDiscFile);
  return files;
}
