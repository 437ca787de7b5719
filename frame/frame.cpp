#include "frame.h"
#include "KelAbot.h"
#include "application.h"
#include "dialogs.h"
#include "layout.h"

#include <algorithm>

namespace {
constexpr FontSpec kMaker{.color = clMaroon, .bold = true};
constexpr FontSpec kProduct{.color = clOlive, .bold = true};
constexpr FontSpec kTitle{.name = "Arial", .height = -13, .color = clTeal, .bold = true};
constexpr FontSpec kFooterText{.color = clWhite};
constexpr FontSpec kNav{.color = clTeal};

constexpr const char* kHomePicture = ":/forms/home.bmp";
constexpr const char* kFooterPicture = ":/forms/footer.bmp";

// In the order the screens set, open and close them.
struct PlayerFile {
  unsigned bit;
  const char* name;
  const char* file;
  std::unique_ptr<kp::TMediaPlayer> TScreen::*slot;
};
const std::array<PlayerFile, 3> kPlayerFiles{{
    {.bit = kNotify, .name = "MediaPlayer1", .file = "sound/notify.wav", .slot = &TScreen::MediaPlayer1},
    {.bit = kDing, .name = "MediaPlayer2", .file = "sound/ding.wav", .slot = &TScreen::MediaPlayer2},
    {.bit = kRec, .name = "MediaPlayer3", .file = "sound/rec.wav", .slot = &TScreen::MediaPlayer3},
}};

// Every top-level item carries a small bitmap stored with the form; the subitems carry none.
struct SectionItem {
  const char* name;
  const char* caption;
  ScreenId target;
  const char* bitmap;
};
// clang-format off
constexpr std::array<SectionItem, 5> kSections{{
    {.name = "N25", .caption = "Среда Delphi", .target = ScreenId::Form36, .bitmap = ":/forms/menu_environment.bmp"},
    {.name = "N1", .caption = "Object Pascal", .target = ScreenId::Form37, .bitmap = ":/forms/menu_language.bmp"},
    {.name = "N2", .caption = "Упражнения", .target = ScreenId::Form5, .bitmap = ":/forms/menu_exercises.bmp"},
    {.name = "N3", .caption = "Справочники", .target = ScreenId::Form38, .bitmap = ":/forms/menu_reference.bmp"},
    {.name = "N4", .caption = "Библиотека VCL", .target = ScreenId::Form59, .bitmap = ":/forms/menu_library.bmp"},
}};
// clang-format on
constexpr const char* kExitMenuBitmap = ":/forms/menu_exit.bmp";

// The screens by their place in the window set, as each is created; nothing else needs to know
// every screen to go from one to another.
std::array<TScreen*, 8>& Screens() {
  static std::array<TScreen*, 8> screens{};
  return screens;
}

TScreen* MainScreen() { return ScreenFor(ScreenId::Form1); }
}  // namespace

std::array<bool, 120> ExerciseFlags{};

TScreen* ScreenFor(ScreenId id) { return Screens()[std::size_t(id)]; }

// clang-format off
constexpr std::array<FrameSpec, 8> kFrames{{
    {.id = ScreenId::Form1, .name = "Form1", .caption = "Среда программирования DELPHI",
     .title = "ПРОГРАММИРОВАНИЕ В СРЕДЕ DELPHI", .titleLeft = 400, .titleWidth = 0, .footer = "Panel2",
     .nav = "Panel3", .navCaption = "НАЧАТЬ", .navTarget = ScreenId::Form2, .leftStrip = "Panel4",
     .rightStrip = "Panel5", .players = kDing, .aboutItem = "N9", .exitItem = "N10", .start = true},
    {.id = ScreenId::Form2, .name = "Form2", .caption = "Выбор режимов работы программы",
     .title = "ВЫБОР РЕЖИМОВ РАБОТЫ ПРОГРАММЫ", .titleLeft = 399, .titleWidth = 276, .footer = "Panel2",
     .nav = "Panel3", .navCaption = "В НАЧАЛО", .navTarget = ScreenId::Form1, .leftStrip = "Panel4",
     .rightStrip = "Panel5", .players = kDing, .aboutItem = "N10", .exitItem = "N11"},
    {.id = ScreenId::Form5, .name = "Form5", .caption = "Выбор упражнений по программированию",
     .title = "УПРАЖНЕНИЯ ПО ПРОГРАММИРОВАНИЮ", .titleLeft = 408, .titleWidth = 0, .footer = "Panel2",
     .nav = "Panel3", .navCaption = "В МЕНЮ", .navTarget = ScreenId::Form2, .leftStrip = "Panel4",
     .rightStrip = "Panel5", .players = kNotify | kDing, .aboutItem = "N9", .exitItem = "N10"},
    {.id = ScreenId::Form35, .name = "Form35", .caption = "Выполнение упражнений по программированию",
     .title = "УПРАЖНЕНИЯ ПО ПРОГРАММИРОВАНИЮ В DELPHI", .titleLeft = 304, .titleWidth = 0,
     .footer = "Panel5", .nav = "Panel6", .navCaption = "УПРАЖНЕНИЯ", .navTarget = ScreenId::Form5,
     .leftStrip = "Panel7", .rightStrip = "Panel8", .players = kNotify | kDing | kRec, .aboutItem = "N9",
     .exitItem = "N10", .wide = true},
    {.id = ScreenId::Form36, .name = "Form36", .caption = "Описание системы программирования DELPHI",
     .title = "СИСТЕМА ПРОГРАММИРОВАНИ BORLAND DELPHI", .titleLeft = 304, .titleWidth = 0,
     .footer = "Panel5", .nav = "Panel6", .navCaption = "В МЕНЮ", .navTarget = ScreenId::Form2,
     .leftStrip = "Panel7", .rightStrip = "Panel8", .players = kNotify | kDing | kRec, .aboutItem = "N9",
     .exitItem = "N10"},
    {.id = ScreenId::Form37, .name = "Form37", .caption = "Описание языка программирования OBJECT PASCAL",
     .title = "ЯЗЫК ПРОГРАММИРОВАНИЯ OBJECT PASCAL", .titleLeft = 304, .titleWidth = 0, .footer = "Panel5",
     .nav = "Panel6", .navCaption = "В МЕНЮ", .navTarget = ScreenId::Form2, .leftStrip = "Panel7",
     .rightStrip = "Panel8", .players = kNotify | kDing | kRec, .aboutItem = "N9", .exitItem = "N10"},
    {.id = ScreenId::Form38, .name = "Form38",
     .caption = "Справочный материал по среде DELPHI и языку программирования PASCAL",
     .title = "СПРАВОЧНИКИ ПО СРЕДЕ DELPHI И ЯЗЫКУ PASCAL", .titleLeft = 304, .titleWidth = 0,
     .footer = "Panel5", .nav = "Panel6", .navCaption = "В МЕНЮ", .navTarget = ScreenId::Form2,
     .leftStrip = "Panel7", .rightStrip = "Panel8", .players = kNotify | kDing | kRec, .aboutItem = "N9",
     .exitItem = "N10"},
    {.id = ScreenId::Form59, .name = "Form59", .caption = "Описание компонентов библиотеки VCL",
     .title = "БИБЛИОТЕКА ВИЗУАЛЬНЫХ КОМПОНЕНТОВ VCL", .titleLeft = 344, .titleWidth = 0,
     .footer = "Panel5", .nav = "Panel6", .navCaption = "В МЕНЮ", .navTarget = ScreenId::Form2,
     .leftStrip = "Panel7", .rightStrip = "Panel8", .players = kNotify | kDing, .aboutItem = "N9",
     .exitItem = "N10", .font = {.color = clWhite, .bold = true}},
}};
// clang-format on
// A screen's frame is found by its place in the window set.
static_assert([] {
  for (std::size_t i = 0; i < kFrames.size(); ++i)
    if (kFrames[i].id != ScreenId(i)) return false;
  return true;
}());

static_assert(kFrames.size() == 8, "eight full-size screens");

TColor DarkenColor(TColor color, std::uint8_t percent) {
  const TColor rgb = ColorToRGB(color);
  int channel[3] = {rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF};
  for (int& x : channel) x = (x - MulDiv(x, percent, 100)) & 0xFF;
  return RGB(channel[0], channel[1], channel[2]);
}

namespace {
FormSpec FormFor(const FrameSpec& s) {
  return {.name = s.name,
          .caption = s.caption,
          .border = TBorderStyle::bsSingle,
          .icons = biSystemMenu | biMinimize,
          .clientWidth = 792,
          .clientHeight = 546,
          .color = clCream,
          .font = s.font,
          .position = s.start ? TPosition::poScreenCenter : TPosition::poOwnerFormCenter};
}
}  // namespace

namespace {
using Row = ControlRow<TScreen>;
// The frame's controls, in the order every screen makes them: the header with its labels and home
// picture, the footer with its label, icon and navigation panel, the two side strips.
// clang-format off
constexpr std::array<Row, 11> FrameControls(const FrameSpec& s) {
  return {{
      {.control = Row::Panel{&TScreen::Panel1, {.name = "Panel1", .left = -8, .top = 0, .width = 805, .height = 73,
        .color = clScrollBar, .outer = TBevelCut::bvNone}}},
      {.control = Row::Label{&TScreen::MakerLabel, {.name = "Label2", .left = s.start ? 60 : 32, .top = 16,
        .caption = "Dravex", .font = kMaker}}, .on = "Panel1"},
      {.control = Row::Label{&TScreen::ProductLabel, {.name = "Label3", .left = 32, .top = 40,
        .caption = "КЕЛМОРА DELPHI", .font = kProduct}}, .on = "Panel1"},
      {.control = Row::Label{&TScreen::TitleLabel, {.name = "Label4", .left = s.titleLeft, .top = 32, .caption = s.title,
        .font = kTitle, .width = s.titleWidth,
        .alignment = s.titleWidth ? TAlignment::taRightJustify : TAlignment::taLeftJustify}}, .on = "Panel1"},
      {.control = Row::Image{&TScreen::HomeImage, {.name = s.start ? "Image5" : "Image2", .left = 752, .top = 16,
        .width = 37, .height = 41, .proportional = true, .transparent = true,
        .hint = s.start ? "" : "В НАЧАЛО ПРОГРАММЫ", .resource = kHomePicture}}, .on = "Panel1"},
      {.control = Row::Panel{&TScreen::Footer, {.name = s.footer, .left = -8, .top = 505, .width = 805, .height = 42,
        .color = clMaroon, .outer = TBevelCut::bvNone}}},
      {.control = Row::Label{&TScreen::FooterLabel, {.name = "Label1", .left = 72, .top = 16,
        .caption = "QUORVELL Training System", .font = kFooterText}}, .on = s.footer},
      {.control = Row::Image{&TScreen::FooterIcon, {.name = "Image7", .left = s.wide ? 664 : 688, .top = 15, .width = 17,
        .height = 17, .transparent = true, .resource = kFooterPicture}}, .on = s.footer},
      {.control = Row::Panel{&TScreen::NavPanel, {.name = s.nav, .left = s.wide ? 688 : 712, .top = 16,
        .width = s.wide ? 97 : 73, .height = 17, .caption = s.navCaption, .color = clScrollBar,
        .inner = TBevelCut::bvLowered, .font = kNav}}, .on = s.footer},
      {.control = Row::Panel{&TScreen::LeftStrip, {.name = s.leftStrip, .left = 0, .top = 72, .width = 4, .height = 433,
        .color = clScrollBar, .outer = TBevelCut::bvNone}}},
      {.control = Row::Panel{&TScreen::RightStrip, {.name = s.rightStrip, .left = 788, .top = 72, .width = 4,
        .height = 433, .color = clScrollBar, .outer = TBevelCut::bvNone}}},
  }};
}
// clang-format on
static_assert(std::ranges::all_of(kFrames, [](const FrameSpec& s) {
  const auto rows = FrameControls(s);
  return StandsOnEarlierRows<TScreen>(rows);
}));
}  // namespace

TScreen::TScreen(ScreenId id) : TForm(FormFor(kFrames[std::size_t(id)])), spec_(kFrames[std::size_t(id)]) {
  const FrameSpec& spec = spec_;
  Screens()[std::size_t(spec.id)] = this;
  PlaceControls<TScreen>(*this, FrameControls(spec));
  for (const PlayerFile& p : kPlayerFiles)
    if (spec.players & p.bit) this->*p.slot = std::make_unique<kp::TMediaPlayer>(QString::fromLatin1(p.name));
  // The bar is built when the screen is first shown or its menu is asked for: start-up builds
  // the start screen's only.
  SetMenuWhenNeeded([this] { BuildMenu(); });

  NavPanel->OnClick = [this, target = spec.navTarget](QObject*) { SwitchScreen(target); };
  if (!spec.start) HomeImage->OnClick = [this](QObject*) { SwitchScreen(ScreenId::Form1); };
  OnActivate = [this](QObject* s) { Button1Click(s); };
  OnDeactivate = [this](QObject* s) { Button2Click(s); };
  if (!spec.start) OnClose = [](QObject*, TCloseAction&) { MainScreen()->Close(); };
}

TScreen::~TScreen() {
  if (ScreenFor(spec_.id) == this) Screens()[std::size_t(spec_.id)] = nullptr;
}

void TScreen::BuildMenu() {
  MainMenu1 = std::make_unique<TMainMenu>();
  for (const SectionItem& item : kSections) {
    const bool self = item.target == spec_.id;
    TMenuItem* menuItem = MainMenu1->Add(QString::fromLatin1(item.name), QString::fromUtf8(item.caption), !self,
                                         QString::fromLatin1(item.bitmap));
    if (!self) menuItem->OnClick = [this, target = item.target](QObject*) { SwitchScreen(target); };
  }
  TMenuItem* exitMenu =
      MainMenu1->Add(QStringLiteral("N27"), QStringLiteral("Выход"), true, QString::fromLatin1(kExitMenuBitmap));
  exitMenu->Add(QString::fromLatin1(spec_.aboutItem), QStringLiteral("О программе"))->OnClick = [this](QObject* s) {
    ShowAbout(s);
  };
  exitMenu->Add(QString::fromLatin1(spec_.exitItem), QStringLiteral("Выход"))->OnClick = [this](QObject* s) {
    ConfirmExit(s);
  };
  SetMenu(MainMenu1.get());
}

void TScreen::ShadeFooter() { Footer->SetColor(DarkenColor(clMaroon, 25)); }

void TScreen::AddDecorations(QWidget* parent, const ImageSpec& flag, const ImageSpec& smile, bool hideWithScreen) {
  Image3 = new TImage(parent, flag);
  Image4 = new TImage(parent, smile);
  Timer1 = std::make_unique<TTimer>(this, 3000, false);
  Timer1->OnTimer = [this](QObject* s) { Timer1Timer(s); };
  OnShow = [this](QObject* s) { FormShow(s); };
  if (hideWithScreen) OnHide = [this](QObject* s) { FormHide(s); };
}

void TScreen::AddMarker(QWidget* parent, const ImageSpec& marker) {
  Marker = new TImage(parent, marker);
  Marker->hide();
}

void TScreen::Button1Click(QObject*) {
  BeforeOpeningPlayers();
  for (const PlayerFile& p : kPlayerFiles)
    if (const auto& player = this->*p.slot) player->FileName = QString::fromLatin1(p.file);
  for (const PlayerFile& p : kPlayerFiles)
    if (const auto& player = this->*p.slot) player->Open();
}

void TScreen::Button2Click(QObject*) {
  for (const PlayerFile& p : kPlayerFiles)
    if (const auto& player = this->*p.slot) player->Close();
  AfterClosingPlayers();
}

void TScreen::FormShow(QObject*) {
  Timer1->SetEnabled(true);
  LoadAnimation(FlagGif, kFlagGifFile);
  LoadAnimation(SmileGif, kSmileGifFile);
  Image3->Assign(*FlagGif);
  Image4->Assign(*SmileGif);
  Image3->show();
  Image4->hide();
  if (!Marker) return;
  Marker->hide();
  LoadAnimation(WinkGif, kWinkGifFile);
  Marker->Assign(*WinkGif);
  Marker->setVisible(MarkerShown());
}

void TScreen::Timer1Timer(QObject*) {
  Image3->hide();
  Image4->show();
  Timer1->SetEnabled(false);
}

void TScreen::FormHide(QObject*) {
  Timer1->SetEnabled(false);
  Image3->hide();
  Image4->hide();
  if (Marker) Marker->hide();
}

void TScreen::SwitchScreen(ScreenId target) {
  LeaveSteps();
  TScreen* next = ScreenFor(target);
  HandOverTo(next);  // hidden now, off the desktop once the target is drawn over it
  next->SetVisible(true);
}

void TScreen::ConfirmExit(QObject*) {
  MediaPlayer2->Play();
  if (ConfirmYesNo(QStringLiteral("Вы хотите выйти из программы?")) == mrYes) MainScreen()->Close();
}

void TScreen::ShowAbout(QObject*) { AboutBox->SetVisible(true); }

std::vector<const char*> FrameSoundFiles() {
  std::vector<const char*> files;
  for (const PlayerFile& p : kPlayerFiles) files.push_back(p.file);
  return files;
}

std::vector<const char*> FrameDecorationFiles() { return {kFlagGifFile, kSmileGifFile, kWinkGifFile}; }

void LoadAnimation(std::shared_ptr<TGIFImage>& holder, const char* file) {
  holder = std::make_shared<TGIFImage>();
  holder->Animate = true;
  holder->LoadFromFile(QString::fromLatin1(file));
}
