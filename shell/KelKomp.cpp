#include "KelKomp.h"
#include "KelPict.h"

#include <algorithm>

TForm59* Form59 = nullptr;
std::array<bool, 9> PageFlags{};
std::array<bool, 91> ComponentFlags{};
const char* const kKompWelcome = "doc\\topic\\komp\\logo.rtf";

namespace {
constexpr FontSpec kPanelFont{.color = clWhite};
constexpr FontSpec kSingleFont{.name = "Arial", .height = -12, .color = clWhite};
constexpr FontSpec kGroupFont{.color = clOlive};
constexpr FontSpec kView{.name = "MS Sans Serif", .height = -11};
constexpr const char* kNoComponent = "---";
constexpr const char* kComponentGroup = " ВЫБОР КОМПОНЕНТА VCL ";

constexpr const char* kStandard[] = {"MainMenu", "Frames", "Label", "PopupMenu", "Memo", "Edit", "RadioButton",
                                     "CheckBox", "Button", "ComboBox", "ScrollBar", "ListBox", "RadioGroup",
                                     "GroupBox", "Panel", "ActionList"};
constexpr const char* kAdditional[] = {"SpeedButton", "MaskEdit", "BitBtn", "StringGrid", "DrawGrid", "Image",
                                       "ScrollBox", "StaticText", "Shape", "CheckListBox", "ControlBar", "Bevel",
                                       "ApplicationEvents", "LabelEdit", "Splitter", "ValueListEditor", "ColorBox",
                                       "Chart", "ActionManager", "ActionBars", "CustDlg"};
constexpr const char* kWin32[] = {"PageControl", "TabControl", "ImageList", "ProgressBar", "TrackBar", "RichEdit",
                                  "DateTimePicker", "UpDown", "HotKey", "MonthCalendar", "TreeView", "Animate",
                                  "HeaderControl", "StatusBar", "ListView", "PageScroller", "ToolBar", "CoolBar",
                                  "ComboBoxEx", "XPManifest"};
constexpr const char* kSystem[] = {"MediaPlayer", "PaintBox", "Timer", "OleContainer"};
constexpr const char* kDialogs[] = {"OpenPictureDlg", "OpenDlg", "SaveDlg", "SavePictureDlg", "ColorDlg", "FontDlg",
                                    "PrinterSetupDlg", "PrintDlg", "FindDlg", "PageSetupDlg", "ReplaceDlg"};
constexpr const char* kSamples[] = {"SpinButton", "ColorGrid", "Gauge", "DirectoryOutLine", "SpinEdit", "Calendar"};
constexpr const char* kTComponent[] = {"TComponent", "TControl", "DragDrop", "DragDock"};
constexpr const char* kTGraphic[] = {"TGraphic", "TPiture", "TFont", "TCanvas", "TBrush", "TPen"};
constexpr const char* kTStrings[] = {"TStringList", "TStrings", "TList"};

// The slots in position order: seven rows of three.
constexpr std::array<const char*, 21> kSlotNames{
    "Panel2",  "Panel3",  "Panel4",  "Panel9",  "Panel10", "Panel11", "Panel12",
    "Panel13", "Panel14", "Panel15", "Panel16", "Panel17", "Panel18", "Panel19",
    "Panel20", "Panel21", "Panel22", "Panel23", "Panel24", "Panel25", "Panel26"};
constexpr std::array<int, 3> kSlotLeft{8, 96, 168};
constexpr std::array<int, 3> kSlotWidth{89, 73, 57};

// Where each page's run of ComponentFlags begins.
constexpr std::array<std::size_t, 9> kCounts{std::size(kStandard), std::size(kAdditional), std::size(kWin32),
                                             std::size(kSystem),   std::size(kDialogs),    std::size(kSamples),
                                             std::size(kTComponent), std::size(kTGraphic), std::size(kTStrings)};
static_assert(kCounts[0] + kCounts[1] + kCounts[2] + kCounts[3] + kCounts[4] + kCounts[5] + kCounts[6] + kCounts[7] +
                  kCounts[8] == 91, "one article per slot caption");

constexpr std::array<int, 9> RunStarts() {
  std::array<int, 9> starts{};
  int at = 0;
  const auto& counts = kCounts;
  for (std::size_t p = 0; p < counts.size(); ++p) {
    starts[p] = at;
    at += int(counts[p]);
  }
  return starts;
}
constexpr std::array<int, 9> kRunStart = RunStarts();
}  // namespace

const std::array<ComponentPage, 9> kComponentPages{{
    {"Panel77", "STANDARD", 8, 24, 73, clMaroon, "Страница STANDARD", "КОМПОНЕНТ", kComponentGroup,
     "doc\\topic\\komp\\logo01.rtf", false, kStandard},
    {"Panel78", "ADDITIONAL", 88, 24, 73, clMaroon, "Страница ADDITIONAL", "КОМПОНЕНТ", kComponentGroup,
     "doc\\topic\\komp\\logo02.rtf", false, kAdditional},
    {"Panel79", "WIN32", 168, 24, 57, clMaroon, "Страница WIN32", "КОМПОНЕНТ", kComponentGroup,
     "doc\\topic\\komp\\logo03.rtf", false, kWin32},
    {"Panel80", "SYSTEM", 8, 48, 73, clMaroon, "Страница SYSTEM", "КОМПОНЕНТ", kComponentGroup,
     "doc\\topic\\komp\\logo04.rtf", false, kSystem},
    {"Panel81", "DIALOGS", 88, 48, 73, clMaroon, "Страница DIALOGS", "КОМПОНЕНТ", kComponentGroup,
     "doc\\topic\\komp\\logo05.rtf", true, kDialogs},
    {"Panel82", "SAMPLES", 168, 48, 57, clMaroon, "Страница SAMPLES", "КОМПОНЕНТ", kComponentGroup,
     "doc\\topic\\komp\\logo06.rtf", false, kSamples},
    {"Panel83", "TComponent", 8, 72, 73, clPurple, "ОБЩИЕ СВОЙСТВА КОМПОНЕНТОВ", "КЛАСС",
     " ВЫБОР КЛАССА ИЛИ ИНТЕРФЕЙСА ", "doc\\topic\\komp\\logo07.rtf", false, kTComponent},
    {"Panel84", "TGraphic", 88, 72, 73, clPurple, "КЛАССЫ РАБОТЫ С ГРАФИКОЙ", "КЛАСС", " ВЫБОР КЛАССА ",
     "doc\\topic\\komp\\logo08.rtf", false, kTGraphic},
    {"Panel85", "TStrings", 168, 72, 57, clPurple, "КЛАССЫ ДЛЯ ТЕКСТОВ И СПИСКОВ", "КЛАСС", " ВЫБОР КЛАССА ",
     "doc\\topic\\komp\\logo09.rtf", false, kTStrings},
}};

const std::array<SingleLevelArticle, 3> kSingleLevelArticles{{
    {"Panel30", "TForm", 32, 57, clTeal, "БАЗОВЫЙ КОМПОНЕНТ", "КОМПОНЕНТ", "TForm", "doc\\topic\\komp\\komp00\\form.rtf"},
    {"Panel31", "TApplication", 104, 89, clTeal, "ГЛОБАЛЬНЫЙ ОБЪЕКТ", "ОБЪЕКТ", "TApplication",
     "doc\\topic\\komp\\komp00\\app.rtf"},
    {"Panel32", "WinAPI", 208, 57, clPurple, "ТЕХНОЛОГИЯ WINDOWS API", "ТЕХНОЛОГИЯ", "Windows API",
     "doc\\topic\\komp\\komp00\\api.rtf"},
}};

const std::array<ComponentArticle, 91> kComponentArticles{{
    // STANDARD
    {1, 1, "MainMenu", "", "doc\\topic\\komp\\komp01\\mainmenu.rtf"},
    {1, 2, "Frames", "", "doc\\topic\\komp\\komp01\\frames.rtf"},
    {1, 3, "Label", "", "doc\\topic\\komp\\komp01\\label.rtf"},
    {1, 4, "PopupMenu", "", "doc\\topic\\komp\\komp01\\popupmenu.rtf"},
    {1, 5, "Memo", "", "doc\\topic\\komp\\komp01\\memo.rtf"},
    {1, 6, "Edit", "", "doc\\topic\\komp\\komp01\\edit.rtf"},
    {1, 7, "RadioButton", "", "doc\\topic\\komp\\komp01\\radiobutton.rtf"},
    {1, 8, "CheckBox", "", "doc\\topic\\komp\\komp01\\checkbox.rtf"},
    {1, 9, "Button", "", "doc\\topic\\komp\\komp01\\button.rtf"},
    {1, 10, "ComboBox", "", "doc\\topic\\komp\\komp01\\combobox.rtf"},
    {1, 11, "ScrollBar", "", "doc\\topic\\komp\\komp01\\scrollbar.rtf"},
    {1, 12, "ListBox", "", "doc\\topic\\komp\\komp01\\listbox.rtf"},
    {1, 13, "RadioGroup", "", "doc\\topic\\komp\\komp01\\radiogroup.rtf"},
    {1, 14, "GroupBox", "", "doc\\topic\\komp\\komp01\\groupbox.rtf"},
    {1, 15, "Panel", "", "doc\\topic\\komp\\komp01\\panel.rtf"},
    {1, 16, "ActionList", "", "doc\\topic\\komp\\komp01\\actionlist.rtf"},
    // ADDITIONAL
    {2, 1, "SpeedButton", "", "doc\\topic\\komp\\komp02\\speedbutton.rtf"},
    {2, 2, "MaskEdit", "", "doc\\topic\\komp\\komp02\\maskedit.rtf"},
    {2, 3, "BitBtn", "", "doc\\topic\\komp\\komp02\\bitbtn.rtf"},
    {2, 4, "StringGrid", "", "doc\\topic\\komp\\komp02\\stringgrid.rtf"},
    {2, 5, "DrawGrid", "", "doc\\topic\\komp\\komp02\\drawgrid.rtf"},
    {2, 6, "Image", "", "doc\\topic\\komp\\komp02\\image.rtf"},
    {2, 7, "ScrollBox", "", "doc\\topic\\komp\\komp02\\scrollbox.rtf"},
    {2, 8, "StaticText", "", "doc\\topic\\komp\\komp02\\statictext.rtf"},
    {2, 9, "Shape", "", "doc\\topic\\komp\\komp02\\shape.rtf"},
    {2, 10, "CheckListBox", "", "doc\\topic\\komp\\komp02\\checklistbox.rtf"},
    {2, 11, "ControlBar", "", "doc\\topic\\komp\\komp02\\controlbar.rtf"},
    {2, 12, "Bevel", "", "doc\\topic\\komp\\komp02\\bevel.rtf"},
    {2, 13, "ApplicationEvents", "", "doc\\topic\\komp\\komp02\\applicationevents.rtf"},
    {2, 14, "LabelEdit", "", "doc\\topic\\komp\\komp02\\labeledit.rtf"},
    {2, 15, "Splitter", "", "doc\\topic\\komp\\komp02\\splitter.rtf"},
    {2, 16, "ValueListEditor", "", "doc\\topic\\komp\\komp02\\valuelisteditor.rtf"},
    {2, 17, "ColorBox", "", "doc\\topic\\komp\\komp02\\colorbox.rtf"},
    {2, 18, "Chart", "", "doc\\topic\\komp\\komp02\\chart.rtf"},
    {2, 19, "ActionManager", "", "doc\\topic\\komp\\komp02\\actionmanager.rtf"},
    {2, 20, "ActionBars", "", "doc\\topic\\komp\\komp02\\actionbars.rtf"},
    {2, 21, "CustomizeDlg", "", "doc\\topic\\komp\\komp02\\customizedlg.rtf"},
    // WIN32
    {3, 1, "PageControl", "", "doc\\topic\\komp\\komp03\\pagecontrol.rtf"},
    {3, 2, "TabControl", "", "doc\\topic\\komp\\komp03\\tabcontrol.rtf"},
    {3, 3, "ImageList", "", "doc\\topic\\komp\\komp03\\imagelist.rtf"},
    {3, 4, "ProgressBar", "", "doc\\topic\\komp\\komp03\\progressbar.rtf"},
    {3, 5, "TrackBar", "", "doc\\topic\\komp\\komp03\\trackbar.rtf"},
    {3, 6, "RichEdit", "", "doc\\topic\\komp\\komp03\\richedit.rtf"},
    {3, 7, "DateTimePicker", "", "doc\\topic\\komp\\komp03\\datetimepicker.rtf"},
    {3, 8, "UpDown", "", "doc\\topic\\komp\\komp03\\updown.rtf"},
    {3, 9, "HotKey", "", "doc\\topic\\komp\\komp03\\hotkey.rtf"},
    {3, 10, "MonthCalendar", "", "doc\\topic\\komp\\komp03\\monthcalendar.rtf"},
    {3, 11, "TreeView", "", "doc\\topic\\komp\\komp03\\treeview.rtf"},
    {3, 12, "Animate", "", "doc\\topic\\komp\\komp03\\animate.rtf"},
    {3, 13, "HeaderControl", "", "doc\\topic\\komp\\komp03\\headercontrol.rtf"},
    {3, 14, "StatusBar", "", "doc\\topic\\komp\\komp03\\statusbar.rtf"},
    {3, 15, "ListView", "", "doc\\topic\\komp\\komp03\\listview.rtf"},
    {3, 16, "PageScroller", "", "doc\\topic\\komp\\komp03\\pagescroller.rtf"},
    {3, 17, "ToolBar", "", "doc\\topic\\komp\\komp03\\toolbar.rtf"},
    {3, 18, "CoolBar", "", "doc\\topic\\komp\\komp03\\coolbar.rtf"},
    {3, 19, "ComboBoxEx", "", "doc\\topic\\komp\\komp03\\comboboxex.rtf"},
    {3, 20, "XPManifest", "", "doc\\topic\\komp\\komp03\\xpmanifest.rtf"},
    // SYSTEM
    {4, 1, "MediaPlayer", "", "doc\\topic\\komp\\komp04\\mediaplayer.rtf"},
    {4, 2, "PaintBox", "", "doc\\topic\\komp\\komp04\\paintbox.rtf"},
    {4, 3, "Timer", "", "doc\\topic\\komp\\komp04\\timer.rtf"},
    {4, 4, "OleContainer", "", "doc\\topic\\komp\\komp04\\olecontainer.rtf"},
    // DIALOGS
    {5, 1, "OpenPictureDialog", "", "doc\\topic\\komp\\komp05\\openpicturedlg.rtf"},
    {5, 2, "OpenDialog", "", "doc\\topic\\komp\\komp05\\opendlg.rtf"},
    {5, 3, "SaveDialog", "", "doc\\topic\\komp\\komp05\\savedlg.rtf"},
    {5, 4, "SavePictureDialog", "", "doc\\topic\\komp\\komp05\\savepicturedlg.rtf"},
    {5, 5, "ColorDialog", "", "doc\\topic\\komp\\komp05\\colordlg.rtf"},
    {5, 6, "FontDialog", "", "doc\\topic\\komp\\komp05\\fontdlg.rtf"},
    {5, 7, "PrinterSetupDialog", "", "doc\\topic\\komp\\komp05\\printersetupdlg.rtf"},
    {5, 8, "PrintDialog", "", "doc\\topic\\komp\\komp05\\printdlg.rtf"},
    {5, 9, "FindDialog", "", "doc\\topic\\komp\\komp05\\finddlg.rtf"},
    {5, 10, "PageSetupDialog", "", "doc\\topic\\komp\\komp05\\pagesetupdlg.rtf"},
    {5, 11, "ReplaceDialog", "", "doc\\topic\\komp\\komp05\\replacedlg.rtf"},
    // SAMPLES
    {6, 1, "SpinButton", "", "doc\\topic\\komp\\komp06\\spinbutton.rtf"},
    {6, 2, "ColorGrid", "", "doc\\topic\\komp\\komp06\\colorgrid.rtf"},
    {6, 3, "Gauge", "", "doc\\topic\\komp\\komp06\\gauge.rtf"},
    {6, 4, "DirectoryOutLine", "", "doc\\topic\\komp\\komp06\\directoryoutline.rtf"},
    {6, 5, "SpinEdit", "", "doc\\topic\\komp\\komp06\\spinedit.rtf"},
    {6, 6, "Calendar", "", "doc\\topic\\komp\\komp06\\calendar.rtf"},
    // TComponent
    {7, 1, "TComponent", "КЛАСС", "doc\\topic\\komp\\komp07\\component.rtf"},
    {7, 2, "TControl", "КЛАСС", "doc\\topic\\komp\\komp07\\control.rtf"},
    {7, 3, "DragDrop", "ИНТЕРФЕЙС", "doc\\topic\\komp\\komp07\\dragdrop.rtf"},
    {7, 4, "DragDock", "ИНТЕРФЕЙС", "doc\\topic\\komp\\komp07\\dragdock.rtf"},
    // TGraphic
    {8, 1, "TGraphic", "", "doc\\topic\\komp\\komp08\\graphic.rtf"},
    {8, 2, "TPicture", "", "doc\\topic\\komp\\komp08\\picture.rtf"},
    {8, 3, "TFont", "", "doc\\topic\\komp\\komp08\\font.rtf"},
    {8, 4, "TCanvas", "", "doc\\topic\\komp\\komp08\\canvas.rtf"},
    {8, 5, "TBrush", "", "doc\\topic\\komp\\komp08\\brush.rtf"},
    {8, 6, "TPen", "", "doc\\topic\\komp\\komp08\\pen.rtf"},
    // TStrings
    {9, 1, "TStringList", "", "doc\\topic\\komp\\komp09\\stringlist.rtf"},
    {9, 2, "TStrings", "", "doc\\topic\\komp\\komp09\\strings.rtf"},
    {9, 3, "TList", "", "doc\\topic\\komp\\komp09\\list.rtf"},
}};

TForm59::TForm59() : TScreen(kFrames[7]) {
  QWidget* c = Client();
  GroupBox2 = new TGroupBox(c, {.name = "GroupBox2", .left = 32, .top = 104, .width = 233, .height = 97,
                                .caption = " ВЫБОР СТРАНИЦЫ VCL ИЛИ КЛАССА ", .font = kGroupFont, .color = clCream});
  for (std::size_t p = 0; p < kComponentPages.size(); ++p) {
    const ComponentPage& page = kComponentPages[p];
    PagePanels[p] = new TPanel(GroupBox2, {.name = page.panel, .left = page.left, .top = page.top,
                                           .width = page.width, .height = 17, .caption = page.caption,
                                           .color = page.colour, .font = kPanelFont});
    PagePanels[p]->OnClick = [this, p](QObject*) { ChoosePage(p); };
  }
  GroupBox1 = new TGroupBox(c, {.name = "GroupBox1", .left = 32, .top = 224, .width = 233, .height = 193,
                                .caption = kComponentGroup, .font = kGroupFont, .color = clCream});
  for (std::size_t k = 0; k < Slots.size(); ++k) {
    const std::size_t row = k / 3, column = k % 3;
    Slots[k] = new TPanel(GroupBox1, {.name = kSlotNames[k], .left = kSlotLeft[column], .top = 24 + 24 * int(row),
                                      .width = kSlotWidth[column], .height = 17, .caption = kNoComponent,
                                      .color = clTeal, .font = kPanelFont});
    Slots[k]->setEnabled(false);
    Slots[k]->OnClick = [this, k](QObject*) { SlotClick(k + 1); };
  }
  Panel27 = new TPanel(c, {.name = "Panel27", .left = 296, .top = 104, .width = 217, .height = 27,
                           .caption = "НАЗВАНИЕ СТРАНИЦЫ", .color = clOlive, .font = kPanelFont});
  Panel29 = new TPanel(c, {.name = "Panel29", .left = 544, .top = 104, .width = 105, .height = 27,
                           .caption = "КОМПОНЕНТ", .color = clOlive, .font = kPanelFont});
  Panel28 = new TPanel(c, {.name = "Panel28", .left = 648, .top = 104, .width = 113, .height = 27,
                           .caption = "Название", .color = clMaroon, .font = kPanelFont});
  RichEdit1 = new TRichEdit(c, {.name = "RichEdit1", .left = 296, .top = 152, .width = 465, .height = 321,
                                .text = "RichEdit1", .color = clCream, .font = kView, .bevel = kViewBevel});
  for (std::size_t e = 0; e < kSingleLevelArticles.size(); ++e) {
    const SingleLevelArticle& a = kSingleLevelArticles[e];
    SinglePanels[e] = new TPanel(c, {.name = a.panel, .left = a.left, .top = 440, .width = a.width, .height = 25,
                                     .caption = a.caption, .color = a.colour, .font = kSingleFont});
    SinglePanels[e]->OnClick = [this, e](QObject*) { ChooseSingleLevel(e); };
  }
  AddDecorations(Panel1, {.name = "Image3", .left = 306, .top = 19, .width = 33, .height = 33},
                 {.name = "Image4", .left = 306, .top = 28, .width = 33, .height = 33}, false);
  OnCreate = [this](QObject* s) { FormCreate(s); };
}

void TForm59::FormCreate(QObject*) {
  PageFlags.fill(false);
  ShadeFooter();
  RichEdit1->LoadFromFile(QString::fromLatin1(kKompWelcome));
  SetActiveControl(NavPanel);
}

void TForm59::ResetSlots(std::size_t live, std::span<const char* const> captions) {
  for (std::size_t k = 0; k < Slots.size(); ++k)
    Slots[k]->SetCaption(QString::fromUtf8(k < captions.size() ? captions[k] : kNoComponent));
  for (std::size_t k = 0; k < Slots.size(); ++k) Slots[k]->setEnabled(k < live);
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
  ResetSlots(p.captions.size(), p.captions);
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
  ResetSlots(0, {});
  Panel28->SetCaption(QString::fromUtf8(a.itemTitle));
  RichEdit1->LoadFromFile(QString::fromLatin1(a.file));
  SetActiveControl(RichEdit1);
}

void TForm59::SlotClick(std::size_t position) {
  AboutBox1->Close();
  MediaPlayer1->Play();
  const auto chosen = std::find(PageFlags.begin(), PageFlags.end(), true);
  const int page = chosen == PageFlags.end() ? 0 : int(chosen - PageFlags.begin()) + 1;
  const auto article = std::find_if(kComponentArticles.begin(), kComponentArticles.end(), [&](const ComponentArticle& a) {
    return a.page == page && a.position == int(position);
  });
  if (article != kComponentArticles.end()) {
    const int run = kRunStart[std::size_t(page - 1)];
    const int count = int(kComponentPages[std::size_t(page - 1)].captions.size());
    std::fill(ComponentFlags.begin() + run, ComponentFlags.begin() + run + count, false);
    ComponentFlags[std::size_t(run + int(position) - 1)] = true;
    if (*article->kind) Panel29->SetCaption(QString::fromUtf8(article->kind));
    for (std::size_t k = 0; k < Slots.size(); ++k) Slots[k]->SetColor(k + 1 == position ? clGray : clTeal);
    Panel28->SetCaption(QString::fromUtf8(article->itemTitle));
    RichEdit1->LoadFromFile(QString::fromLatin1(article->file));
  }
  SetActiveControl(RichEdit1);
}

void TForm59::LeaveSteps() { AboutBox1->Close(); }

std::vector<std::pair<const char*, const char*>> ComponentReferenceFiles() {
  std::vector<std::pair<const char*, const char*>> files{{kKompWelcome, "Библиотека визуальных компонентов VCL"}};
  for (const ComponentPage& p : kComponentPages) files.emplace_back(p.overview, p.pageTitle);
  for (const SingleLevelArticle& a : kSingleLevelArticles) files.emplace_back(a.file, a.itemTitle);
  for (const ComponentArticle& a : kComponentArticles) files.emplace_back(a.file, a.itemTitle);
  return files;
}
