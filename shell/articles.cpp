#include "articles.h"
#include "KelJazik.h"
#include "KelPict.h"
#include "KelSprav.h"
#include "KelSreda.h"

#include <algorithm>

namespace {
constexpr FontSpec kHeading{.color = clOlive};
constexpr FontSpec kWhite{.color = clWhite};
constexpr const char* kArticleIcon = ":/forms/article.bmp";
}  // namespace

TArticleScreen::TArticleScreen(const ArticleScreenSpec& spec)
    : TScreen(spec.screen), ArticleFlags(std::size_t(spec.flagCount), false), spec_(spec) {
  QWidget* c = Client();
  GroupBox1 =
      new TGroupBox(c, {.name = "GroupBox1", .left = 32, .top = 96, .width = 233, .height = 377, .color = clCream});
  Label5 = new TLabel(
      GroupBox1, {.name = "Label5", .left = spec.headingLeft, .top = 24, .caption = spec.heading, .font = kHeading});
  for (std::size_t row = 0; row < spec.articles.size(); ++row) {
    const ::ArticleSpec& a = spec.articles[row];
    auto* panel = new TPanel(GroupBox1, {.name = a.panel,
                                         .left = 24,
                                         .top = spec.firstTop + 24 * int(row),
                                         .width = 185,
                                         .height = 25,
                                         .caption = a.caption,
                                         .color = clMaroon,
                                         .font = kWhite});
    panel->OnClick = [this, row](QObject*) { ChooseArticle(row); };
    ArticlePanels.push_back(panel);
  }
  Image1 = new TImage(GroupBox1,
                      {.name = "Image1", .left = 92, .top = 312, .width = 65, .height = 65, .resource = kArticleIcon});
  Image1->setVisible(spec.iconAtStart);
  AddDecorations(GroupBox1, spec.flag, spec.smile, spec.hideWithScreen);
  if (spec.hasMarker) AddMarker(GroupBox1, spec.marker);
  for (std::size_t i = 0; i < spec.buttons.size(); ++i) {
    const FigureButtonSpec& b = spec.buttons[i];
    auto* panel = new TPanel(b.inGroupBox ? static_cast<QWidget*>(GroupBox1) : c, b.panel);
    panel->hide();
    panel->OnClick = [this, bit = 1u << i](QObject*) { FigureButtonClick(bit); };
    FigurePanels.push_back(panel);
  }
  Panel9 = new TPanel(c, {.name = "Panel9",
                          .left = 296,
                          .top = 104,
                          .width = 465,
                          .height = 25,
                          .caption = spec.initialTitle,
                          .color = clOlive,
                          .inner = TBevelCut::bvLowered,
                          .font = kWhite});
  RichEdit1 = new TRichEdit(c, ArticleView(spec.viewTop));
  OnCreate = [this](QObject* s) { FormCreate(s); };
}

void TArticleScreen::FormCreate(QObject*) {
  std::fill(ArticleFlags.begin(), ArticleFlags.end(), false);
  ShadeFooter();
  RichEdit1->LoadFromFile(QString::fromLatin1(spec_.welcome));
  SetActiveControl(NavPanel);
}

void TArticleScreen::ChooseArticle(std::size_t row) {
  const ::ArticleSpec& a = spec_.articles[row];
  if (Marker) Marker->setVisible(a.marker);
  AboutBox1->Close();
  MediaPlayer1->Play();
  std::fill(ArticleFlags.begin(), ArticleFlags.end(), false);
  ArticleFlags[std::size_t(a.number - 1)] = true;
  for (std::size_t i = 0; i < ArticlePanels.size(); ++i) ArticlePanels[i]->SetColor(i == row ? clGray : clMaroon);
  Panel9->SetCaption(QString::fromUtf8(a.title));
  Image1->setVisible(a.icon);
  for (std::size_t i = 0; i < FigurePanels.size(); ++i) FigurePanels[i]->setVisible(a.buttons & (1u << i));
  RichEdit1->LoadFromFile(QString::fromLatin1(a.file));
  SetActiveControl(RichEdit1);
}

void TArticleScreen::FigureButtonClick(unsigned button) {
  for (const FigureSpec& f : spec_.figures) {
    if (f.button != button || !ArticleFlags[std::size_t(f.article - 1)]) continue;
    ShowFigure(QString::fromUtf8(f.title), QString::fromLatin1(f.file), f.W, f.H, f.w, f.h);
    return;
  }
}

TPanel* TArticleScreen::FigureButton(unsigned button) const {
  for (std::size_t i = 0; i < FigurePanels.size(); ++i)
    if (button == (1u << i)) return FigurePanels[i];
  return nullptr;
}

int TArticleScreen::ChosenRow() const {
  for (std::size_t row = 0; row < spec_.articles.size(); ++row)
    if (ArticleFlags[std::size_t(spec_.articles[row].number - 1)]) return int(row);
  return -1;
}

bool TArticleScreen::MarkerShown() const {
  const int row = ChosenRow();
  return row >= 0 && spec_.articles[std::size_t(row)].marker;
}

void TArticleScreen::LeaveSteps() { AboutBox1->Close(); }

std::vector<ArticleContent> ArticleScreenFiles() {
  std::vector<ArticleContent> files;
  for (const ArticleScreenSpec* screen : {&kEnvironmentScreen, &kLanguageScreen, &kReferenceScreen}) {
    files.push_back(
        {screen->welcome,
         screen == &kReferenceScreen ? "Справочники по среде Delphi и языку Pascal" : "Добро пожаловать в Delphi", 0,
         0});
    for (const ::ArticleSpec& a : screen->articles) files.push_back({a.file, a.title, 0, 0});
    for (const FigureSpec& f : screen->figures) files.push_back({f.file, f.title, f.w, f.h});
  }
  for (const FigureSpec& f : kLanguageDiagrams) files.push_back({f.file, f.title, f.w, f.h});
  return files;
}
