#include "KelSprav.h"

#include <array>

TForm38* Form38 = nullptr;

namespace {
constexpr FontSpec kWhite = kFigureButtonFont;

// All seven on one row at Top 432 of the form; an article shows one set only.
// clang-format off
constexpr std::array<FigureButtonSpec, 7> kButtons{{
    kCommonFigureButtons[0],
    kCommonFigureButtons[1],
    kCommonFigureButtons[2],
    {.panel = {.name = "Panel22", .left = 40, .top = 432, .width = 49, .height = 17, .caption = "Рис 1", .color = clOlive,
      .font = kWhite}},
    {.panel = {.name = "Panel23", .left = 96, .top = 432, .width = 49, .height = 17, .caption = "Рис 2", .color = clOlive,
      .font = kWhite}},
    {.panel = {.name = "Panel24", .left = 152, .top = 432, .width = 49, .height = 17, .caption = "Рис 3", .color = clOlive,
      .font = kWhite}},
    {.panel = {.name = "Panel25", .left = 208, .top = 432, .width = 49, .height = 17, .caption = "Рис 4", .color = clOlive,
      .font = kWhite}},
}};
// clang-format on

constexpr unsigned kPair = kPanel18 | kPanel19;
constexpr unsigned kFour = kPanel22 | kPanel23 | kPanel24 | kPanel25;

// clang-format off
constexpr std::array<ArticleSpec, 10> kReferenceArticles{{
    {.panel = "Panel3", .caption = "Главное меню среды Delphi", .file = "doc\\topic\\sprav\\spr01.rtf", .number = 1, .title = "ГЛАВНОЕ МЕНЮ И ПАНЕЛИ ИНСТРУМЕНТОВ СИСТЕМЫ DELPHI", .buttons = kPair, .marker = true},
    {.panel = "Panel4", .caption = "Структура палитры компонентов", .file = "doc\\topic\\sprav\\spr02.rtf", .number = 2, .title = "ОПИСАНИЕ ПАЛИТРЫ КОМПОНЕНТОВ VCL СИСТЕМЫ DELPHI", .buttons = kPair, .marker = true},
    {.panel = "Panel10", .caption = "Свойства, события, методы VCL", .file = "doc\\topic\\sprav\\spr03.rtf", .number = 3, .title = "СВОЙСТВА ВИЗУАЛЬНЫХ КОМПОНЕНТОВ, ВИДЫ СОБЫТИЙ И МЕТОДЫ", .buttons = kPair, .marker = true},
    {.panel = "Panel11", .caption = "Сервисы среды Delphi", .file = "doc\\topic\\sprav\\spr04.rtf", .number = 4, .title = "ОСНОВНЫЕ РЕЖИМЫ РАБОТЫ СИСТЕМЫ ПРОГРАММИРОВАНИЯ DELPHI ", .buttons = kFour, .marker = true},
    {.panel = "Panel12", .caption = "Тонкие настройки среды Delphi", .file = "doc\\topic\\sprav\\spr05.rtf", .number = 5, .title = "НЕКОТОРЫЕ ВАЖНЫЕ НАСТРОЙКИ СРЕДЫ ПРОГРАММИРОВАНИЯ DELPHI", .buttons = kPair, .marker = true},
    {.panel = "Panel14", .caption = "Директивы компилятора и ошибки", .file = "doc\\topic\\sprav\\spr07.rtf", .number = 7, .title = "ДЕРЕКТИВЫ КОМПИЛЯТОРА И СООБЩЕНИЯ ОБ ОШИБКАХ КОМПИЛЯЦИИ", .buttons = kPanel2, .marker = true},
    {.panel = "Panel15", .caption = "Процедуры и функции Pascal", .file = "doc\\topic\\sprav\\spr08.rtf", .number = 8, .title = "СТАНДАРТНЫЕ ПРОЦЕДУРЫ И ФУНКЦИИ ЯЗЫКА OBJECT PASCAL", .icon = true},
    {.panel = "Panel16", .caption = "Цветовые схемы Delphi", .file = "doc\\topic\\sprav\\spr09.rtf", .number = 9, .title = "ИСПОЛЬЗОВАНИЕ ЦВЕТОВЫХ СХЕМ И ИХ РАСШИРЕНИЕ В DELPHI", .buttons = kPair, .marker = true},
    {.panel = "Panel20", .caption = "Кодировка символов в Windows", .file = "doc\\topic\\sprav\\spr11.rtf", .number = 11, .title = "МЕЖДУНАРОДНАЯ КОДИРОВКА СИМВОЛОВ ANSI (ASCII)", .icon = true},
    {.panel = "Panel21", .caption = "Словарь программиста", .file = "doc\\topic\\sprav\\spr12.rtf", .number = 12, .title = "СЛОВАРЬ СПЕЦИАЛЬНЫХ ТЕРМИНОВ ИЗ ОБЛАСТИ ПРОГРАММИРОВАНИЯ", .icon = true},
}};
// clang-format on

// clang-format off
constexpr std::array<FigureSpec, 15> kReferenceFigures{{
    {.article = 1, .button = kPanel18, .title = "РИСУНОК 1. Главное меню системы программирования DELPHI", .file = "doc\\topic\\sprav\\picture\\pic011.bmp", .W = 397, .H = 540, .w = 360, .h = 476},
    {.article = 2, .button = kPanel18, .title = "РИСУНОК 1. Вкладки Standard, Additional, Win32", .file = "doc\\topic\\sprav\\picture\\pic021.bmp", .W = 628, .H = 272, .w = 591, .h = 208},
    {.article = 3, .button = kPanel18, .title = "РИСУНОК 1. Инспектор объектов", .file = "doc\\topic\\sreda\\picture\\pic051.jpg", .W = 245, .H = 575, .w = 208, .h = 511},
    {.article = 5, .button = kPanel18, .title = "РИСУНОК 1. Настройка параметров интегрированной среды", .file = "doc\\topic\\sprav\\picture\\pic051.bmp", .W = 480, .H = 505, .w = 443, .h = 441},
    {.article = 9, .button = kPanel18, .title = "РИСУНОК 1. Стандартная палитра цветов DELPHI", .file = "doc\\topic\\sprav\\picture\\pic091.bmp", .W = 759, .H = 309, .w = 722, .h = 245},
    {.article = 1, .button = kPanel19, .title = "РИСУНОК 2. Панели инструментов системы DELPHI", .file = "doc\\topic\\sprav\\picture\\pic012.bmp", .W = 345, .H = 201, .w = 308, .h = 135},
    {.article = 2, .button = kPanel19, .title = "РИСУНОК 2. Вкладки System, Dialogs, Samples", .file = "doc\\topic\\sprav\\picture\\pic022.bmp", .W = 628, .H = 272, .w = 591, .h = 208},
    {.article = 3, .button = kPanel19, .title = "РИСУНОК 2. Инспектор объектов", .file = "doc\\topic\\sreda\\picture\\pic052.jpg", .W = 245, .H = 575, .w = 208, .h = 511},
    {.article = 5, .button = kPanel19, .title = "РИСУНОК 2. Настройка параметров проекта", .file = "doc\\topic\\sprav\\picture\\pic052.bmp", .W = 461, .H = 470, .w = 424, .h = 406},
    {.article = 9, .button = kPanel19, .title = "РИСУНОК 2. Цветовая RGB-модель", .file = "doc\\topic\\sprav\\picture\\pic092.bmp", .W = 360, .H = 285, .w = 323, .h = 245},
    {.article = 7, .button = kPanel2, .title = "РИСУНОК.  Окно настройки режимов компиляции", .file = "doc\\topic\\sprav\\picture\\pic071.jpg", .W = 461, .H = 470, .w = 424, .h = 406},
    {.article = 4, .button = kPanel22, .title = "РИСУНОК 1.Диалоговое окно Editor Properties", .file = "doc\\topic\\sprav\\picture\\pic041.bmp", .W = 480, .H = 489, .w = 443, .h = 425},
    {.article = 4, .button = kPanel23, .title = "РИСУНОК 2.Хранилище объектов (Repository)", .file = "doc\\topic\\sprav\\picture\\pic042.bmp", .W = 475, .H = 437, .w = 438, .h = 373},
    {.article = 4, .button = kPanel24, .title = "РИСУНОК 3.Окно регистрации формы в Репозитории", .file = "doc\\topic\\sprav\\picture\\pic043.bmp", .W = 508, .H = 343, .w = 471, .h = 279},
    {.article = 4, .button = kPanel25, .title = "РИСУНОК 4.Окно добавления точки останова", .file = "doc\\topic\\sprav\\picture\\pic044.bmp", .W = 370, .H = 521, .w = 333, .h = 457},
}};
// clang-format on
}  // namespace

const ArticleScreenSpec kReferenceScreen{
    .screen = ScreenId::Form38,
    .flag = {.name = "Image3", .left = 5, .top = 7, .width = 33, .height = 33, .center = true},
    .smile = {.name = "Image4", .left = 1, .top = 12, .width = 33, .height = 33, .center = true},
    .hideWithScreen = true,
    .hasMarker = true,
    .marker = {.name = "Image5", .left = 109, .top = 308, .width = 25, .height = 25},
    .viewTop = 152,
    .welcome = "doc\\topic\\logoS.rtf",
    .flagCount = 12,
    .heading = "ПОЛЕЗНЫЕ СПРАВОЧНИКИ",
    .headingLeft = 40,
    .firstTop = 64,
    .initialTitle = "НАЗВАНИЕ СПРАВОЧНИКА",
    .iconAtStart = true,
    .buttons = kButtons,
    .articles = kReferenceArticles,
    .figures = kReferenceFigures,
};

TForm38::TForm38() : TArticleScreen(kReferenceScreen) {}
