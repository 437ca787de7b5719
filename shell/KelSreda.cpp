#include "KelSreda.h"

#include <array>

TForm36* Form36 = nullptr;

namespace {
constexpr unsigned kPair = kPanel18 | kPanel19;

// clang-format off
constexpr std::array<ArticleSpec, 10> kEnvironmentArticles{{
    {.panel = "Panel3", .caption = "Визуальное программирование", .file = "doc\\topic\\sreda\\srd01.rtf", .number = 1, .title = "ВИЗУАЛЬНОЕ ОБЪЕКТНО-ОРИЕНТИРОВАННОЕ ПРОГРАММИРОВАНИЕ", .icon = true},
    {.panel = "Panel10", .caption = "Элементы интерфейса DELPHI", .file = "doc\\topic\\sreda\\srd03.rtf", .number = 3, .title = "ОСНОВНЫЕ ЭЛЕМЕНТЫ ИНТЕРФЕЙСА СИСТЕМЫ BORLAND DELPHI", .buttons = kPair, .marker = true},
    {.panel = "Panel11", .caption = "Палитра компонентов", .file = "doc\\topic\\sreda\\srd04.rtf", .number = 4, .title = "ПАЛИТРА ГРАФИЧЕСКИХ КОМПОНЕНТОВ СИСТЕМЫ DELPHI", .buttons = kPanel2, .marker = true},
    {.panel = "Panel13", .caption = "Проектировщик формы", .file = "doc\\topic\\sreda\\srd06.rtf", .number = 6, .title = "СБОРКА ПРОГРАММЫ В ПРОЕКТИРОВЩИКЕ (ДИЗАЙНЕРЕ) ФОРМЫ", .buttons = kPanel2, .marker = true},
    {.panel = "Panel12", .caption = "Инспектор объектов", .file = "doc\\topic\\sreda\\srd05.rtf", .number = 5, .title = "ЗАДАНИЕ СВОЙСТВ КОМПОНЕНТОВ В ИНСПЕКТОРЕ ОБЪЕКТОВ", .buttons = kPair, .marker = true},
    {.panel = "Panel14", .caption = "Окно Редактора кода", .file = "doc\\topic\\sreda\\srd07.rtf", .number = 7, .title = "ИСПОЛЬЗОВАНИЕ ОКНА РЕДАКТОРА ДЛЯ НАПИСАНИЯ ПРОГРАММНОГО КОДА", .buttons = kPair, .marker = true},
    {.panel = "Panel15", .caption = "Программный модуль (Unit)", .file = "doc\\topic\\sreda\\srd08.rtf", .number = 8, .title = "СОЗДАНИЕ ПРОГРАММНОГО МОДУЛЯ И ЕГО СТРУКТУРА В DELPHI", .buttons = kPanel2, .marker = true},
    {.panel = "Panel16", .caption = "Управление проектом в DELPHI", .file = "doc\\topic\\sreda\\srd09.rtf", .number = 9, .title = "ПОНЯТИЕ ПРОЕКТА В СИСТЕМЕ DELPHI И УПРАВЛЕНИЕ ПРОЕКТОМ", .buttons = kPanel2, .marker = true},
    {.panel = "Panel17", .caption = "Ошибки и их устранение", .file = "doc\\topic\\sreda\\srd10.rtf", .number = 10, .title = "ОШИБКИ И МЕТОДЫ ОТЛАДКИ ПРОГРАММ В СИСТЕМЕ DELPHI", .icon = true},
    {.panel = "Panel20", .caption = "Справочная система DELPHI", .file = "doc\\topic\\sreda\\srd11.rtf", .number = 11, .title = "ИСПОЛЬЗОВАНИЕ КОНТЕКСТНОЙ СПРАВОЧНОЙ СИСТЕМЫ DELPHI", .buttons = kPair, .marker = true},
}};
// clang-format on

// clang-format off
constexpr std::array<FigureSpec, 12> kEnvironmentFigures{{
    {.article = 3, .button = kPanel18, .title = "РИСУНОК 1. Интерфейс среды Delphi после запуска", .file = "doc\\topic\\sreda\\picture\\pic031.jpg", .W = 741, .H = 604, .w = 704, .h = 541},
    {.article = 3, .button = kPanel19, .title = "РИСУНОК 2. Главное управляющее окно среды Delphi", .file = "doc\\topic\\sreda\\picture\\pic032.bmp", .W = 729, .H = 322, .w = 692, .h = 258},
    {.article = 4, .button = kPanel2, .title = "РИСУНОК. Окно Палитры компонентов", .file = "doc\\topic\\sreda\\picture\\pic041.bmp", .W = 694, .H = 230, .w = 657, .h = 177},
    {.article = 6, .button = kPanel2, .title = "РИСУНОК. Окно Проектировщика формы", .file = "doc\\topic\\sreda\\picture\\pic061.jpg", .W = 522, .H = 465, .w = 485, .h = 401},
    {.article = 5, .button = kPanel18, .title = "РИСУНОК 1. Инспектор объектов", .file = "doc\\topic\\sreda\\picture\\pic051.jpg", .W = 245, .H = 575, .w = 208, .h = 511},
    {.article = 5, .button = kPanel19, .title = "РИСУНОК 2. Инспектор объектов", .file = "doc\\topic\\sreda\\picture\\pic052.jpg", .W = 245, .H = 575, .w = 208, .h = 511},
    {.article = 7, .button = kPanel18, .title = "РИСУНОК 1. Окно Редактора кода. Код, написанный системой Delphi", .file = "doc\\topic\\sreda\\picture\\pic071.bmp", .W = 698, .H = 593, .w = 661, .h = 529},
    {.article = 7, .button = kPanel19, .title = "РИСУНОК 2. Окно Редактора кода. Примеры процедур обработки событий", .file = "doc\\topic\\sreda\\picture\\pic072.bmp", .W = 698, .H = 593, .w = 661, .h = 529},
    {.article = 8, .button = kPanel2, .title = "РИСУНОК. Редактор кода. Структура программного модуля", .file = "doc\\topic\\sreda\\picture\\pic081.bmp", .W = 631, .H = 573, .w = 594, .h = 509},
    {.article = 9, .button = kPanel2, .title = "РИСУНОК. Редактор кода. Пример главного файла проекта", .file = "doc\\topic\\sreda\\picture\\pic091.bmp", .W = 602, .H = 497, .w = 565, .h = 433},
    {.article = 11, .button = kPanel18, .title = "РИСУНОК 1. Справочный раздел Delphi Help", .file = "doc\\topic\\sreda\\picture\\pic111.jpg", .W = 471, .H = 499, .w = 434, .h = 435},
    {.article = 11, .button = kPanel19, .title = "РИСУНОК 2. Справка по визуальному компоненту Image", .file = "doc\\topic\\sreda\\picture\\pic112.jpg", .W = 454, .H = 546, .w = 417, .h = 482},
}};
// clang-format on
}  // namespace

const ArticleScreenSpec kEnvironmentScreen{
    .screen = ScreenId::Form36,
    .flag = {.name = "Image3", .left = 24, .top = 4, .width = 33, .height = 41, .center = true},
    .smile = {.name = "Image4", .left = 20, .top = 13, .width = 33, .height = 33, .center = true},
    .hideWithScreen = true,
    .hasMarker = true,
    .marker = {.name = "Image5", .left = 105, .top = 308, .width = 25, .height = 25, .center = true},
    .viewTop = 152,
    .welcome = "doc\\topic\\logo.rtf",
    .flagCount = 11,
    .heading = "ВЫБОР СТАТЬИ",
    .headingLeft = 72,
    .firstTop = 64,
    .initialTitle = "НАЗВАНИЕ СТАТЬИ",
    .iconAtStart = true,
    .buttons = kCommonFigureButtons,
    .articles = kEnvironmentArticles,
    .figures = kEnvironmentFigures,
};

TForm36::TForm36() : TArticleScreen(kEnvironmentScreen) {}
