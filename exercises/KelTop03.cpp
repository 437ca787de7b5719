#include "KelTop03.h"
#include "Ishod.h"
#include "Karta.h"
#include "KelUtil.h"
#include "KelPict.h"
#include "layout.h"
#include "processes.h"

#include <algorithm>

TForm35* Form35 = nullptr;
std::array<bool, 9> SampleProgramFlags{};

// clang-format off
constexpr std::array<SampleProgram, 9> kSamplePrograms{{
    {.button = &TForm35::BitBtn1, .fileLabel = "ZOOM.RAR", .program = "programs\\prog4\\upr15\\Zoom\\Zoom.exe", .archive = "Zoom.rar"},
    {.button = &TForm35::BitBtn2, .fileLabel = "MEYES.RAR", .program = "programs\\prog4\\upr15\\MEyes\\MouseEyes.exe", .archive = "MEyes.rar"},
    {.button = &TForm35::BitBtn6, .fileLabel = "TORUS.RAR", .program = "programs\\prog4\\upr15\\Torus\\Torus.exe", .archive = "Torus.rar"},
    {.button = &TForm35::BitBtn7, .fileLabel = "SCRFLIP.RAR", .program = "programs\\prog4\\upr15\\ScrFlip\\ScrFlip.exe", .archive = "ScrFlip.rar"},
    {.button = &TForm35::BitBtn8, .fileLabel = "SNOW.RAR", .program = "programs\\prog4\\upr15\\Snow\\Vostrel.exe", .archive = "Snow.rar"},
    {.button = &TForm35::BitBtn9, .fileLabel = "LAMP.RAR", .program = "programs\\prog4\\upr15\\Lamp\\Lamp.exe", .archive = "Lamp.rar"},
    {.button = &TForm35::BitBtn10, .fileLabel = "SEAWAR.RAR", .program = "programs\\prog4\\upr15\\SeaWar\\Vostrel.exe", .archive = "SeaWar.rar"},
    {.button = &TForm35::BitBtn11, .fileLabel = "TETRIS.RAR", .program = "programs\\prog4\\upr15\\Tetris\\Tetris.exe", .archive = "Tetris.rar"},
    {.button = &TForm35::BitBtn12, .fileLabel = "CHECK.RAR", .program = "programs\\prog4\\upr15\\Check\\WinDraught.exe", .archive = "Check.rar"},
}};
// clang-format on

namespace {
constexpr FontSpec kFont{.height = PointsToHeight(8)};
constexpr FontSpec kWhite{.height = PointsToHeight(8), .color = clWhite};
constexpr FontSpec kOlive{.height = PointsToHeight(8), .color = clOlive};
constexpr const char* kSourceFolder = "Папка С:\\DELPHIFILES\\SOURCE";

constexpr PanelSpec FigureButton(const char* name, int left, int top, const char* caption) {
  return {.name = name,
          .left = left,
          .top = top,
          .width = 73,
          .height = 17,
          .caption = caption,
          .color = clOlive,
          .font = kWhite};
}

QString ExerciseId(int series, int number) {
  return QStringLiteral("%1:%2").arg(series).arg(number, 2, 10, QLatin1Char('0'));
}
QString Folder(int series, int number) {
  return QStringLiteral("programs\\prog%1\\upr%2").arg(series).arg(number, 2, 10, QLatin1Char('0'));
}
}  // namespace

QString ExampleProgram(const Exercise& e) { return Folder(e.series, e.number) + QStringLiteral("\\Vostrel.exe"); }

QString ExampleListing(const Exercise& e) {
  return e.listing ? Folder(e.series, e.number) + QLatin1Char('\\') + QString::fromLatin1(e.listing) : QString();
}

QString InstructionFile(const Exercise& e) {
  return QStringLiteral("doc\\upr\\upr%1\\upr%2.rtf").arg(e.series).arg(e.number, 2, 10, QLatin1Char('0'));
}

namespace {
using Row = ControlRow<TForm35>;
// The screen's controls in the form's order: the figure buttons lie over the figure box, and the
// sample programs' box over the flag's place in it.
// clang-format off
constexpr std::array<Row, 33> kControls{{
    {.control = Row::Panel{&TForm35::Panel10, {.name = "Panel10", .left = 32, .top = 96, .width = 233, .height = 41,
      .caption = "0:00 НАЗВАНИЕ УПРАЖНЕНИЯ", .color = clMaroon, .inner = TBevelCut::bvLowered, .font = kWhite}}},
    {.control = Row::Panel{&TForm35::Panel9, {.name = "Panel9", .left = 296, .top = 96, .width = 465, .height = 25,
      .caption = "ИНСТРУКЦИЯ ПО ВЫПОЛНЕНИЮ УПРАЖНЕНИЯ", .color = clScrollBar, .inner = TBevelCut::bvLowered, .font = kOlive}}},
    {.control = Row::RichEdit{&TForm35::RichEdit1, {.name = "RichEdit1", .left = 296, .top = 152, .width = 465, .height = 297,
      .text = "RichEdit1", .color = clCream, .font = kFont}}},
    {.control = Row::GroupBox{&TForm35::GroupBox1, {.name = "GroupBox1", .left = 32, .top = 168, .width = 233, .height = 281,
      .color = clCream}}},
    {.control = Row::Label{&TForm35::Label5, {.name = "Label5", .left = 65, .top = 16, .caption = "ВЫБОР РИСУНКОВ",
      .font = kOlive}}, .on = "GroupBox1"},
    {.control = Row::Image{&TForm35::SmileImage, {.name = "Image3", .left = 16, .top = 16, .width = 25, .height = 25,
      .center = true}}, .on = "GroupBox1"},
    {.control = Row::Image{&TForm35::WinkImage, {.name = "Image4", .left = 192, .top = 16, .width = 25, .height = 25,
      .center = true}}, .on = "GroupBox1"},
    {.control = Row::Image{&TForm35::Image1, {.name = "Image1", .left = 93, .top = 48, .width = 65, .height = 65,
      .center = true, .transparent = true, .resource = ":/forms/compasses.bmp"}}, .on = "GroupBox1"},
    {.control = Row::Image{&TForm35::FlagImage, {.name = "Image5", .left = 105, .top = 111, .width = 33, .height = 33,
      .center = true}}, .on = "GroupBox1"},
    {.control = Row::Label{&TForm35::Label6, {.name = "Label6", .left = 34, .top = 258, .caption = "", .font = kOlive}},
     .on = "GroupBox1", .hidden = true},
    {.control = Row::GroupBox{&TForm35::GroupBox2, {.name = "GroupBox2", .left = 16, .top = 105, .width = 201, .height = 145,
      .caption = "ПРОГРАММЫ", .font = kOlive, .color = clCream}}, .on = "GroupBox1", .hidden = true},
    {.control = Row::BitBtn{&TForm35::BitBtn1, {.name = "BitBtn1", .left = 8, .top = 24, .width = 57, .height = 25,
      .caption = "Zoom", .font = kFont}}, .on = "GroupBox2"},
    {.control = Row::BitBtn{&TForm35::BitBtn2, {.name = "BitBtn2", .left = 72, .top = 24, .width = 57, .height = 25,
      .caption = "MEyes", .font = kFont}}, .on = "GroupBox2"},
    {.control = Row::BitBtn{&TForm35::BitBtn6, {.name = "BitBtn6", .left = 136, .top = 24, .width = 57, .height = 25,
      .caption = "Torus", .font = kFont}}, .on = "GroupBox2"},
    {.control = Row::BitBtn{&TForm35::BitBtn7, {.name = "BitBtn7", .left = 8, .top = 64, .width = 57, .height = 25,
      .caption = "ScrFlip", .font = kFont}}, .on = "GroupBox2"},
    {.control = Row::BitBtn{&TForm35::BitBtn8, {.name = "BitBtn8", .left = 72, .top = 64, .width = 57, .height = 25,
      .caption = "Snow", .font = kFont}}, .on = "GroupBox2"},
    {.control = Row::BitBtn{&TForm35::BitBtn9, {.name = "BitBtn9", .left = 136, .top = 64, .width = 57, .height = 25,
      .caption = "Lamp", .font = kFont}}, .on = "GroupBox2"},
    {.control = Row::BitBtn{&TForm35::BitBtn10, {.name = "BitBtn10", .left = 8, .top = 104, .width = 57, .height = 25,
      .caption = "SeaWar", .font = kFont}}, .on = "GroupBox2"},
    {.control = Row::BitBtn{&TForm35::BitBtn11, {.name = "BitBtn11", .left = 72, .top = 104, .width = 57, .height = 25,
      .caption = "Tetris", .font = kFont}}, .on = "GroupBox2"},
    {.control = Row::BitBtn{&TForm35::BitBtn12, {.name = "BitBtn12", .left = 136, .top = 104, .width = 57, .height = 25,
      .caption = "Check", .font = kFont}}, .on = "GroupBox2"},
    {.control = Row::Panel{&TForm35::Panel18, FigureButton("Panel18", 64, 312, "Рисунок 1")}, .hidden = true},
    {.control = Row::Panel{&TForm35::Panel19, FigureButton("Panel19", 160, 312, "Рисунок 2")}, .hidden = true},
    {.control = Row::Panel{&TForm35::Panel20, FigureButton("Panel20", 64, 352, "Рисунок 3")}, .hidden = true},
    {.control = Row::Panel{&TForm35::Panel21, FigureButton("Panel21", 160, 352, "Рисунок 4")}, .hidden = true},
    {.control = Row::Panel{&TForm35::Panel25, FigureButton("Panel25", 112, 352, "Рисунок 3")}, .hidden = true},
    {.control = Row::Panel{&TForm35::Panel22, FigureButton("Panel22", 112, 392, "Рисунок №5")}, .hidden = true},
    {.control = Row::Panel{&TForm35::Panel4, FigureButton("Panel4", 112, 320, "Рисунок")}, .hidden = true},
    {.control = Row::Image{&TForm35::SaveFlagImage, {.name = "Image6", .left = 32, .top = 456, .width = 33, .height = 33,
      .center = true}}},
    {.control = Row::Panel{&TForm35::Panel12, {.name = "Panel12", .left = 64, .top = 464, .width = 89, .height = 25,
      .inner = TBevelCut::bvLowered, .font = {.height = PointsToHeight(8), .color = clBlack}}}, .hidden = true},
    {.control = Row::SpeedButton{&TForm35::SpeedButton2, {.name = "SpeedButton2", .left = 160, .top = 464, .width = 24,
      .height = 25, .caption = "", .glyph = ":/forms/diskette.bmp"}}, .hint = "СОХРАНИТЬ", .hidden = true},
    {.control = Row::BitBtn{&TForm35::BitBtn4, {.name = "BitBtn4", .left = 296, .top = 464, .width = 137, .height = 25,
      .caption = "СКОПИРОВАТЬ ТЕКСТ", .font = kFont}}, .hint = "ВЫДЕЛИТЕ ФРАГМЕНТ ТЕКСТА"},
    {.control = Row::BitBtn{&TForm35::BitBtn5, {.name = "BitBtn5", .left = 464, .top = 464, .width = 129, .height = 25,
      .caption = "СМОТРЕТЬ ЛИСТИНГ", .font = kFont}}},
    {.control = Row::BitBtn{&TForm35::BitBtn3, {.name = "BitBtn3", .left = 624, .top = 464, .width = 137, .height = 25,
      .caption = "ЗАПУСК ПРОГРАММЫ", .font = kFont}}},
}};
// clang-format on
static_assert(StandsOnEarlierRows<TForm35>(kControls));
}  // namespace

TForm35::TForm35() : TScreen(ScreenId::Form35) {
  PlaceControls<TForm35>(*this, kControls);
  for (std::size_t i = 0; i < kSamplePrograms.size(); ++i) {
    SampleButtons[i] = this->*kSamplePrograms[i].button;
    SampleButtons[i]->OnClick = [this, i](QObject*) { SampleClick(i); };
  }
  for (TPanel* p : {Panel18, Panel19, Panel20, Panel21, Panel25, Panel22, Panel4})
    p->OnClick = [this, p](QObject*) { FigureClick(p); };
  BitBtn3->OnClick = [this](QObject* s) { BitBtn3Click(s); };
  BitBtn4->OnClick = [this](QObject* s) { BitBtn4Click(s); };
  BitBtn5->OnClick = [this](QObject* s) { BitBtn5Click(s); };
  SpeedButton2->OnClick = [this](QObject* s) { SpeedButton2Click(s); };
  Timer1 = std::make_unique<TTimer>(this, 3000, false);
  Timer1->OnTimer = [this](QObject* s) { Timer1Timer(s); };
  OnShow = [this](QObject* s) { SpeedButton1Click(s); };
  OnHide = [this](QObject* s) { FormHide(s); };
  OnCreate = [this](QObject* s) { FormCreate(s); };
}

void TForm35::FormCreate(QObject*) {
  ShadeFooter();
  Panel10->SetColor(DarkenColor(clMaroon, 15));
  TimerTicks = 0;
  SaveHintShown = false;
  SetActiveControl(NavPanel);
}

void TForm35::BeforeOpeningPlayers() { SampleProgramFlags.fill(false); }

const Exercise* TForm35::Current() const {
  for (const Exercise& e : kExercises)
    if (ExerciseFlags[std::size_t(ExerciseSlot(e))]) return &e;
  return nullptr;
}

std::vector<TPanel*> TForm35::FigureButtons(const Exercise& e) const {
  switch (e.FigureCount()) {
    case 1: return {Panel4};
    case 2: return {Panel18, Panel19};
    case 3: return {Panel18, Panel19, Panel25};
    case 4: return {Panel18, Panel19, Panel20, Panel21};
    case 5: return {Panel18, Panel19, Panel20, Panel21, Panel22};
    default: return {};
  }
}

void TForm35::SpeedButton1Click(QObject*) {
  GroupBox2->hide();
  TimerTicks = 0;
  SaveHintShown = false;
  LoadAnimation(SmileGif, kSmileGifFile);
  SmileImage->Assign(*SmileGif);
  LoadAnimation(WinkGif, kWinkGifFile);
  WinkImage->Assign(*WinkGif);
  Timer1->SetEnabled(true);
  FlagImage->show();
  SaveFlagImage->hide();
  LoadAnimation(FlagGif, kFlagGifFile);
  FlagImage->Assign(*FlagGif);
  const Exercise* e = Current();
  if (!e) return;
  Panel9->SetCaption(QStringLiteral("ИНСТРУКЦИЯ ПО ВЫПОЛНЕНИЮ УПРАЖНЕНИЯ  ") + ExerciseId(e->series, e->number));
  Panel10->SetCaption(QString::fromUtf8(e->title));
  if (e->FigureCount() == 1) Panel4->show();
  if (e->samplePrograms) GroupBox2->show();
  if (e->fileLabel) {
    Panel12->show();
    Panel12->SetCaption(QString::fromUtf8(e->fileLabel));
    Label6->SetCaption(QString::fromUtf8(e->folderLabel));
    Label6->show();
    SpeedButton2->show();
  }
  // The numbered buttons are set for every exercise; the single-figure button is only ever shown
  // here, and hidden by the leave steps.
  const std::vector<TPanel*> shown = FigureButtons(*e);
  for (TPanel* p : {Panel18, Panel19, Panel20, Panel21, Panel22, Panel25})
    p->setVisible(std::find(shown.begin(), shown.end(), p) != shown.end());
  RichEdit1->LoadFromFile(InstructionFile(*e));
  SetActiveControl(RichEdit1);
}

void TForm35::Timer1Timer(QObject*) {
  ++TimerTicks;
  FlagImage->hide();
  const Exercise* e = Current();
  if (!SaveHintShown && e && e->fileLabel) {
    SaveFlagImage->show();
    if (FlagGif) SaveFlagImage->Assign(*FlagGif);
    SaveHintShown = true;
  }
  if ((TimerTicks == 1 && !SaveHintShown) || (TimerTicks == 2 && SaveHintShown)) {
    Timer1->SetEnabled(false);
    SaveFlagImage->hide();
  }
}

void TForm35::FormHide(QObject*) {
  TimerTicks = 0;
  SaveHintShown = false;
  Timer1->SetEnabled(false);
  FlagImage->hide();
  SaveFlagImage->hide();
}

void TForm35::BitBtn3Click(QObject*) {
  if (const Exercise* e = Current()) kp::StartProgram(ExampleProgram(*e));
}

void TForm35::BitBtn4Click(QObject*) { RichEdit1->CopyToClipboard(); }

void TForm35::BitBtn5Click(QObject*) {
  AboutBox3->Close();
  const Exercise* e = Current();
  const QString listing = e ? ExampleListing(*e) : QString();
  if (listing.isEmpty()) return;  // 4:15 has none
  AboutBox3->RichEdit1->LoadFromFile(listing);
  AboutBox3->SetVisible(true);
}

void TForm35::FigureClick(const TPanel* button) {
  // Each exercise on its own: the flags are one-hot, so one exercise at most shows its figure.
  for (const Exercise& e : kExercises) {
    if (!ExerciseFlags[std::size_t(ExerciseSlot(e))]) continue;
    const std::vector<TPanel*> buttons = FigureButtons(e);
    const auto at = std::find(buttons.begin(), buttons.end(), button);
    if (at == buttons.end()) continue;
    const ExerciseFigure& f = e.figures[std::size_t(at - buttons.begin())];
    ShowFigure(QString::fromUtf8(f.title), QString::fromLatin1(f.file), f.W, f.H, f.w, f.h);
  }
}

void TForm35::SampleClick(std::size_t sample) {
  const SampleProgram& p = kSamplePrograms[sample];
  SampleProgramFlags.fill(false);
  SampleProgramFlags[sample] = true;
  Panel12->show();
  Panel12->SetCaption(QString::fromUtf8(p.fileLabel));
  Label6->SetCaption(QString::fromUtf8(kSourceFolder));
  Label6->show();
  SpeedButton2->show();
  kp::StartProgram(QString::fromLatin1(p.program));
}

void TForm35::LeaveSteps() {
  Panel12->hide();
  Label6->hide();
  SpeedButton2->hide();
  Panel4->hide();
  AboutBox1->Close();
  AboutBox2->Close();
  AboutBox3->Close();
}
