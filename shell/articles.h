#pragma once
// What the three article screens share: the list of articles on the left, the title bar and the
// article view on the right, the figure buttons under the list, the marker beside it.
#include "frame.h"

#include <array>
#include <span>
#include <vector>

// Bits of ArticleSpec::buttons, in the order the screen's figure buttons are listed.
enum FigureButtons : unsigned {
  kPanel2 = 1u << 0,
  kPanel18 = 1u << 1,
  kPanel19 = 1u << 2,
  kPanel22 = 1u << 3,
  kPanel23 = 1u << 4,
  kPanel24 = 1u << 5,
  kPanel25 = 1u << 6,
};

struct FigureButtonSpec {
  PanelSpec panel;
  bool inGroupBox = false;  // Panel2 stands inside the list box, the others on the form
};

// "Рисунок" inside the list box and "Рисунок 1", "Рисунок 2" on the form, all on the row at Top 432.
inline constexpr FontSpec kFigureButtonFont{.color = clWhite};
// clang-format off
inline constexpr std::array<FigureButtonSpec, 3> kCommonFigureButtons{{
    {.panel = {.name = "Panel2", .left = 80, .top = 336, .width = 73, .height = 17, .caption = "Рисунок", .color = clOlive,
      .font = kFigureButtonFont}, .inGroupBox = true},
    {.panel = {.name = "Panel18", .left = 72, .top = 432, .width = 73, .height = 17, .caption = "Рисунок 1",
      .color = clOlive, .font = kFigureButtonFont}},
    {.panel = {.name = "Panel19", .left = 152, .top = 432, .width = 73, .height = 17, .caption = "Рисунок 2",
      .color = clOlive, .font = kFigureButtonFont}},
}};
// clang-format on

struct ArticleSpec {
  const char* panel;
  const char* caption;
  const char* file;
  int number;  // NN of the file name: the article's flag is ArticleFlags[NN - 1]
  const char* title;
  unsigned buttons = 0;  // the figure buttons it shows
  bool icon = false;     // the article icon stays
  bool marker = false;   // the wink marker shows
};

struct FigureSpec {
  int article = 0;      // the number NN of the article it belongs to
  unsigned button = 0;  // the button that shows it
  const char* title;
  const char* file;
  int W, H, w, h;
};

struct ArticleScreenSpec {
  ScreenId screen;
  ImageSpec flag, smile;
  bool hideWithScreen;
  bool hasMarker;
  ImageSpec marker;
  int viewTop;
  const char* welcome;
  int flagCount;
  const char* heading;
  int headingLeft;
  int firstTop;
  const char* initialTitle;
  bool iconAtStart;
  std::span<const FigureButtonSpec> buttons;
  std::span<const ArticleSpec> articles;
  std::span<const FigureSpec> figures;
};

class TArticleScreen : public TScreen {
  Q_OBJECT
 public:
  explicit TArticleScreen(const ArticleScreenSpec& spec);
  TGroupBox* GroupBox1;
  TLabel* Label5;
  TImage* Image1;  // the article icon
  TPanel* Panel9;  // the title bar
  TRichEdit* RichEdit1;
  std::vector<TPanel*> ArticlePanels;  // in list order
  std::vector<TPanel*> FigurePanels;   // in the order of the spec's buttons
  std::vector<bool> ArticleFlags;

  void FormCreate(QObject* sender);
  void ChooseArticle(std::size_t row);
  void FigureButtonClick(unsigned button);
  const ArticleScreenSpec& Layout() const { return spec_; }
  TPanel* FigureButton(unsigned button) const;
  // The chosen article's row, or -1 before the first choice.
  int ChosenRow() const;

 protected:
  void LeaveSteps() override;
  bool MarkerShown() const override;

 private:
  const ArticleScreenSpec& spec_;
};

// The content files of the article screens, for the sample tree.
struct ArticleContent {
  const char* file;
  const char* title;
  int w, h;  // a figure's picture area; 0 for a text
};
std::vector<ArticleContent> ArticleScreenFiles();
