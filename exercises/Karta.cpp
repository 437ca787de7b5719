#include "Karta.h"

TAboutBox2* AboutBox2 = nullptr;

namespace {
constexpr PictureBoxSpec kWindow{
    .form = {.name = "AboutBox2",
             .caption = "Название",
             .border = TBorderStyle::bsDialog,
             .icons = biSystemMenu,
             .clientWidth = 298,
             .clientHeight = 213,
             .color = clWhite,
             .position = TPosition::poDesigned,
             .left = 40,
             .top = 40},
    .image =
        {.name = "Image1", .left = 0, .top = 0, .width = 217, .height = 113, .proportional = true, .transparent = true},
    .okCloses = true,
};
}  // namespace

TAboutBox2::TAboutBox2() : TPictureBox(kWindow) {}
