#include "KelUtil.h"

TForm5* Form5 = nullptr;

namespace {
constexpr FontSpec kHeaderFont{.height = PointsToHeight(8), .color = clWhite};
constexpr std::array<TColor, 4> kSeriesColour{clOlive, clTeal, clPurple, clGreen};
constexpr std::array<const char*, 4> kHeaderNames{"Panel7", "Panel8", "Panel9", "Panel10"};
constexpr std::array<const char*, 4> kHeaderCaptions{"1. ОСНОВЫ  РАБОТЫ", "2. ПРОСТЫЕ  ЗАДАЧИ", "3. ПРИКЛАДНЫЕ ЗАДАЧИ",
                                                     "4. ИГРЫ  И  ЭФФЕКТЫ"};

constexpr int SeriesLeft(int series) { return 40 + 184 * (series - 1); }
}  // namespace

TForm5::TForm5() : TScreen(ScreenId::Form5) {
  QWidget* c = Client();
  for (std::size_t s = 0; s < SeriesHeaders.size(); ++s)
    SeriesHeaders[s] = new TPanel(c, {.name = kHeaderNames[s],
                                      .left = SeriesLeft(int(s) + 1),
                                      .top = 96,
                                      .width = 161,
                                      .height = 25,
                                      .caption = kHeaderCaptions[s],
                                      .color = clMaroon,
                                      .inner = TBevelCut::bvLowered,
                                      .font = kHeaderFont});
  for (std::size_t i = 0; i < kExercises.size(); ++i) {
    const Exercise& e = kExercises[i];
    ExercisePanels[i] =
        new TPanel(c, {.name = e.panel,
                       .left = SeriesLeft(e.series),
                       .top = 128 + 24 * (e.number - 1),
                       .width = 161,
                       .height = 17,
                       .caption = e.caption,
                       .font = {.height = PointsToHeight(8), .color = kSeriesColour[std::size_t(e.series - 1)]},
                       .alignment = TAlignment::taLeftJustify});
    ExercisePanels[i]->OnClick = [this, i](QObject*) { ExerciseClick(i); };
  }
  AddDecorations(Panel1, {.name = "Image3", .left = 371, .top = 19, .width = 33, .height = 33},
                 {.name = "Image4", .left = 371, .top = 28, .width = 33, .height = 33}, false);
  OnCreate = [this](QObject* s) { FormCreate(s); };
}

void TForm5::FormCreate(QObject*) {
  ShadeFooter();
  SetActiveControl(NavPanel);
}

void TForm5::ExerciseClick(std::size_t exercise) {
  ExerciseFlags.fill(false);
  ExerciseFlags[std::size_t(ExerciseSlot(kExercises[exercise]))] = true;
  SwitchScreen(ScreenId::Form35);
}
