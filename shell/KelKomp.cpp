#include "KelKomp.h"
#include "KelPict.h"
#include "layout.h"

#include <algorithm>

TForm59* Form59 = nullptr;
std::array<bool, 9> PageFlags{};
std::array<bool, 91> ComponentFlags{};
const char* const kKompWelcome = "doc\\topic\\komp\\logo.rtf";

namespace {
constexpr FontSpec kPanelFont{.color = clWhite};
constexpr FontSpec kSingleFont{.name = "Arial", .height = -12, .color = clWhite};
constexpr FontSpec kGroupFont{.color = clOlive};
constexpr const char* kNoComponent = "---";
constexpr const char* kComponentGroup = " ВЫБОР КОМПОНЕНТА VCL ";

// The components of each page, in slot order: the slot's caption and its article. Where the
// article's title differs from the caption (DIALOGS, CustDlg, TPiture), the record says so.
// clang-format off
constexpr Component kStandard[] = {
    {.caption = "MainMenu", .file = "doc\\topic\\komp\\komp01\\mainmenu.rtf"},
    {.caption = "Frames", .file = "doc\\topic\\komp\\komp01\\frames.rtf"},
    {.caption = "Label", .file = "doc\\topic\\komp\\komp01\\label.rtf"},
    {.caption = "PopupMenu", .file = "doc\\topic\\komp\\komp01\\popupmenu.rtf"},
    {.caption = "Memo", .file = "doc\\topic\\komp\\komp01\\memo.rtf"},
    {.caption = "Edit", .file = "doc\\topic\\komp\\komp01\\edit.rtf"},
    {.caption = "RadioButton", .file = "doc\\topic\\komp\\komp01\\radiobutton.rtf"},
    {.caption = "CheckBox", .file = "doc\\topic\\komp\\komp01\\checkbox.rtf"},
    {.caption = "Button", .file = "doc\\topic\\komp\\komp01\\button.rtf"},
    {.caption = "ComboBox", .file = "doc\\topic\\komp\\komp01\\combobox.rtf"},
    {.caption = "ScrollBar", .file = "doc\\topic\\komp\\komp01\\scrollbar.rtf"},
    {.caption = "ListBox", .file = "doc\\topic\\komp\\komp01\\listbox.rtf"},
    {.caption = "RadioGroup", .file = "doc\\topic\\komp\\komp01\\radiogroup.rtf"},
    {.caption = "GroupBox", .file = "doc\\topic\\komp\\komp01\\groupbox.rtf"},
    {.caption = "Panel", .file = "doc\\topic\\komp\\komp01\\panel.rtf"},
    {.caption = "ActionList", .file = "doc\\topic\\komp\\komp01\\actionlist.rtf"},
};
constexpr Component kAdditional[] = {
    {.caption = "SpeedButton", .file = "doc\\topic\\komp\\komp02\\speedbutton.rtf"},
    {.caption = "MaskEdit", .file = "doc\\topic\\komp\\komp02\\maskedit.rtf"},
    {.caption = "BitBtn", .file = "doc\\topic\\komp\\komp02\\bitbtn.rtf"},
    {.caption = "StringGrid", .file = "doc\\topic\\komp\\komp02\\stringgrid.rtf"},
    {.caption = "DrawGrid", .file = "doc\\topic\\komp\\komp02\\drawgrid.rtf"},
    {.caption = "Image", .file = "doc\\topic\\komp\\komp02\\image.rtf"},
    {.caption = "ScrollBox", .file = "doc\\topic\\komp\\komp02\\scrollbox.rtf"},
    {.caption = "StaticText", .file = "doc\\topic\\komp\\komp02\\statictext.rtf"},
    {.caption = "Shape", .file = "doc\\topic\\komp\\komp02\\shape.rtf"},
    {.caption = "CheckListBox", .file = "doc\\topic\\komp\\komp02\\checklistbox.rtf"},
    {.caption = "ControlBar", .file = "doc\\topic\\komp\\komp02\\controlbar.rtf"},
    {.caption = "Bevel", .file = "doc\\topic\\komp\\komp02\\bevel.rtf"},
    {.caption = "ApplicationEvents", .file = "doc\\topic\\komp\\komp02\\applicationevents.rtf"},
    {.caption = "LabelEdit", .file = "doc\\topic\\komp\\komp02\\labeledit.rtf"},
    {.caption = "Splitter", .file = "doc\\topic\\komp\\komp02\\splitter.rtf"},
    {.caption = "ValueListEditor", .file = "doc\\topic\\komp\\komp02\\valuelisteditor.rtf"},
    {.caption = "ColorBox", .file = "doc\\topic\\komp\\komp02\\colorbox.rtf"},
    {.caption = "Chart", .file = "doc\\topic\\komp\\komp02\\chart.rtf"},
    {.caption = "ActionManager", .file = "doc\\topic\\komp\\komp02\\actionmanager.rtf"},
    {.caption = "ActionBars", .file = "doc\\topic\\komp\\komp02\\actionbars.rtf"},
    {.caption = "CustDlg", .file = "doc\\topic\\komp\\komp02\\customizedlg.rtf", .title = "CustomizeDlg"},
};
constexpr Component kWin32[] = {
    {.caption = "PageControl", .file = "doc\\topic\\komp\\komp03\\pagecontrol.rtf"},
    {.caption = "TabControl", .file = "doc\\topic\\komp\\komp03\\tabcontrol.rtf"},
    {.caption = "ImageList", .file = "doc\\topic\\komp\\komp03\\imagelist.rtf"},
    {.caption = "ProgressBar", .file = "doc\\topic\\komp\\komp03\\progressbar.rtf"},
    {.caption = "TrackBar", .file = "doc\\topic\\komp\\komp03\\trackbar.rtf"},
    {.caption = "RichEdit", .file = "doc\\topic\\komp\\komp03\\richedit.rtf"},
    {.caption = "DateTimePicker", .file = "doc\\topic\\komp\\komp03\\datetimepicker.rtf"},
    {.caption = "UpDown", .file = "doc\\topic\\komp\\komp03\\updown.rtf"},
    {.caption = "HotKey", .file = "doc\\topic\\komp\\komp03\\hotkey.rtf"},
    {.caption = "MonthCalendar", .file = "doc\\topic\\komp\\komp03\\monthcalendar.rtf"},
    {.caption = "TreeView", .file = "doc\\topic\\komp\\komp03\\treeview.rtf"},
    {.caption = "Animate", .file = "doc\\topic\\komp\\komp03\\animate.rtf"},
    {.caption = "HeaderControl", .file = "doc\\topic\\komp\\komp03\\headercontrol.rtf"},
    {.caption = "StatusBar", .file = "doc\\topic\\komp\\komp03\\statusbar.rtf"},
    {.caption = "ListView", .file = "doc\\topic\\komp\\komp03\\listview.rtf"},
    {.caption = "PageScroller", .file = "doc\\topic\\komp\\komp03\\pagescroller.rtf"},
    {.caption = "ToolBar", .file = "doc\\topic\\komp\\komp03\\toolbar.rtf"},
    {.caption = "CoolBar", .file = "doc\\topic\\komp\\komp03\\coolbar.rtf"},
    {.caption = "ComboBoxEx", .file = "doc\\topic\\komp\\komp03\\comboboxex.rtf"},
    {.caption = "XPManifest", .file = "doc\\topic\\komp\\komp03\\xpmanifest.rtf"},
};
constexpr Component kSystem[] = {
    {.caption = "MediaPlayer", .file = "doc\\topic\\komp\\komp04\\mediaplayer.rtf"},
    {.caption = "PaintBox", .file = "doc\\topic\\komp\\komp04\\paintbox.rtf"},
    {.caption = "Timer", .file = "doc\\topic\\komp\\komp04\\timer.rtf"},
    {.caption = "OleContainer", .file = "doc\\topic\\komp\\komp04\\olecontainer.rtf"},
};
constexpr Component kDialogs[] = {
    {.caption = "OpenPictureDlg", .file = "doc\\topic\\komp\\komp05\\openpicturedlg.rtf", .title = "OpenPictureDialog"},
    {.caption = "OpenDlg", .file = "doc\\topic\\komp\\komp05\\opendlg.rtf", .title = "OpenDialog"},
    {.caption = "SaveDlg", .file = "doc\\topic\\komp\\komp05\\savedlg.rtf", .title = "SaveDialog"},
    {.caption = "SavePictureDlg", .file = "doc\\topic\\komp\\komp05\\savepicturedlg.rtf", .title = "SavePictureDialog"},
    {.caption = "ColorDlg", .file = "doc\\topic\\komp\\komp05\\colordlg.rtf", .title = "ColorDialog"},
    {.caption = "FontDlg", .file = "doc\\topic\\komp\\komp05\\fontdlg.rtf", .title = "FontDialog"},
    {.caption = "PrinterSetupDlg", .file = "doc\\topic\\komp\\komp05\\printersetupdlg.rtf", .title = "PrinterSetupDialog"},
    {.caption = "PrintDlg", .file = "doc\\topic\\komp\\komp05\\printdlg.rtf", .title = "PrintDialog"},
    {.caption = "FindDlg", .file = "doc\\topic\\komp\\komp05\\finddlg.rtf", .title = "FindDialog"},
    {.caption = "PageSetupDlg", .file = "doc\\topic\\komp\\komp05\\pagesetupdlg.rtf", .title = "PageSetupDialog"},
    {.caption = "ReplaceDlg", .file = "doc\\topic\\komp\\komp05\\replacedlg.rtf", .title = "ReplaceDialog"},
};
constexpr Component kSamples[] = {
    {.caption = "SpinButton", .file = "doc\\topic\\komp\\komp06\\spinbutton.rtf"},
    {.caption = "ColorGrid", .file = "doc\\topic\\komp\\komp06\\colorgrid.rtf"},
    {.caption = "Gauge", .file = "doc\\topic\\komp\\komp06\\gauge.rtf"},
    {.caption = "DirectoryOutLine", .file = "doc\\topic\\komp\\komp06\\directoryoutline.rtf"},
    {.caption = "SpinEdit", .file = "doc\\topic\\komp\\komp06\\spinedit.rtf"},
    {.caption = "Calendar", .file = "doc\\topic\\komp\\komp06\\calendar.rtf"},
};
constexpr Component kTComponent[] = {
    {.caption = "TComponent", .file = "doc\\topic\\komp\\komp07\\component.rtf", .kind = "КЛАСС"},
    {.caption = "TControl", .file = "doc\\topic\\komp\\komp07\\control.rtf", .kind = "КЛАСС"},
    {.caption = "DragDrop", .file = "doc\\topic\\komp\\komp07\\dragdrop.rtf", .kind = "ИНТЕРФЕЙС"},
    {.caption = "DragDock", .file = "doc\\topic\\komp\\komp07\\dragdock.rtf", .kind = "ИНТЕРФЕЙС"},
};
constexpr Component kTGraphic[] = {
    {.caption = "TGraphic", .file = "doc\\topic\\komp\\komp08\\graphic.rtf"},
    {.caption = "TPiture", .file = "doc\\topic\\komp\\komp08\\picture.rtf", .title = "TPicture"},
    {.caption = "TFont", .file = "doc\\topic\\komp\\komp08\\font.rtf"},
    {.caption = "TCanvas", .file = "doc\\topic\\komp\\komp08\\canvas.rtf"},
    {.caption = "TBrush", .file = "doc\\topic\\komp\\komp08\\brush.rtf"},
    {.caption = "TPen", .file = "doc\\topic\\komp\\komp08\\pen.rtf"},
};
constexpr Component kTStrings[] = {
    {.caption = "TStringList", .file = "doc\\topic\\komp\\komp09\\stringlist.rtf"},
    {.caption = "TStrings", .file = "doc\\topic\\komp\\komp09\\strings.rtf"},
    {.caption = "TList", .file = "doc\\topic\\komp\\komp09\\list.rtf"},
};
// clang-format on

// The slots in position order: seven rows of three.
constexpr std::array<const char*, 21> kSlotNames{"Panel2",  "Panel3",  "Panel4",  "Panel9",  "Panel10", "Panel11",
                                                 "Panel12", "Panel13", "Panel14", "Panel15", "Panel16", "Panel17",
                                                 "Panel18", "Panel19", "Panel20", "Panel21", "Panel22", "Panel23",
                                                 "Panel24", "Panel25", "Panel26"};
constexpr std::array<int, 3> kSlotLeft{8, 96, 168};
constexpr std::array<int, 3> kSlotWidth{89, 73, 57};

}  // namespace

// clang-format off
constexpr std::array<ComponentPage, 9> kComponentPages{{
    {.panel = "Panel77", .caption = "STANDARD", .left = 8, .top = 24, .width = 73, .colour = clMaroon,
     .pageTitle = "Страница STANDARD", .kind = "КОМПОНЕНТ", .groupCaption = kComponentGroup,
     .overview = "doc\\topic\\komp\\logo01.rtf", .components = kStandard},
    {.panel = "Panel78", .caption = "ADDITIONAL", .left = 88, .top = 24, .width = 73, .colour = clMaroon,
     .pageTitle = "Страница ADDITIONAL", .kind = "КОМПОНЕНТ", .groupCaption = kComponentGroup,
     .overview = "doc\\topic\\komp\\logo02.rtf", .components = kAdditional},
    {.panel = "Panel79", .caption = "WIN32", .left = 168, .top = 24, .width = 57, .colour = clMaroon,
     .pageTitle = "Страница WIN32", .kind = "КОМПОНЕНТ", .groupCaption = kComponentGroup,
     .overview = "doc\\topic\\komp\\logo03.rtf", .components = kWin32},
    {.panel = "Panel80", .caption = "SYSTEM", .left = 8, .top = 48, .width = 73, .colour = clMaroon,
     .pageTitle = "Страница SYSTEM", .kind = "КОМПОНЕНТ", .groupCaption = kComponentGroup,
     .overview = "doc\\topic\\komp\\logo04.rtf", .components = kSystem},
    {.panel = "Panel81", .caption = "DIALOGS", .left = 88, .top = 48, .width = 73, .colour = clMaroon,
     .pageTitle = "Страница DIALOGS", .kind = "КОМПОНЕНТ", .groupCaption = kComponentGroup,
     .overview = "doc\\topic\\komp\\logo05.rtf", .focusArticle = true, .components = kDialogs},
    {.panel = "Panel82", .caption = "SAMPLES", .left = 168, .top = 48, .width = 57, .colour = clMaroon,
     .pageTitle = "Страница SAMPLES", .kind = "КОМПОНЕНТ", .groupCaption = kComponentGroup,
     .overview = "doc\\topic\\komp\\logo06.rtf", .components = kSamples},
    {.panel = "Panel83", .caption = "TComponent", .left = 8, .top = 72, .width = 73, .colour = clPurple,
     .pageTitle = "ОБЩИЕ СВОЙСТВА КОМПОНЕНТОВ", .kind = "КЛАСС", .groupCaption = " ВЫБОР КЛАССА ИЛИ ИНТЕРФЕЙСА ",
     .overview = "doc\\topic\\komp\\logo07.rtf", .components = kTComponent},
    {.panel = "Panel84", .caption = "TGraphic", .left = 88, .top = 72, .width = 73, .colour = clPurple,
     .pageTitle = "КЛАССЫ РАБОТЫ С ГРАФИКОЙ", .kind = "КЛАСС", .groupCaption = " ВЫБОР КЛАССА ",
     .overview = "doc\\topic\\komp\\logo08.rtf", .components = kTGraphic},
    {.panel = "Panel85", .caption = "TStrings", .left = 168, .top = 72, .width = 57, .colour = clPurple,
     .pageTitle = "КЛАССЫ ДЛЯ ТЕКСТОВ И СПИСКОВ", .kind = "КЛАСС", .groupCaption = " ВЫБОР КЛАССА ",
     .overview = "doc\\topic\\komp\\logo09.rtf", .components = kTStrings},
}};
// clang-format on

// clang-format off
constexpr std::array<SingleLevelArticle, 3> kSingleLevelArticles{{
    {.panel = "Panel30", .caption = "TForm", .left = 32, .width = 57, .colour = clTeal,
     .pageTitle = "БАЗОВЫЙ КОМПОНЕНТ", .kind = "КОМПОНЕНТ",
     .itemTitle = "TForm", .file = "doc\\topic\\komp\\komp00\\form.rtf"},
    {.panel = "Panel31", .caption = "TApplication", .left = 104, .width = 89, .colour = clTeal,
     .pageTitle = "ГЛОБАЛЬНЫЙ ОБЪЕКТ", .kind = "ОБЪЕКТ",
     .itemTitle = "TApplication", .file = "doc\\topic\\komp\\komp00\\app.rtf"},
    {.panel = "Panel32", .caption = "WinAPI", .left = 208, .width = 57, .colour = clPurple,
     .pageTitle = "ТЕХНОЛОГИЯ WINDOWS API", .kind = "ТЕХНОЛОГИЯ",
     .itemTitle = "Windows API", .file = "doc\\topic\\komp\\komp00\\api.rtf"},
}};
// clang-format on

namespace {
// Where each page's run of ComponentFlags begins: the pages' components one after another.
constexpr std::array<std::size_t, 10> kRunStart = [] {
  std::array<std::size_t, 10> starts{};
  for (std::size_t p = 0; p < kComponentPages.size(); ++p)
    starts[p + 1] = starts[p] + kComponentPages[p].components.size();
  return starts;
}();
static_assert(kRunStart.back() == std::tuple_size_v<decltype(ComponentFlags)>, "one flag per component");
static_assert(std::ranges::all_of(kComponentPages, [](const ComponentPage& p) { return p.components.size() <= 21; }),
              "a page fills at most the 21 slots");
}  // namespace

namespace {
using Row = ControlRow<TForm59>;
// The screen's own controls, in the order the form makes them; the page entries, the slots and
// the single-level entries follow from their tables.
// clang-format off
constexpr std::array<Row, 6> kControls{{
    {.control = Row::GroupBox{&TForm59::GroupBox2, {.name = "GroupBox2", .left = 32, .top = 104, .width = 233, .height = 97,
      .caption = " ВЫБОР СТРАНИЦЫ VCL ИЛИ КЛАССА ", .font = kGroupFont, .color = clCream}}},
    {.control = Row::GroupBox{&TForm59::GroupBox1, {.name = "GroupBox1", .left = 32, .top = 224, .width = 233, .height = 193,
      .caption = kComponentGroup, .font = kGroupFont, .color = clCream}}},
    {.control = Row::Panel{&TForm59::Panel27, {.name = "Panel27", .left = 296, .top = 104, .width = 217, .height = 27,
      .caption = "НАЗВАНИЕ СТРАНИЦЫ", .color = clOlive, .font = kPanelFont}}},
    {.control = Row::Panel{&TForm59::Panel29, {.name = "Panel29", .left = 544, .top = 104, .width = 105, .height = 27,
      .caption = "КОМПОНЕНТ", .color = clOlive, .font = kPanelFont}}},
    {.control = Row::Panel{&TForm59::Panel28, {.name = "Panel28", .left = 648, .top = 104, .width = 113, .height = 27,
      .caption = "Название", .color = clMaroon, .font = kPanelFont}}},
    {.control = Row::RichEdit{&TForm59::RichEdit1, ArticleView(152)}},
}};
// clang-format on
static_assert(StandsOnEarlierRows<TForm59>(kControls));

// The flag and the smile in the header, left of the title.
constexpr ImageSpec kFlag{.name = "Image3", .left = 306, .top = 19, .width = 33, .height = 33};
constexpr ImageSpec kSmile{.name = "Image4", .left = 306, .top = 28, .width = 33, .height = 33};
}  // namespace

TForm59::TForm59() : TScreen(ScreenId::Form59) {
  PlaceControls<TForm59>(*this, kControls);
  for (std::size_t p = 0; p < kComponentPages.size(); ++p) {
    const ComponentPage& page = kComponentPages[p];
    PagePanels[p] = new TPanel(GroupBox2, {.name = page.panel,
                                           .left = page.left,
                                           .top = page.top,
                                           .width = page.width,
                                           .height = 17,
                                           .caption = page.caption,
                                           .color = page.colour,
                                           .font = kPanelFont});
    PagePanels[p]->OnClick = [this, p](QObject*) { ChoosePage(p); };
  }
  for (std::size_t k = 0; k < Slots.size(); ++k) {
    const std::size_t row = k / 3, column = k % 3;
    Slots[k] = new TPanel(GroupBox1, {.name = kSlotNames[k],
                                      .left = kSlotLeft[column],
                                      .top = 24 + 24 * int(row),
                                      .width = kSlotWidth[column],
                                      .height = 17,
                                      .caption = kNoComponent,
                                      .color = clTeal,
                                      .font = kPanelFont});
    Slots[k]->setEnabled(false);
    Slots[k]->OnClick = [this, k](QObject*) { SlotClick(k + 1); };
  }
  for (std::size_t e = 0; e < kSingleLevelArticles.size(); ++e) {
    const SingleLevelArticle& a = kSingleLevelArticles[e];
    SinglePanels[e] = new TPanel(Client(), {.name = a.panel,
                                            .left = a.left,
                                            .top = 440,
                                            .width = a.width,
                                            .height = 25,
                                            .caption = a.caption,
                                            .color = a.colour,
                                            .font = kSingleFont});
    SinglePanels[e]->OnClick = [this, e](QObject*) { ChooseSingleLevel(e); };
  }
  AddDecorations(Panel1, kFlag, kSmile, false);
  OnCreate = [this](QObject* s) { FormCreate(s); };
}

void TForm59::FormCreate(QObject*) {
  PageFlags.fill(false);
  ShadeFooter();
  RichEdit1->LoadFromFile(QString::fromLatin1(kKompWelcome));
  SetActiveControl(NavPanel);
}

void TForm59::ResetSlots(std::span<const Component> live) {
  for (std::size_t k = 0; k < Slots.size(); ++k)
    Slots[k]->SetCaption(QString::fromUtf8(k < live.size() ? live[k].caption : kNoComponent));
  for (std::size_t k = 0; k < Slots.size(); ++k) Slots[k]->setEnabled(k < live.size());
  for (TPanel* slot : Slots) slot->SetColor(clTeal);
}

void TForm59::ChoosePage(std::size_t page) {
  const ComponentPage& p = kComponentPages[page];
  PageFlags.fill(false);
  PageFlags[page] = true;
  AboutBox1->Close();
  MediaPlayer1->Play();
  for (std::size_t i = 0; i < PagePanels.size(); ++i)
    PagePanels[i]->SetColor(i == page ? clGray : kComponentPages[i].colour);
  Panel27->SetCaption(QString::fromUtf8(p.pageTitle));
  Panel29->SetCaption(QString::fromUtf8(p.kind));
  GroupBox1->SetCaption(QString::fromUtf8(p.groupCaption));
  ResetSlots(p.components);
  Panel28->SetCaption(QStringLiteral("Название"));
  RichEdit1->LoadFromFile(QString::fromLatin1(p.overview));
  SetActiveControl(p.focusArticle ? static_cast<QWidget*>(RichEdit1) : NavPanel);
}

void TForm59::ChooseSingleLevel(std::size_t entry) {
  const SingleLevelArticle& a = kSingleLevelArticles[entry];
  PageFlags.fill(false);
  AboutBox1->Close();
  MediaPlayer1->Play();
  for (std::size_t i = 0; i < PagePanels.size(); ++i) PagePanels[i]->SetColor(kComponentPages[i].colour);
  Panel27->SetCaption(QString::fromUtf8(a.pageTitle));
  Panel29->SetCaption(QString::fromUtf8(a.kind));
  GroupBox1->SetCaption(QString::fromUtf8(kComponentGroup));
  ResetSlots({});
  Panel28->SetCaption(QString::fromUtf8(a.itemTitle));
  RichEdit1->LoadFromFile(QString::fromLatin1(a.file));
  SetActiveControl(RichEdit1);
}

void TForm59::SlotClick(std::size_t position) {
  AboutBox1->Close();
  MediaPlayer1->Play();
  const auto chosen = std::find(PageFlags.begin(), PageFlags.end(), true);
  const std::size_t page = std::size_t(chosen - PageFlags.begin());
  if (page < kComponentPages.size() && position <= kComponentPages[page].components.size()) {
    const Component& c = kComponentPages[page].components[position - 1];
    const auto run = ComponentFlags.begin() + std::ptrdiff_t(kRunStart[page]);
    std::fill(run, ComponentFlags.begin() + std::ptrdiff_t(kRunStart[page + 1]), false);
    run[std::ptrdiff_t(position - 1)] = true;
    if (*c.kind) Panel29->SetCaption(QString::fromUtf8(c.kind));
    for (std::size_t k = 0; k < Slots.size(); ++k) Slots[k]->SetColor(k + 1 == position ? clGray : clTeal);
    Panel28->SetCaption(QString::fromUtf8(c.Title()));
    RichEdit1->LoadFromFile(QString::fromLatin1(c.file));
  }
  SetActiveControl(RichEdit1);
}

void TForm59::LeaveSteps() { AboutBox1->Close(); }

std::vector<std::pair<const char*, const char*>> ComponentReferenceFiles() {
  std::vector<std::pair<const char*, const char*>> files{{kKompWelcome, "Библиотека визуальных компонентов VCL"}};
  for (const ComponentPage& p : kComponentPages) files.emplace_back(p.overview, p.pageTitle);
  for (const SingleLevelArticle& a : kSingleLevelArticles) files.emplace_back(a.file, a.itemTitle);
  for (const ComponentPage& p : kComponentPages)
    for (const Component& c : p.components) files.emplace_back(c.file, c.Title());
  return files;
}
