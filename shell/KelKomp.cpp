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
constexpr const char* kNoComponent = "---";
constexpr const char* kComponentGroup = " ВЫБОР КОМПОНЕНТА VCL ";

constexpr const char* kStandard[] = {"MainMenu",    "Frames",   "Label",  "PopupMenu", "Memo",      "Edit",
                                     "RadioButton", "CheckBox", "Button", "ComboBox",  "ScrollBar", "ListBox",
                                     "RadioGroup",  "GroupBox", "Panel",  "ActionList"};
constexpr const char* kAdditional[] = {
    "SpeedButton",       "MaskEdit",   "BitBtn",   "StringGrid",      "DrawGrid",   "Image",
    "ScrollBox",         "StaticText", "Shape",    "CheckListBox",    "ControlBar", "Bevel",
    "ApplicationEvents", "LabelEdit",  "Splitter", "ValueListEditor", "ColorBox",   "Chart",
    "ActionManager",     "ActionBars", "CustDlg"};
constexpr const char* kWin32[] = {"PageControl",  "TabControl",     "ImageList",     "ProgressBar", "TrackBar",
                                  "RichEdit",     "DateTimePicker", "UpDown",        "HotKey",      "MonthCalendar",
                                  "TreeView",     "Animate",        "HeaderControl", "StatusBar",   "ListView",
                                  "PageScroller", "ToolBar",        "CoolBar",       "ComboBoxEx",  "XPManifest"};
constexpr const char* kSystem[] = {"MediaPlayer", "PaintBox", "Timer", "OleContainer"};
constexpr const char* kDialogs[] = {"OpenPictureDlg",  "OpenDlg",  "SaveDlg", "SavePictureDlg", "ColorDlg",  "FontDlg",
                                    "PrinterSetupDlg", "PrintDlg", "FindDlg", "PageSetupDlg",   "ReplaceDlg"};
constexpr const char* kSamples[] = {"SpinButton", "ColorGrid", "Gauge", "DirectoryOutLine", "SpinEdit", "Calendar"};
constexpr const char* kTComponent[] = {"TComponent", "TControl", "DragDrop", "DragDock"};
constexpr const char* kTGraphic[] = {"TGraphic", "TPiture", "TFont", "TCanvas", "TBrush", "TPen"};
constexpr const char* kTStrings[] = {"TStringList", "TStrings", "TList"};

// The slots in position order: seven rows of three.
constexpr std::array<const char*, 21> kSlotNames{"Panel2",  "Panel3",  "Panel4",  "Panel9",  "Panel10", "Panel11",
                                                 "Panel12", "Panel13", "Panel14", "Panel15", "Panel16", "Panel17",
                                                 "Panel18", "Panel19", "Panel20", "Panel21", "Panel22", "Panel23",
                                                 "Panel24", "Panel25", "Panel26"};
constexpr std::array<int, 3> kSlotLeft{8, 96, 168};
constexpr std::array<int, 3> kSlotWidth{89, 73, 57};

// Where each page's run of ComponentFlags begins.
constexpr std::array<std::size_t, 9> kCounts{std::size(kStandard),   std::size(kAdditional), std::size(kWin32),
                                             std::size(kSystem),     std::size(kDialogs),    std::size(kSamples),
                                             std::size(kTComponent), std::size(kTGraphic),   std::size(kTStrings)};
static_assert(kCounts[0] + kCounts[1] + kCounts[2] + kCounts[3] + kCounts[4] + kCounts[5] + kCounts[6] + kCounts[7] +
                      kCounts[8] ==
                  91,
              "one article per slot caption");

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
    {.panel = "Panel77",
     .caption = "STANDARD",
     .left = 8,
     .top = 24,
     .width = 73,
     .colour = clMaroon,
     .pageTitle = "Страница STANDARD",
     .kind = "КОМПОНЕНТ",
     .groupCaption = kComponentGroup,
     .overview = "doc\\topic\\komp\\logo01.rtf",
     .captions = kStandard},
    {.panel = "Panel78",
     .caption = "ADDITIONAL",
     .left = 88,
     .top = 24,
     .width = 73,
     .colour = clMaroon,
     .pageTitle = "Страница ADDITIONAL",
     .kind = "КОМПОНЕНТ",
     .groupCaption = kComponentGroup,
     .overview = "doc\\topic\\komp\\logo02.rtf",
     .captions = kAdditional},
    {.panel = "Panel79",
     .caption = "WIN32",
     .left = 168,
     .top = 24,
     .width = 57,
     .colour = clMaroon,
     .pageTitle = "Страница WIN32",
     .kind = "КОМПОНЕНТ",
     .groupCaption = kComponentGroup,
     .overview = "doc\\topic\\komp\\logo03.rtf",
     .captions = kWin32},
    {.panel = "Panel80",
     .caption = "SYSTEM",
     .left = 8,
     .top = 48,
     .width = 73,
     .colour = clMaroon,
     .pageTitle = "Страница SYSTEM",
     .kind = "КОМПОНЕНТ",
     .groupCaption = kComponentGroup,
     .overview = "doc\\topic\\komp\\logo04.rtf",
     .captions = kSystem},
    {.panel = "Panel81",
     .caption = "DIALOGS",
     .left = 88,
     .top = 48,
     .width = 73,
     .colour = clMaroon,
     .pageTitle = "Страница DIALOGS",
     .kind = "КОМПОНЕНТ",
     .groupCaption = kComponentGroup,
     .overview = "doc\\topic\\komp\\logo05.rtf",
     .focusArticle = true,
     .captions = kDialogs},
    {.panel = "Panel82",
     .caption = "SAMPLES",
     .left = 168,
     .top = 48,
     .width = 57,
     .colour = clMaroon,
     .pageTitle = "Страница SAMPLES",
     .kind = "КОМПОНЕНТ",
     .groupCaption = kComponentGroup,
     .overview = "doc\\topic\\komp\\logo06.rtf",
     .captions = kSamples},
    {.panel = "Panel83",
     .caption = "TComponent",
     .left = 8,
     .top = 72,
     .width = 73,
     .colour = clPurple,
     .pageTitle = "ОБЩИЕ СВОЙСТВА КОМПОНЕНТОВ",
     .kind = "КЛАСС",
     .groupCaption = " ВЫБОР КЛАССА ИЛИ ИНТЕРФЕЙСА ",
     .overview = "doc\\topic\\komp\\logo07.rtf",
     .captions = kTComponent},
    {.panel = "Panel84",
     .caption = "TGraphic",
     .left = 88,
     .top = 72,
     .width = 73,
     .colour = clPurple,
     .pageTitle = "КЛАССЫ РАБОТЫ С ГРАФИКОЙ",
     .kind = "КЛАСС",
     .groupCaption = " ВЫБОР КЛАССА ",
     .overview = "doc\\topic\\komp\\logo08.rtf",
     .captions = kTGraphic},
    {.panel = "Panel85",
     .caption = "TStrings",
     .left = 168,
     .top = 72,
     .width = 57,
     .colour = clPurple,
     .pageTitle = "КЛАССЫ ДЛЯ ТЕКСТОВ И СПИСКОВ",
     .kind = "КЛАСС",
     .groupCaption = " ВЫБОР КЛАССА ",
     .overview = "doc\\topic\\komp\\logo09.rtf",
     .captions = kTStrings},
}};

const std::array<SingleLevelArticle, 3> kSingleLevelArticles{{
    {.panel = "Panel30",
     .caption = "TForm",
     .left = 32,
     .width = 57,
     .colour = clTeal,
     .pageTitle = "БАЗОВЫЙ КОМПОНЕНТ",
     .kind = "КОМПОНЕНТ",
     .itemTitle = "TForm",
     .file = "doc\\topic\\komp\\komp00\\form.rtf"},
    {.panel = "Panel31",
     .caption = "TApplication",
     .left = 104,
     .width = 89,
     .colour = clTeal,
     .pageTitle = "ГЛОБАЛЬНЫЙ ОБЪЕКТ",
     .kind = "ОБЪЕКТ",
     .itemTitle = "TApplication",
     .file = "doc\\topic\\komp\\komp00\\app.rtf"},
    {.panel = "Panel32",
     .caption = "WinAPI",
     .left = 208,
     .width = 57,
     .colour = clPurple,
     .pageTitle = "ТЕХНОЛОГИЯ WINDOWS API",
     .kind = "ТЕХНОЛОГИЯ",
     .itemTitle = "Windows API",
     .file = "doc\\topic\\komp\\komp00\\api.rtf"},
}};

const std::array<ComponentArticle, 91> kComponentArticles{{
    // STANDARD
    {.page = 1, .position = 1, .itemTitle = "MainMenu", .file = "doc\\topic\\komp\\komp01\\mainmenu.rtf"},
    {.page = 1, .position = 2, .itemTitle = "Frames", .file = "doc\\topic\\komp\\komp01\\frames.rtf"},
    {.page = 1, .position = 3, .itemTitle = "Label", .file = "doc\\topic\\komp\\komp01\\label.rtf"},
    {.page = 1, .position = 4, .itemTitle = "PopupMenu", .file = "doc\\topic\\komp\\komp01\\popupmenu.rtf"},
    {.page = 1, .position = 5, .itemTitle = "Memo", .file = "doc\\topic\\komp\\komp01\\memo.rtf"},
    {.page = 1, .position = 6, .itemTitle = "Edit", .file = "doc\\topic\\komp\\komp01\\edit.rtf"},
    {.page = 1, .position = 7, .itemTitle = "RadioButton", .file = "doc\\topic\\komp\\komp01\\radiobutton.rtf"},
    {.page = 1, .position = 8, .itemTitle = "CheckBox", .file = "doc\\topic\\komp\\komp01\\checkbox.rtf"},
    {.page = 1, .position = 9, .itemTitle = "Button", .file = "doc\\topic\\komp\\komp01\\button.rtf"},
    {.page = 1, .position = 10, .itemTitle = "ComboBox", .file = "doc\\topic\\komp\\komp01\\combobox.rtf"},
    {.page = 1, .position = 11, .itemTitle = "ScrollBar", .file = "doc\\topic\\komp\\komp01\\scrollbar.rtf"},
    {.page = 1, .position = 12, .itemTitle = "ListBox", .file = "doc\\topic\\komp\\komp01\\listbox.rtf"},
    {.page = 1, .position = 13, .itemTitle = "RadioGroup", .file = "doc\\topic\\komp\\komp01\\radiogroup.rtf"},
    {.page = 1, .position = 14, .itemTitle = "GroupBox", .file = "doc\\topic\\komp\\komp01\\groupbox.rtf"},
    {.page = 1, .position = 15, .itemTitle = "Panel", .file = "doc\\topic\\komp\\komp01\\panel.rtf"},
    {.page = 1, .position = 16, .itemTitle = "ActionList", .file = "doc\\topic\\komp\\komp01\\actionlist.rtf"},
    // ADDITIONAL
    {.page = 2, .position = 1, .itemTitle = "SpeedButton", .file = "doc\\topic\\komp\\komp02\\speedbutton.rtf"},
    {.page = 2, .position = 2, .itemTitle = "MaskEdit", .file = "doc\\topic\\komp\\komp02\\maskedit.rtf"},
    {.page = 2, .position = 3, .itemTitle = "BitBtn", .file = "doc\\topic\\komp\\komp02\\bitbtn.rtf"},
    {.page = 2, .position = 4, .itemTitle = "StringGrid", .file = "doc\\topic\\komp\\komp02\\stringgrid.rtf"},
    {.page = 2, .position = 5, .itemTitle = "DrawGrid", .file = "doc\\topic\\komp\\komp02\\drawgrid.rtf"},
    {.page = 2, .position = 6, .itemTitle = "Image", .file = "doc\\topic\\komp\\komp02\\image.rtf"},
    {.page = 2, .position = 7, .itemTitle = "ScrollBox", .file = "doc\\topic\\komp\\komp02\\scrollbox.rtf"},
    {.page = 2, .position = 8, .itemTitle = "StaticText", .file = "doc\\topic\\komp\\komp02\\statictext.rtf"},
    {.page = 2, .position = 9, .itemTitle = "Shape", .file = "doc\\topic\\komp\\komp02\\shape.rtf"},
    {.page = 2, .position = 10, .itemTitle = "CheckListBox", .file = "doc\\topic\\komp\\komp02\\checklistbox.rtf"},
    {.page = 2, .position = 11, .itemTitle = "ControlBar", .file = "doc\\topic\\komp\\komp02\\controlbar.rtf"},
    {.page = 2, .position = 12, .itemTitle = "Bevel", .file = "doc\\topic\\komp\\komp02\\bevel.rtf"},
    {.page = 2,
     .position = 13,
     .itemTitle = "ApplicationEvents",
     .file = "doc\\topic\\komp\\komp02\\applicationevents.rtf"},
    {.page = 2, .position = 14, .itemTitle = "LabelEdit", .file = "doc\\topic\\komp\\komp02\\labeledit.rtf"},
    {.page = 2, .position = 15, .itemTitle = "Splitter", .file = "doc\\topic\\komp\\komp02\\splitter.rtf"},
    {.page = 2,
     .position = 16,
     .itemTitle = "ValueListEditor",
     .file = "doc\\topic\\komp\\komp02\\valuelisteditor.rtf"},
    {.page = 2, .position = 17, .itemTitle = "ColorBox", .file = "doc\\topic\\komp\\komp02\\colorbox.rtf"},
    {.page = 2, .position = 18, .itemTitle = "Chart", .file = "doc\\topic\\komp\\komp02\\chart.rtf"},
    {.page = 2, .position = 19, .itemTitle = "ActionManager", .file = "doc\\topic\\komp\\komp02\\actionmanager.rtf"},
    {.page = 2, .position = 20, .itemTitle = "ActionBars", .file = "doc\\topic\\komp\\komp02\\actionbars.rtf"},
    {.page = 2, .position = 21, .itemTitle = "CustomizeDlg", .file = "doc\\topic\\komp\\komp02\\customizedlg.rtf"},
    // WIN32
    {.page = 3, .position = 1, .itemTitle = "PageControl", .file = "doc\\topic\\komp\\komp03\\pagecontrol.rtf"},
    {.page = 3, .position = 2, .itemTitle = "TabControl", .file = "doc\\topic\\komp\\komp03\\tabcontrol.rtf"},
    {.page = 3, .position = 3, .itemTitle = "ImageList", .file = "doc\\topic\\komp\\komp03\\imagelist.rtf"},
    {.page = 3, .position = 4, .itemTitle = "ProgressBar", .file = "doc\\topic\\komp\\komp03\\progressbar.rtf"},
    {.page = 3, .position = 5, .itemTitle = "TrackBar", .file = "doc\\topic\\komp\\komp03\\trackbar.rtf"},
    {.page = 3, .position = 6, .itemTitle = "RichEdit", .file = "doc\\topic\\komp\\komp03\\richedit.rtf"},
    {.page = 3, .position = 7, .itemTitle = "DateTimePicker", .file = "doc\\topic\\komp\\komp03\\datetimepicker.rtf"},
    {.page = 3, .position = 8, .itemTitle = "UpDown", .file = "doc\\topic\\komp\\komp03\\updown.rtf"},
    {.page = 3, .position = 9, .itemTitle = "HotKey", .file = "doc\\topic\\komp\\komp03\\hotkey.rtf"},
    {.page = 3, .position = 10, .itemTitle = "MonthCalendar", .file = "doc\\topic\\komp\\komp03\\monthcalendar.rtf"},
    {.page = 3, .position = 11, .itemTitle = "TreeView", .file = "doc\\topic\\komp\\komp03\\treeview.rtf"},
    {.page = 3, .position = 12, .itemTitle = "Animate", .file = "doc\\topic\\komp\\komp03\\animate.rtf"},
    {.page = 3, .position = 13, .itemTitle = "HeaderControl", .file = "doc\\topic\\komp\\komp03\\headercontrol.rtf"},
    {.page = 3, .position = 14, .itemTitle = "StatusBar", .file = "doc\\topic\\komp\\komp03\\statusbar.rtf"},
    {.page = 3, .position = 15, .itemTitle = "ListView", .file = "doc\\topic\\komp\\komp03\\listview.rtf"},
    {.page = 3, .position = 16, .itemTitle = "PageScroller", .file = "doc\\topic\\komp\\komp03\\pagescroller.rtf"},
    {.page = 3, .position = 17, .itemTitle = "ToolBar", .file = "doc\\topic\\komp\\komp03\\toolbar.rtf"},
    {.page = 3, .position = 18, .itemTitle = "CoolBar", .file = "doc\\topic\\komp\\komp03\\coolbar.rtf"},
    {.page = 3, .position = 19, .itemTitle = "ComboBoxEx", .file = "doc\\topic\\komp\\komp03\\comboboxex.rtf"},
    {.page = 3, .position = 20, .itemTitle = "XPManifest", .file = "doc\\topic\\komp\\komp03\\xpmanifest.rtf"},
    // SYSTEM
    {.page = 4, .position = 1, .itemTitle = "MediaPlayer", .file = "doc\\topic\\komp\\komp04\\mediaplayer.rtf"},
    {.page = 4, .position = 2, .itemTitle = "PaintBox", .file = "doc\\topic\\komp\\komp04\\paintbox.rtf"},
    {.page = 4, .position = 3, .itemTitle = "Timer", .file = "doc\\topic\\komp\\komp04\\timer.rtf"},
    {.page = 4, .position = 4, .itemTitle = "OleContainer", .file = "doc\\topic\\komp\\komp04\\olecontainer.rtf"},
    // DIALOGS
    {.page = 5,
     .position = 1,
     .itemTitle = "OpenPictureDialog",
     .file = "doc\\topic\\komp\\komp05\\openpicturedlg.rtf"},
    {.page = 5, .position = 2, .itemTitle = "OpenDialog", .file = "doc\\topic\\komp\\komp05\\opendlg.rtf"},
    {.page = 5, .position = 3, .itemTitle = "SaveDialog", .file = "doc\\topic\\komp\\komp05\\savedlg.rtf"},
    {.page = 5,
     .position = 4,
     .itemTitle = "SavePictureDialog",
     .file = "doc\\topic\\komp\\komp05\\savepicturedlg.rtf"},
    {.page = 5, .position = 5, .itemTitle = "ColorDialog", .file = "doc\\topic\\komp\\komp05\\colordlg.rtf"},
    {.page = 5, .position = 6, .itemTitle = "FontDialog", .file = "doc\\topic\\komp\\komp05\\fontdlg.rtf"},
    {.page = 5,
     .position = 7,
     .itemTitle = "PrinterSetupDialog",
     .file = "doc\\topic\\komp\\komp05\\printersetupdlg.rtf"},
    {.page = 5, .position = 8, .itemTitle = "PrintDialog", .file = "doc\\topic\\komp\\komp05\\printdlg.rtf"},
    {.page = 5, .position = 9, .itemTitle = "FindDialog", .file = "doc\\topic\\komp\\komp05\\finddlg.rtf"},
    {.page = 5, .position = 10, .itemTitle = "PageSetupDialog", .file = "doc\\topic\\komp\\komp05\\pagesetupdlg.rtf"},
    {.page = 5, .position = 11, .itemTitle = "ReplaceDialog", .file = "doc\\topic\\komp\\komp05\\replacedlg.rtf"},
    // SAMPLES
    {.page = 6, .position = 1, .itemTitle = "SpinButton", .file = "doc\\topic\\komp\\komp06\\spinbutton.rtf"},
    {.page = 6, .position = 2, .itemTitle = "ColorGrid", .file = "doc\\topic\\komp\\komp06\\colorgrid.rtf"},
    {.page = 6, .position = 3, .itemTitle = "Gauge", .file = "doc\\topic\\komp\\komp06\\gauge.rtf"},
    {.page = 6,
     .position = 4,
     .itemTitle = "DirectoryOutLine",
     .file = "doc\\topic\\komp\\komp06\\directoryoutline.rtf"},
    {.page = 6, .position = 5, .itemTitle = "SpinEdit", .file = "doc\\topic\\komp\\komp06\\spinedit.rtf"},
    {.page = 6, .position = 6, .itemTitle = "Calendar", .file = "doc\\topic\\komp\\komp06\\calendar.rtf"},
    // TComponent
    {.page = 7,
     .position = 1,
     .itemTitle = "TComponent",
     .kind = "КЛАСС",
     .file = "doc\\topic\\komp\\komp07\\component.rtf"},
    {.page = 7,
     .position = 2,
     .itemTitle = "TControl",
     .kind = "КЛАСС",
     .file = "doc\\topic\\komp\\komp07\\control.rtf"},
    {.page = 7,
     .position = 3,
     .itemTitle = "DragDrop",
     .kind = "ИНТЕРФЕЙС",
     .file = "doc\\topic\\komp\\komp07\\dragdrop.rtf"},
    {.page = 7,
     .position = 4,
     .itemTitle = "DragDock",
     .kind = "ИНТЕРФЕЙС",
     .file = "doc\\topic\\komp\\komp07\\dragdock.rtf"},
    // TGraphic
    {.page = 8, .position = 1, .itemTitle = "TGraphic", .file = "doc\\topic\\komp\\komp08\\graphic.rtf"},
    {.page = 8, .position = 2, .itemTitle = "TPicture", .file = "doc\\topic\\komp\\komp08\\picture.rtf"},
    {.page = 8, .position = 3, .itemTitle = "TFont", .file = "doc\\topic\\komp\\komp08\\font.rtf"},
    {.page = 8, .position = 4, .itemTitle = "TCanvas", .file = "doc\\topic\\komp\\komp08\\canvas.rtf"},
    {.page = 8, .position = 5, .itemTitle = "TBrush", .file = "doc\\topic\\komp\\komp08\\brush.rtf"},
    {.page = 8, .position = 6, .itemTitle = "TPen", .file = "doc\\topic\\komp\\komp08\\pen.rtf"},
    // TStrings
    {.page = 9, .position = 1, .itemTitle = "TStringList", .file = "doc\\topic\\komp\\komp09\\stringlist.rtf"},
    {.page = 9, .position = 2, .itemTitle = "TStrings", .file = "doc\\topic\\komp\\komp09\\strings.rtf"},
    {.page = 9, .position = 3, .itemTitle = "TList", .file = "doc\\topic\\komp\\komp09\\list.rtf"},
}};

TForm59::TForm59() : TScreen(ScreenId::Form59) {
  QWidget* c = Client();
  GroupBox2 = new TGroupBox(c, {.name = "GroupBox2",
                                .left = 32,
                                .top = 104,
                                .width = 233,
                                .height = 97,
                                .caption = " ВЫБОР СТРАНИЦЫ VCL ИЛИ КЛАССА ",
                                .font = kGroupFont,
                                .color = clCream});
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
  GroupBox1 = new TGroupBox(c, {.name = "GroupBox1",
                                .left = 32,
                                .top = 224,
                                .width = 233,
                                .height = 193,
                                .caption = kComponentGroup,
                                .font = kGroupFont,
                                .color = clCream});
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
  Panel27 = new TPanel(c, {.name = "Panel27",
                           .left = 296,
                           .top = 104,
                           .width = 217,
                           .height = 27,
                           .caption = "НАЗВАНИЕ СТРАНИЦЫ",
                           .color = clOlive,
                           .font = kPanelFont});
  Panel29 = new TPanel(c, {.name = "Panel29",
                           .left = 544,
                           .top = 104,
                           .width = 105,
                           .height = 27,
                           .caption = "КОМПОНЕНТ",
                           .color = clOlive,
                           .font = kPanelFont});
  Panel28 = new TPanel(c, {.name = "Panel28",
                           .left = 648,
                           .top = 104,
                           .width = 113,
                           .height = 27,
                           .caption = "Название",
                           .color = clMaroon,
                           .font = kPanelFont});
  RichEdit1 = new TRichEdit(c, ArticleView(152));
  for (std::size_t e = 0; e < kSingleLevelArticles.size(); ++e) {
    const SingleLevelArticle& a = kSingleLevelArticles[e];
    SinglePanels[e] = new TPanel(c, {.name = a.panel,
                                     .left = a.left,
                                     .top = 440,
                                     .width = a.width,
                                     .height = 25,
                                     .caption = a.caption,
                                     .color = a.colour,
                                     .font = kSingleFont});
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
  const auto article =
      std::find_if(kComponentArticles.begin(), kComponentArticles.end(),
                   [&](const ComponentArticle& a) { return a.page == page && a.position == int(position); });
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
