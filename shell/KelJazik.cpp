#include "KelJazik.h"
#include "KelPict.h"

TForm37* Form37 = nullptr;

namespace {
// clang-format off
constexpr std::array<ArticleSpec, 12> kLanguageArticles{{
    {.panel = "Panel3", .caption = "Основные понятия языка", .file = "doc\\topic\\jazik\\jaz01.rtf", .number = 1, .title = "ОСНОВНЫЕ ПОНЯТИЯ ЯЗЫКА ПРОГРАММИРОВАНИЯ OBJECT PASCAL"},
    {.panel = "Panel4", .caption = " Константы и переменные", .file = "doc\\topic\\jazik\\jaz02.rtf", .number = 2, .title = "ИСПОЛЬЗОВАНИЕ КОНСТАНТ И ПЕРЕМЕННЫХ ДЛЯ ХРАНЕНИЯ ДАННЫХ"},
    {.panel = "Panel10", .caption = "Простые типы данных", .file = "doc\\topic\\jazik\\jaz03.rtf", .number = 3, .title = "ПРОСТЫЕ ТИПЫ ДАННЫХ ЯЗЫКА OBJECT PASCAL"},
    {.panel = "Panel11", .caption = "Структурированные типы данных", .file = "doc\\topic\\jazik\\jaz04.rtf", .number = 4, .title = "СТРУКТУИРОВАННЫЕ ТИПЫ ДАННЫХ ЯЗЫКА OBJECT PASCAL"},
    {.panel = "Panel12", .caption = "Выражения и операции", .file = "doc\\topic\\jazik\\jaz05.rtf", .number = 5, .title = "ОПЕРАЦИИ И ВЫРАЖЕНИЯ В ЯЗЫКЕ OBJECT PASCAL"},
    {.panel = "Panel13", .caption = "Простые операторы", .file = "doc\\topic\\jazik\\jaz06.rtf", .number = 6, .title = "ВИДЫ ПРОСТЫХ ОПЕРАТОРОВ В ЯЗЫКЕ OBJECT PASCAL"},
    {.panel = "Panel14", .caption = "Структурированные операторы", .file = "doc\\topic\\jazik\\jaz07.rtf", .number = 7, .title = "ВИДЫ СТРУКТУИРОВАННЫХ ОПЕРАТОРОВ В ЯЗЫКЕ OBJECT PASCAL"},
    {.panel = "Panel15", .caption = "Процедуры и Функции", .file = "doc\\topic\\jazik\\jaz08.rtf", .number = 8, .title = "ПОНЯТИЯ ПРОЦЕДУРЫ И ФУНКЦИИ ЯЗЫКА OBJECT PASCAL"},
    {.panel = "Panel16", .caption = "Идеология ООП", .file = "doc\\topic\\jazik\\jaz09.rtf", .number = 9, .title = "ИДЕОЛОГИЯ ОБЪЕКТНО-ОРИЕНТИРОВАННОГО ПРОГРАММИРОВАНИЯ"},
    {.panel = "Panel17", .caption = "Классы и Объекты", .file = "doc\\topic\\jazik\\jaz10.rtf", .number = 10, .title = "КЛАССЫ И ОБЪЕКТЫ В ОБЪЕКТНО-ОРИЕНТИРОВАННОМ ПРОГРАММИРОВАНИИ"},
    {.panel = "Panel20", .caption = "Поля, Свойства, Методы ", .file = "doc\\topic\\jazik\\jaz11.rtf", .number = 11, .title = "ПОНЯТИЯ ПОЛЕЙ, СВОЙСТВ И МЕТОДОВ В ПРОГРАММИРОВАНИИ"},
    {.panel = "Panel21", .caption = "Библиотека компонентов VCL", .file = "doc\\topic\\jazik\\jaz12.rtf", .number = 12, .title = "БИБЛИОТЕКА ВИЗУАЛЬНЫХ КОМПОНЕНТОВ СИСТЕМЫ DELPHI (VCL)"},
}};
// clang-format on

struct DiagramButton {
  PanelSpec panel;
  std::size_t diagram;
};
// Left to right on the row below the article view.
// clang-format off
constexpr std::array<DiagramButton, 4> kDiagramButtons{{
    {.panel = {.name = "Panel24", .left = 296, .top = 472, .width = 105, .height = 17, .caption = "ТИПЫ ДАННЫХ",
      .inner = TBevelCut::bvLowered}, .diagram = 2},
    {.panel = {.name = "Panel25", .left = 416, .top = 472, .width = 105, .height = 17, .caption = "ОПЕРАТОРЫ",
      .inner = TBevelCut::bvLowered}, .diagram = 3},
    {.panel = {.name = "Panel22", .left = 536, .top = 472, .width = 105, .height = 17, .caption = "КЛАССЫ PASCAL",
      .inner = TBevelCut::bvLowered}, .diagram = 0},
    {.panel = {.name = "Panel23", .left = 656, .top = 472, .width = 105, .height = 17, .caption = "КЛАССЫ VCL",
      .inner = TBevelCut::bvLowered}, .diagram = 1},
}};
// clang-format on
}  // namespace

const std::array<FigureSpec, 4> kLanguageDiagrams{{
    {.title = "   Иерархия классов Object Pascal (фрагмент)",
     .file = "doc\\topic\\jazik\\picture\\pic01.bmp",
     .W = 639,
     .H = 366,
     .w = 602,
     .h = 302},
    {.title = "   Иерархия базовых классов VCL",
     .file = "doc\\topic\\jazik\\picture\\pic02.bmp",
     .W = 365,
     .H = 392,
     .w = 328,
     .h = 328},
    {.title = "   Структура типов данных языка Object Pascal",
     .file = "doc\\topic\\jazik\\picture\\pic03.bmp",
     .W = 591,
     .H = 466,
     .w = 554,
     .h = 402},
    {.title = "   Виды операторов языка Object Pascal",
     .file = "doc\\topic\\jazik\\picture\\pic04.bmp",
     .W = 731,
     .H = 363,
     .w = 694,
     .h = 301},
}};

const ArticleScreenSpec kLanguageScreen{
    .screen = ScreenId::Form37,
    .flag = {.name = "Image3", .left = 25, .top = 9, .width = 33, .height = 33},
    .smile = {.name = "Image4", .left = 25, .top = 18, .width = 33, .height = 33},
    .hideWithScreen = false,
    .hasMarker = false,
    .marker = {},
    .viewTop = 144,
    .welcome = "doc\\topic\\logo.rtf",
    .flagCount = 12,
    .heading = "ВЫБОР СТАТЬИ",
    .headingLeft = 72,
    .firstTop = 56,
    .initialTitle = "НАЗВАНИЕ СТАТЬИ",
    .iconAtStart = false,
    .buttons = kCommonFigureButtons,  // never shown here: no article has figures of its own
    .articles = kLanguageArticles,
    .figures = {},
};

TForm37::TForm37() : TArticleScreen(kLanguageScreen) {
  for (std::size_t i = 0; i < kDiagramButtons.size(); ++i) {
    DiagramPanels[i] = new TPanel(Client(), kDiagramButtons[i].panel);
    DiagramPanels[i]->OnClick = [this, d = kDiagramButtons[i].diagram](QObject*) { DiagramClick(d); };
  }
}

void TForm37::DiagramClick(std::size_t diagram) {
  const FigureSpec& f = kLanguageDiagrams[diagram];
  ShowFigure(QString::fromUtf8(f.title), QString::fromLatin1(f.file), f.W, f.H, f.w, f.h);
}
