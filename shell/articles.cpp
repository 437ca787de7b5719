#include "articles.h"
#include "KelPict.h"

namespace {
constexpr FontSpec kView{.name = "MS Sans Serif", .height = -11};
}

const std::array<ArticleScreenSpec, 3> kArticleScreens{{
    {.frame = 4,
     .flag = {.name = "Image3", .left = 24, .top = 4, .width = 33, .height = 41, .center = true},
     .smile = {.name = "Image4", .left = 20, .top = 13, .width = 33, .height = 33, .center = true},
     .hideWithScreen = true, .hasMarker = true,
     .marker = {.name = "Image5", .left = 105, .top = 308, .width = 25, .height = 25, .center = true},
     .viewTop = 152, .welcome = "doc\\topic\\logo.rtf", .articleCount = 12},
    {.frame = 5,
     .flag = {.name = "Image3", .left = 25, .top = 9, .width = 33, .height = 33},
     .smile = {.name = "Image4", .left = 25, .top = 18, .width = 33, .height = 33},
     .hideWithScreen = false, .hasMarker = false, .marker = {},
     .viewTop = 144, .welcome = "doc\\topic\\logo.rtf", .articleCount = 12},
    {.frame = 6,
     .flag = {.name = "Image3", .left = 5, .top = 7, .width = 33, .height = 33, .center = true},
     .smile = {.name = "Image4", .left = 1, .top = 12, .width = 33, .height = 33, .center = true},
     .hideWithScreen = true, .hasMarker = true,
     .marker = {.name = "Image5", .left = 109, .top = 308, .width = 25, .height = 25},
     .viewTop = 152, .welcome = "doc\\topic\\logoS.rtf", .articleCount = 12},
}};

TArticleScreen::TArticleScreen(const ArticleScreenSpec& spec)
    : TScreen(kFrames[spec.frame]), ArticleFlags(spec.articleCount, false), spec_(spec) {
  QWidget* c = Client();
  GroupBox1 = new TGroupBox(c, {.name = "GroupBox1", .left = 32, .top = 96, .width = 233, .height = 377,
                                .color = clCream});
  RichEdit1 = new TRichEdit(c, {.name = "RichEdit1", .left = 296, .top = spec.viewTop, .width = 465,
                                .height = 321, .text = "RichEdit1", .color = clCream, .font = kView});
  AddDecorations(GroupBox1, spec.flag, spec.smile, spec.hideWithScreen);
  if (spec.hasMarker) AddMarker(GroupBox1, spec.marker);
  OnCreate = [this](QObject* s) { FormCreate(s); };
}

void TArticleScreen::FormCreate(QObject*) {
  std::fill(ArticleFlags.begin(), ArticleFlags.end(), false);
  ShadeFooter();
  RichEdit1->LoadFromFile(QString::fromLatin1(spec_.welcome));
  SetActiveControl(NavPanel);
}

void TArticleScreen::LeaveSteps() { AboutBox1->Close(); }
