#include "KelSreda.h"

#include <array>

TForm36* Form36 = nullptr;

namespace {
constexpr unsigned kPair = kPanel18 | kPanel19;

constexpr std::array<ArticleSpec, 10> kEnvironmentArticles{{
    {"Panel3", "Визуальное программирование", "doc\\topic\\sreda\\srd01.rtf", 1,
     "ВИЗУАЛЬНОЕ ОБЪЕКТНО-ОРИЕНТИРОВАННОЕ ПРОГРАММИРОВАНИЕ", 0, true, false},
    {"Panel10", "Элементы интерфейса DELPHI", "doc\\topic\\sreda\\srd03.rtf", 3,
     "ОСНОВНЫЕ ЭЛЕМЕНТЫ ИНТЕРФЕЙСА СИСТЕМЫ BORLAND DELPHI", kPair, false, true},
    {"Panel11", "Палитра компонентов", "doc\\topic\\sreda\\srd04.rtf", 4,
     "ПАЛИТРА ГРАФИЧЕСКИХ КОМПОНЕНТОВ СИСТЕМЫ DELPHI", kPanel2, false, true},
    {"Panel13", "Проектировщик формы", "doc\\topic\\sreda\\srd06.rtf", 6,
     "СБОРКА ПРОГРАММЫ В ПРОЕКТИРОВЩИКЕ (ДИЗАЙНЕРЕ) ФОРМЫ", kPanel2, false, true},
    {"Panel12", "Инспектор объектов", "doc\\topic\\sreda\\srd05.rtf", 5,
     "ЗАДАНИЕ СВОЙСТВ КОМПОНЕНТОВ В ИНСПЕКТОРЕ ОБЪЕКТОВ", kPair, false, true},
    {"Panel14", "Окно Редактора кода", "doc\\topic\\sreda\\srd07.rtf", 7,
     "ИСПОЛЬЗОВАНИЕ ОКНА РЕДАКТОРА ДЛЯ НАПИСАНИЯ ПРОГРАММНОГО КОДА", kPair, false, true},
    {"Panel15", "Программный модуль (Unit)", "doc\\topic\\sreda\\srd08.rtf", 8,
     "СОЗДАНИЕ ПРОГРАММНОГО МОДУЛЯ И ЕГО СТРУКТУРА В DELPHI", kPanel2, false, true},
    {"Panel16", "Управление проектом в DELPHI", "doc\\topic\\sreda\\srd09.rtf", 9,
     "ПОНЯТИЕ ПРОЕКТА В СИСТЕМЕ DELPHI И УПРАВЛЕНИЕ ПРОЕКТОМ", kPanel2, false, true},
    {"Panel17", "Ошибки и их устранение", "doc\\topic\\sreda\\srd10.rtf", 10,
     "ОШИБКИ И МЕТОДЫ ОТЛАДКИ ПРОГРАММ В СИСТЕМЕ DELPHI", 0, true, false},
    {"Panel20", "Справочная система DELPHI", "doc\\topic\\sreda\\srd11.rtf", 11,
     "ИСПОЛЬЗОВАНИЕ КОНТЕКСТНОЙ СПРАВОЧНОЙ СИСТЕМЫ DELPHI", kPair, false, true},
}};

constexpr std::array<FigureSpec, 12> kEnvironmentFigures{{
    {3, kPanel18, "РИСУНОК 1. Интерфейс среды Delphi после запуска", "doc\\topic\\sreda\\picture\\pic031.jpg", 741,
     604, 704, 541},
    {3, kPanel19, "РИСУНОК 2. Главное управляющее окно среды Delphi", "doc\\topic\\sreda\\picture\\pic032.bmp", 729,
     322, 692, 258},
    {4, kPanel2, "РИСУНОК. Окно Палитры компонентов", "doc\\topic\\sreda\\picture\\pic041.bmp", 694, 230, 657, 177},
    {6, kPanel2, "РИСУНОК. Окно Проектировщика формы", "doc\\topic\\sreda\\picture\\pic061.jpg", 522, 465, 485, 401},
    {5, kPanel18, "РИСУНОК 1. Инспектор объектов", "doc\\topic\\sreda\\picture\\pic051.jpg", 245, 575, 208, 511},
    {5, kPanel19, "РИСУНОК 2. Инспектор объектов", "doc\\topic\\sreda\\picture\\pic052.jpg", 245, 575, 208, 511},
    {7, kPanel18, "РИСУНОК 1. Окно Редактора кода. Код, написанный системой Delphi",
     "doc\\topic\\sreda\\picture\\pic071.bmp", 698, 593, 661, 529},
    {7, kPanel19, "РИСУНОК 2. Окно Редактора кода. Примеры процедур обработки событий",
     "doc\\topic\\sreda\\picture\\pic072.bmp", 698, 593, 661, 529},
    {8, kPanel2, "РИСУНОК. Редактор кода. Структура программного модуля", "doc\\topic\\sreda\\picture\\pic081.bmp",
     631, 573, 594, 509},
    {9, kPanel2, "РИСУНОК. Редактор кода. Пример главного файла проекта", "doc\\topic\\sreda\\picture\\pic091.bmp",
     602, 497, 565, 433},
    {11, kPanel18, "РИСУНОК 1. Справочный раздел Delphi Help", "doc\\topic\\sreda\\picture\\pic111.jpg", 471, 499,
     434, 435},
    {11, kPanel19, "РИСУНОК 2. Справка по визуальному компоненту Image", "doc\\topic\\sreda\\picture\\pic112.jpg",
     454, 546, 417, 482},
}};
}  // namespace

const ArticleScreenSpec kEnvironmentScreen{
    .frame = 4,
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
