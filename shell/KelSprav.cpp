#include "KelSprav.h"

#include <array>

TForm38* Form38 = nullptr;

namespace {
constexpr FontSpec kWhite = kFigureButtonFont;

// All seven on one row at Top 432 of the form; an article shows one set only.
constexpr std::array<FigureButtonSpec, 7> kButtons{{
    kCommonFigureButtons[0],
    kCommonFigureButtons[1],
    kCommonFigureButtons[2],
    {{.name = "Panel22", .left = 40, .top = 432, .width = 49, .height = 17, .caption = "Рис 1", .color = clOlive,
      .font = kWhite}, false},
    {{.name = "Panel23", .left = 96, .top = 432, .width = 49, .height = 17, .caption = "Рис 2", .color = clOlive,
      .font = kWhite}, false},
    {{.name = "Panel24", .left = 152, .top = 432, .width = 49, .height = 17, .caption = "Рис 3", .color = clOlive,
      .font = kWhite}, false},
    {{.name = "Panel25", .left = 208, .top = 432, .width = 49, .height = 17, .caption = "Рис 4", .color = clOlive,
      .font = kWhite}, false},
}};

constexpr unsigned kPair = kPanel18 | kPanel19;
constexpr unsigned kFour = kPanel22 | kPanel23 | kPanel24 | kPanel25;

constexpr std::array<ArticleSpec, 10> kReferenceArticles{{
    {"Panel3", "Главное меню среды Delphi", "doc\\topic\\sprav\\spr01.rtf", 1,
     "ГЛАВНОЕ МЕНЮ И ПАНЕЛИ ИНСТРУМЕНТОВ СИСТЕМЫ DELPHI", kPair, false, true},
    {"Panel4", "Структура палитры компонентов", "doc\\topic\\sprav\\spr02.rtf", 2,
     "ОПИСАНИЕ ПАЛИТРЫ КОМПОНЕНТОВ VCL СИСТЕМЫ DELPHI", kPair, false, true},
    {"Panel10", "Свойства, события, методы VCL", "doc\\topic\\sprav\\spr03.rtf", 3,
     "СВОЙСТВА ВИЗУАЛЬНЫХ КОМПОНЕНТОВ, ВИДЫ СОБЫТИЙ И МЕТОДЫ", kPair, false, true},
    {"Panel11", "Сервисы среды Delphi", "doc\\topic\\sprav\\spr04.rtf", 4,
     "ОСНОВНЫЕ РЕЖИМЫ РАБОТЫ СИСТЕМЫ ПРОГРАММИРОВАНИЯ DELPHI ", kFour, false, true},
    {"Panel12", "Тонкие настройки среды Delphi", "doc\\topic\\sprav\\spr05.rtf", 5,
     "НЕКОТОРЫЕ ВАЖНЫЕ НАСТРОЙКИ СРЕДЫ ПРОГРАММИРОВАНИЯ DELPHI", kPair, false, true},
    {"Panel14", "Директивы компилятора и ошибки", "doc\\topic\\sprav\\spr07.rtf", 7,
     "ДЕРЕКТИВЫ КОМПИЛЯТОРА И СООБЩЕНИЯ ОБ ОШИБКАХ КОМПИЛЯЦИИ", kPanel2, false, true},
    {"Panel15", "Процедуры и функции Pascal", "doc\\topic\\sprav\\spr08.rtf", 8,
     "СТАНДАРТНЫЕ ПРОЦЕДУРЫ И ФУНКЦИИ ЯЗЫКА OBJECT PASCAL", 0, true, false},
    {"Panel16", "Цветовые схемы Delphi", "doc\\topic\\sprav\\spr09.rtf", 9,
     "ИСПОЛЬЗОВАНИЕ ЦВЕТОВЫХ СХЕМ И ИХ РАСШИРЕНИЕ В DELPHI", kPair, false, true},
    {"Panel20", "Кодировка символов в Windows", "doc\\topic\\sprav\\spr11.rtf", 11,
     "МЕЖДУНАРОДНАЯ КОДИРОВКА СИМВОЛОВ ANSI (ASCII)", 0, true, false},
    {"Panel21", "Словарь программиста", "doc\\topic\\sprav\\spr12.rtf", 12,
     "СЛОВАРЬ СПЕЦИАЛЬНЫХ ТЕРМИНОВ ИЗ ОБЛАСТИ ПРОГРАММИРОВАНИЯ", 0, true, false},
}};

constexpr std::array<FigureSpec, 15> kReferenceFigures{{
    {1, kPanel18, "РИСУНОК 1. Главное меню системы программирования DELPHI", "doc\\topic\\sprav\\picture\\pic011.bmp",
     397, 540, 360, 476},
    {2, kPanel18, "РИСУНОК 1. Вкладки Standard, Additional, Win32", "doc\\topic\\sprav\\picture\\pic021.bmp", 628, 272,
     591, 208},
    {3, kPanel18, "РИСУНОК 1. Инспектор объектов", "doc\\topic\\sreda\\picture\\pic051.jpg", 245, 575, 208, 511},
    {5, kPanel18, "РИСУНОК 1. Настройка параметров интегрированной среды", "doc\\topic\\sprav\\picture\\pic051.bmp",
     480, 505, 443, 441},
    {9, kPanel18, "РИСУНОК 1. Стандартная палитра цветов DELPHI", "doc\\topic\\sprav\\picture\\pic091.bmp", 759, 309,
     722, 245},
    {1, kPanel19, "РИСУНОК 2. Панели инструментов системы DELPHI", "doc\\topic\\sprav\\picture\\pic012.bmp", 345, 201,
     308, 135},
    {2, kPanel19, "РИСУНОК 2. Вкладки System, Dialogs, Samples", "doc\\topic\\sprav\\picture\\pic022.bmp", 628, 272,
     591, 208},
    {3, kPanel19, "РИСУНОК 2. Инспектор объектов", "doc\\topic\\sreda\\picture\\pic052.jpg", 245, 575, 208, 511},
    {5, kPanel19, "РИСУНОК 2. Настройка параметров проекта", "doc\\topic\\sprav\\picture\\pic052.bmp", 461, 470, 424,
     406},
    {9, kPanel19, "РИСУНОК 2. Цветовая RGB-модель", "doc\\topic\\sprav\\picture\\pic092.bmp", 360, 285, 323, 245},
    {7, kPanel2, "РИСУНОК.  Окно настройки режимов компиляции", "doc\\topic\\sprav\\picture\\pic071.jpg", 461, 470,
     424, 406},
    {4, kPanel22, "РИСУНОК 1.Диалоговое окно Editor Properties", "doc\\topic\\sprav\\picture\\pic041.bmp", 480, 489,
     443, 425},
    {4, kPanel23, "РИСУНОК 2.Хранилище объектов (Repository)", "doc\\topic\\sprav\\picture\\pic042.bmp", 475, 437, 438,
     373},
    {4, kPanel24, "РИСУНОК 3.Окно регистрации формы в Репозитории", "doc\\topic\\sprav\\picture\\pic043.bmp", 508, 343,
     471, 279},
    {4, kPanel25, "РИСУНОК 4.Окно добавления точки останова", "doc\\topic\\sprav\\picture\\pic044.bmp", 370, 521, 333,
     457},
}};
}  // namespace

const ArticleScreenSpec kReferenceScreen{
    .frame = 6,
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
