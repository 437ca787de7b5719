#include "KelPict.h"

TAboutBox1* AboutBox1 = nullptr;

namespace {
constexpr PictureBoxSpec kViewer{
    .form = {.name = "AboutBox1",
             .caption = "Название",
             .border = TBorderStyle::bsToolWindow,
             .icons = biSystemMenu,
             .clientWidth = 298,
             .clientHeight = 213,
             .color = clWhite,
             .position = TPosition::poDesigned,
             .left = 0,
             .top = 0},
    .image = {.name = "Image1",
              .left = 16,
              .top = 21,
              .width = 217,
              .height = 113,
              .proportional = true,
              .transparent = true},
};
}  // namespace

TAboutBox1::TAboutBox1() : TPictureBox(kViewer) {}

void ShowFigure(const QString& title, const QString& file, int W, int H, int w, int h) {
  AboutBox1->Close();
  AboutBox1->SetOuterSize(W, H);
  AboutBox1->SetCaption(title);
  AboutBox1->Image1->SetSize(w, h);
  AboutBox1->Image1->LoadFromFile(file);
  AboutBox1->SetVisible(true);
}
