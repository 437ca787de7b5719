#include "KelJazik.h"
#include "KelPict.h"

TForm37* Form37 = nullptr;

namespace {
constexpr std::array<ArticleSpec, 12> kLanguageArticles{{
    {"Panel3", "Основные понятия языка", "doc\\topic\\jazik\\jaz01.rtf", 1,
     "ОСНОВНЫЕ ПОНЯТИЯ ЯЗЫКА ПРОГРАММИРОВАНИЯ OBJECT PASCAL", 0, false, false},
    {"Panel4", " Константы и переменные", "doc\\topic\\jazik\\jaz02.rtf", 2,
     "ИСПОЛЬЗОВАНИЕ КОНСТАНТ И ПЕРЕМЕННЫХ ДЛЯ ХРАНЕНИЯ ДАННЫХ", 0, false, false},
    {"Panel10", "Простые типы данных", "doc\\topic\\jazik\\jaz03.rtf", 3, "ПРОСТЫЕ ТИПЫ ДАННЫХ ЯЗЫКА OBJECT PASCAL", 0,
     false, false},
    {"Panel11", "Структурированные типы данных", "doc\\topic\\jazik\\jaz04.rtf", 4,
     "СТРУКТУИРОВАННЫЕ ТИПЫ ДАННЫХ ЯЗЫКА OBJECT PASCAL", 0, false, false},
    {"Panel12", "Выражения и операции", "doc\\topic\\jazik\\jaz05.rtf", 5, "ОПЕРАЦИИ И ВЫРАЖЕНИЯ В ЯЗЫКЕ OBJECT PASCAL",
     0, false, false},
    {"Panel13", "Простые операторы", "doc\\topic\\jazik\\jaz06.rtf", 6, "ВИДЫ ПРОСТЫХ ОПЕРАТОРОВ В ЯЗЫКЕ OBJECT PASCAL",
     0, false, false},
    {"Panel14", "Структурированные операторы", "doc\\topic\\jazik\\jaz07.rtf", 7,
     "ВИДЫ СТРУКТУИРОВАННЫХ ОПЕРАТОРОВ В ЯЗЫКЕ OBJECT PASCAL", 0, false, false},
    {"Panel15", "Процедуры и Функции", "doc\\topic\\jazik\\jaz08.rtf", 8,
     "ПОНЯТИЯ ПРОЦЕДУРЫ И ФУНКЦИИ ЯЗЫКА OBJECT PASCAL", 0, false, false},
    {"Panel16", "Идеология ООП", "doc\\topic\\jazik\\jaz09.rtf", 9,
     "ИДЕОЛОГИЯ ОБЪЕКТНО-ОРИЕНТИРОВАННОГО ПРОГРАММИРОВАНИЯ", 0, false, false},
    {"Panel17", "Классы и Объекты", "doc\\topic\\jazik\\jaz10.rtf", 10,
     "КЛАССЫ И ОБЪЕКТЫ В ОБЪЕКТНО-ОРИЕНТИРОВАННОМ ПРОГРАММИРОВАНИИ", 0, false, false},
    {"Panel20", "Поля, Свойства, Методы ", "doc\\topic\\jazik\\jaz11.rtf", 11,
     "ПОНЯТИЯ ПОЛЕЙ, СВОЙСТВ И МЕТОДОВ В ПРОГРАММИРОВАНИИ", 0, false, false},
    {"Panel21", "Библиотека компонентов VCL", "doc\\topic\\jazik\\jaz12.rtf", 12,
     "БИБЛИОТЕКА ВИЗУАЛЬНЫХ КОМПОНЕНТОВ СИСТЕМЫ DELPHI (VCL)", 0, false, false},
}};

struct DiagramButton { PanelSpec panel; std::size_t diagram; };
// Left to right on the row below the article view.
constexpr std::array<DiagramButton, 4> kDiagramButtons{{
    {{.name = "Panel24", .left = 296, .top = 472, .width = 105, .height = 17, .caption = "ТИПЫ ДАННЫХ",
      .inner = TBevelCut::bvLowered}, 2},
    {{.name = "Panel25", .left = 416, .top = 472, .width = 105, .height = 17, .caption = "ОПЕРАТОРЫ",
      .inner = TBevelCut::bvLowered}, 3},
    {{.name = "Panel22", .left = 536, .top = 472, .width = 105, .height = 17, .caption = "КЛАССЫ PASCAL",
      .inner = TBevelCut::bvLowered}, 0},
    {{.name = "Panel23", .left = 656, .top = 472, .width = 105, .height = 17, .caption = "КЛАССЫ VCL",
      .inner = TBevelCut::bvLowered}, 1},
}};
}  // namespace

const std::array<FigureSpec, 4> kLanguageDiagrams{{
    {0, 0, "   Иерархия классов Object Pascal (фрагмент)", "doc\\topic\\jazik\\picture\\pic01.bmp", 639, 366, 602, 302},
    {0, 0, "   Иерархия базовых классов VCL", "doc\\topic\\jazik\\picture\\pic02.bmp", 365, 392, 328, 328},
    {0, 0, "   Структура типов данных языка Object Pascal", "doc\\topic\\jazik\\picture\\pic03.bmp", 591, 466, 554, 402},
    {0, 0, "   Виды операторов языка Object Pascal", "doc\\topic\\jazik\\picture\\pic04.bmp", 731, 363, 694, 301},
}};

const ArticleScreenSpec kLanguageScreen{
    .frame = 5,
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
