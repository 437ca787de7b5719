#include "KelTop03.h"
#include "Ishod.h"
#include "Karta.h"
#include "KelUtil.h"
#include "KelPict.h"
#include "processes.h"

TForm35* Form35 = nullptr;
std::array<bool, 9> SampleProgramFlags{};

const std::array<ExerciseScreenEntry, 60> kExerciseScreens{{
    {1, 1, "1:01  ПЕРВАЯ ПРОГРАММА", 5, nullptr, nullptr},
    {1, 2, "1:02  ВВОД ТЕКСТА В ПРОГРАММУ", 2, nullptr, nullptr},
    {1, 3, "1:03  РАБОТА С ЦВЕТАМИ ФОРМЫ", 4, "ARROWS.WMF", "Папка С:\\DELPHIFILES"},
    {1, 4, "1:04  СЛОЖЕНИЕ ДВУХ ЧИСЕЛ", 2, nullptr, nullptr},
    {1, 5, "1:05  ОБЪЕМ ПАРАЛЛЕЛЕПИПЕДА", 2, "PARAL.BMP", "Папка С:\\DELPHIFILES"},
    {1, 6, "1:06  ПРОГРАММА \"ХРОНОМЕТР\"", 3, "CLOCK.WMF", "Папка С:\\DELPHIFILES"},
    {1, 7, "1:07  ВЕЩЕСТВЕННЫЕ ЧИСЛА", 2, "CILINDR.BMP", "Папка С:\\DELPHIFILES"},
    {1, 8, "1:08  ОПЕРАТОР ВЕТВЛЕНИЯ IF", 4, "SHATL.WMF", "Папка С:\\DELPHIFILES"},
    {1, 9, "1:09  ПРОГРАММА \"СВЕТОФОР\"", 2, "3 FILES WMF", "Папка С:\\DELPHIFILES"},
    {1, 10, "1:10  ОПЕРАТОР ЦИКЛА FOR", 2, "MONEY.WMF", "Папка С:\\DELPHIFILES"},
    {1, 11, "1:11  ДЛИНА СТРОКИ STRING", 2, nullptr, nullptr},
    {1, 12, "1:12  ПРОСМОТР  ИЗОБРАЖЕНИЙ", 3, nullptr, nullptr},
    {1, 13, "1:13  ИСПОЛЬЗОВАНИЕ TRACKBAR", 3, nullptr, nullptr},
    {1, 14, "1:14  ИСПОЛЬЗОВАНИЕ COMBOBOX", 3, nullptr, nullptr},
    {1, 15, "1:15  ИСПОЛЬЗОВАНИЕ SCROLLBAR", 3, nullptr, nullptr},
    {2, 1, "2:01  КВАДРАТНОЕ УРАВНЕНИЕ", 5, "CONFUS.WMF", "Папка С:\\DELPHIFILES"},
    {2, 2, "2:02  ОБРАБОТКА СТРОКИ", 2, nullptr, nullptr},
    {2, 3, "2:03  ВЫЧИСЛЕНИЕ ФАКТОРИАЛА", 3, "AMIDEA.WMF", "Папка С:\\DELPHIFILES"},
    {2, 4, "2:04  СТРОКОВЫЙ КАЛЬКУЛЯТОР", 3, nullptr, nullptr},
    {2, 5, "2:05  ТЕСТ ПО АРИФМЕТИКЕ", 3, "CONFUS.WMF", "Папка С:\\DELPHIFILES"},
    {2, 6, "2:06  КОПИРОВАНИЕ ФАЙЛОВ", 2, nullptr, nullptr},
    {2, 7, "2:07  СТАТИСТИКА ДОКУМЕНТА", 2, nullptr, nullptr},
    {2, 8, "2:08  БЛОКНОТ-ШИФРОВАЛЬЩИК", 5, nullptr, nullptr},
    {2, 9, "2:09  ЭЛЕКТРОННЫЕ ЧАСЫ", 2, nullptr, nullptr},
    {2, 10, "2:10  ЛИНЕЙНЫЙ МАССИВ ЧИСЕЛ", 4, nullptr, nullptr},
    {2, 11, "2:11  ДВУМЕРНЫЙ МАССИВ ЧИСЕЛ", 3, nullptr, nullptr},
    {2, 12, "2:12  ГРАФИЧЕСКИЙ ТЕКСТ", 3, nullptr, nullptr},
    {2, 13, "2:13  НАБЛЮДЕНИЕ ЗА ПОГОДОЙ", 3, nullptr, nullptr},
    {2, 14, "2:14  ЦВЕТОВАЯ RGB-МОДЕЛЬ", 3, nullptr, nullptr},
    {2, 15, "2:15  СОРТИРОВКА СЛОВ ТЕКСТА", 2, nullptr, nullptr},
    {3, 1, "3:01  СОЗДАНИЕ КАЛЬКУЛЯТОРА", 2, "CALC.WMF", "Папка С:\\DELPHIFILES"},
    {3, 2, "3:02  ГРАФИЧЕСКАЯ АНИМАЦИЯ", 2, nullptr, nullptr},
    {3, 3, "3:03  ЦВЕТОВЫЕ КОНСТАНТЫ", 2, nullptr, nullptr},
    {3, 4, "3:04  КОНВЕРТИРУЕМ BMP-ICO", 2, nullptr, nullptr},
    {3, 5, "3:05  СОЗДАНИЕ МУЛЬТИПЛИАЦИИ", 3, "3 GRAPH FILES", "Папка С:\\DELPHIFILES"},
    {3, 6, "3:06  ПОИСК ФАЙЛОВ НА ДИСКЕ", 3, nullptr, nullptr},
    {3, 7, "3:07  СОЗДАНИЕ MP3 - ПЛЕЙЕРА", 4, "COOL.AVI", "Папка С:\\DELPHIFILES"},
    {3, 8, "3:08  ДЕЛАЕМ СТРЕЛОЧНЫЕ ЧАСЫ", 2, nullptr, nullptr},
    {3, 9, "3:09  ТЕКСТ ПОД УГЛОМ И ГРАДИЕНТ", 3, nullptr, nullptr},
    {3, 10, "3:10  АВТОГЕНЕРАТОР ТЕСТОВ", 4, "TEST1.txt", "Папка С:\\DELPHIFILES"},
    {3, 11, "3:11  СОЗДАНИЕ ОРГАНАЙЗЕРА", 4, nullptr, nullptr},
    {3, 12, "3:12  ПРОИГРЫВАТЕЛЬ GIF-ФАЙЛОВ", 3, "DCU  WAV  GIF", "Папка С:\\DELPHIFILES\\GIF"},
    {3, 13, "3:13  ГРАФИЧЕСКИЙ РЕДАКТОР", 4, "LASTIK.BMP", "Папка С:\\DELPHIFILES"},
    {3, 14, "3:14  СКАНИРУЕМ КЛАВИАТУРУ", 3, "ARIPHM.PAS", "Папка С:\\DELPHIFILES"},
    {3, 15, "3:15  ТЕКСТОВЫЙ РЕДАКТОР RTF", 4, "18 FILES BMP", "Папка С:\\DELPHIFILES\\BUTTONS"},
    {4, 1, "4:01  \"УСПЕЙ ЩЕЛКНУТЬ\"", 3, nullptr, nullptr},
    {4, 2, "4:02  \"УГАДАЙ ЧИСЛО\"", 3, nullptr, nullptr},
    {4, 3, "4:03  ДЕЛАЕМ ДВЕ ГОЛОВОЛОМКИ", 3, nullptr, nullptr},
    {4, 4, "4:04  МАГИЧЕСКИЙ КВАДРАТ", 3, nullptr, nullptr},
    {4, 5, "4:05  ДЕЛАЕМ СНИМОК ЭКРАНА", 3, nullptr, nullptr},
    {4, 6, "4:06  ДЕЛАЕМ ХРАНИТЕЛЬ ЭКРАНА", 3, nullptr, nullptr},
    {4, 7, "4:07  ТЕСТ ЗРИТЕЛЬНОЙ ПАМЯТИ", 3, nullptr, nullptr},
    {4, 8, "4:08  МЫШИНЫЙ ТЕЛОХРАНИТЕЛЬ", 1, nullptr, nullptr},
    {4, 9, "4:09  КОМПЬЮТЕРНЫЕ \"ПРИКОЛЫ\"", 1, nullptr, nullptr},
    {4, 10, "4:10  АНИМАЦИЯ НА DESKTOP", 3, "20 FILES BMP", "Папка С:\\DELPHIFILES\\VISUAL"},
    {4, 11, "4:11  ВСПЛЫВАЮЩЕЕ ОКОШКО", 1, nullptr, nullptr},
    {4, 12, "4:12  СЧЕТЧИК ПРОБЕГА МЫШКИ", 3, nullptr, nullptr},
    {4, 13, "4:13  ИГРА ЗЕНИТКА С АНИМАЦИЕЙ", 2, "3 FILES WAV", "Папка С:\\DELPHIFILES"},
    {4, 14, "4:14  ПРОГРАММИРУЕМ ЭФФЕКТЫ", 1, "TRAYICON.RAR", "Папка С:\\DELPHIFILES"},
    {4, 15, "4:15  ПРОГРАММНАЯ \"МОЗАИКА\"", 0, nullptr, nullptr},
}};

const std::array<ExerciseFigure, 165> kExerciseFigures{{
    {1, 1, "Panel18", "РИСУНОК 1. Окно сохранения модуля Unit1.pas", "doc\\upr\\upr1\\picture\\pic011.JPG", 600, 482, 563, 419},
    {1, 1, "Panel19", "РИСУНОК 2. Окно сохранения файла проекта Vosterl.dpr", "doc\\upr\\upr1\\picture\\pic012.JPG", 600, 482, 563, 419},
    {1, 1, "Panel20", "РИСУНОК 3. Окно настройки текстовых шрифтов", "doc\\upr\\upr1\\picture\\pic013.JPG", 474, 414, 437, 351},
    {1, 1, "Panel21", "РИСУНОК 4. Окно формы. Интерфейс программы на данный момент", "doc\\upr\\upr1\\picture\\pic014.JPG", 449, 396, 412, 333},
    {1, 1, "Panel22", "РИСУНОК 5. Окно кода программы", "doc\\upr\\upr1\\picture\\pic015.JPG", 621, 470, 584, 407},
    {1, 2, "Panel18", "РИСУНОК 1. Окно формы. Расположение компонентов", "doc\\upr\\upr1\\picture\\pic021.JPG", 449, 396, 412, 333},
    {1, 2, "Panel19", "РИСУНОК 2. Окно формы. Интерфейс программы", "doc\\upr\\upr1\\picture\\pic022.JPG", 449, 396, 412, 333},
    {1, 3, "Panel18", "РИСУНОК 1. Окно формы. Интерфейс программы на данный момент", "doc\\upr\\upr1\\picture\\pic031.JPG", 449, 396, 412, 333},
    {1, 3, "Panel19", "РИСУНОК 2. Окно формы. Интерфейс программы на данный момент", "doc\\upr\\upr1\\picture\\pic032.JPG", 449, 396, 412, 333},
    {1, 3, "Panel20", "РИСУНОК 3. Диалоговое окно редактора картинок", "doc\\upr\\upr1\\picture\\pic033.JPG", 400, 401, 363, 338},
    {1, 3, "Panel21", "РИСУНОК 4. Окно формы. Готовый интерфейс программы", "doc\\upr\\upr1\\picture\\pic034.JPG", 449, 396, 412, 333},
    {1, 4, "Panel18", "РИСУНОК 1. Окно формы. Интерфейс программы", "doc\\upr\\upr1\\picture\\pic041.JPG", 449, 396, 412, 333},
    {1, 4, "Panel19", "РИСУНОК 2. Окно кода программы. Объявление переменных", "doc\\upr\\upr1\\picture\\pic042.JPG", 449, 396, 412, 333},
    {1, 5, "Panel18", "РИСУНОК 1. Окно формы. Интерфейс программы на данном этапе", "doc\\upr\\upr1\\picture\\pic051.JPG", 587, 463, 550, 400},
    {1, 5, "Panel19", "РИСУНОК 2. Окно формы. Окончательный интерфейс программы", "doc\\upr\\upr1\\picture\\pic052.JPG", 587, 463, 550, 400},
    {1, 6, "Panel18", "РИСУНОК 1. Окно формы. Интерфейс программы на данном этапе", "doc\\upr\\upr1\\picture\\pic061.JPG", 587, 463, 550, 400},
    {1, 6, "Panel19", "РИСУНОК 2. Окно формы. Интерфейс программы на данном этапе", "doc\\upr\\upr1\\picture\\pic062.JPG", 587, 463, 550, 400},
    {1, 6, "Panel25", "РИСУНОК 3. Окно формы. Окончательный интерфейс программы", "doc\\upr\\upr1\\picture\\pic063.JPG", 587, 463, 550, 400},
    {1, 7, "Panel18", "РИСУНОК 1. Окно формы Form1. Интерфейс основного модуля", "doc\\upr\\upr1\\picture\\pic071.JPG", 587, 463, 550, 400},
    {1, 7, "Panel19", "РИСУНОК 2. Окно формы Form2. Интерфейс дополнительного модуля", "doc\\upr\\upr1\\picture\\pic072.JPG", 449, 396, 412, 333},
    {1, 8, "Panel18", "РИСУНОК 1. Окно Редактора строк компонента Memo", "doc\\upr\\upr1\\picture\\pic081.JPG", 474, 374, 437, 311},
    {1, 8, "Panel19", "РИСУНОК 2. Окно формы. Интерфейс программы на данном этапе", "doc\\upr\\upr1\\picture\\pic082.JPG", 587, 463, 550, 400},
    {1, 8, "Panel20", "РИСУНОК 3. Окно формы Form1. Окончательный интерфейс основной формы", "doc\\upr\\upr1\\picture\\pic083.JPG", 587, 463, 550, 400},
    {1, 8, "Panel21", "РИСУНОК 4. Окно формы Form2. Интерфейс дополнительной формы", "doc\\upr\\upr1\\picture\\pic084.JPG", 449, 396, 412, 333},
    {1, 9, "Panel18", "РИСУНОК 1. Окно формы. Расположение компонентов на данном этапе", "doc\\upr\\upr1\\picture\\pic091.JPG", 587, 463, 550, 400},
    {1, 9, "Panel19", "РИСУНОК 2. Окно формы. Окончательный интерфейс программы", "doc\\upr\\upr1\\picture\\pic092.JPG", 587, 463, 550, 400},
    {1, 10, "Panel18", "РИСУНОК 1. Окно формы. Расположение компонентов на данном этапе", "doc\\upr\\upr1\\picture\\pic101.JPG", 587, 463, 550, 400},
    {1, 10, "Panel19", "РИСУНОК 2. Окно формы. Окончательный интерфейс программы", "doc\\upr\\upr1\\picture\\pic102.JPG", 587, 463, 550, 400},
    {1, 11, "Panel18", "РИСУНОК 1. Окно формы. Расположение компонентов", "doc\\upr\\upr1\\picture\\pic111.JPG", 449, 396, 412, 333},
    {1, 11, "Panel19", "РИСУНОК 2. Окно формы. Интерфейс программы", "doc\\upr\\upr1\\picture\\pic112.JPG", 449, 396, 412, 333},
    {1, 12, "Panel18", "РИСУНОК 1. Окно формы. Расположение компонентов", "doc\\upr\\upr1\\picture\\pic121.JPG", 587, 463, 550, 400},
    {1, 12, "Panel19", "РИСУНОК 2. Окно Редактора фильтров для OpenDialog", "doc\\upr\\upr1\\picture\\pic122.JPG", 410, 316, 373, 253},
    {1, 12, "Panel25", "РИСУНОК 3. Окно формы. Интерфейс программы", "doc\\upr\\upr1\\picture\\pic123.JPG", 587, 463, 550, 400},
    {1, 13, "Panel18", "РИСУНОК 1. Вид окна программы во время работы", "doc\\upr\\upr1\\picture\\pic131.JPG", 447, 395, 410, 331},
    {1, 13, "Panel19", "РИСУНОК 2. Окно формы. Расположение компонентов", "doc\\upr\\upr1\\picture\\pic132.JPG", 449, 396, 412, 333},
    {1, 13, "Panel25", "РИСУНОК 3. Окно формы. Готовый интерфейс программы", "doc\\upr\\upr1\\picture\\pic133.JPG", 449, 396, 412, 333},
    {1, 14, "Panel18", "РИСУНОК 1. Вид окна программы при запуске", "doc\\upr\\upr1\\picture\\pic141.JPG", 447, 395, 410, 331},
    {1, 14, "Panel19", "РИСУНОК 2. Окно формы. Расположение компонентов", "doc\\upr\\upr1\\picture\\pic142.JPG", 449, 396, 412, 333},
    {1, 14, "Panel25", "РИСУНОК 3. Окно формы. Готовый интерфейс программы", "doc\\upr\\upr1\\picture\\pic143.JPG", 449, 396, 412, 333},
    {1, 15, "Panel18", "РИСУНОК 1. Вид окна программы во время работы", "doc\\upr\\upr1\\picture\\pic151.JPG", 447, 395, 410, 331},
    {1, 15, "Panel19", "РИСУНОК 2. Окно формы. Начальное расположение компонентов", "doc\\upr\\upr1\\picture\\pic152.JPG", 449, 396, 412, 333},
    {1, 15, "Panel25", "РИСУНОК 3. Окно формы. Готовый интерфейс программы", "doc\\upr\\upr1\\picture\\pic153.JPG", 449, 396, 412, 333},
    {2, 1, "Panel18", "РИСУНОК 1. Окно формы. Расположение компонентов", "doc\\upr\\upr2\\picture\\pic011.JPG", 587, 463, 550, 400},
    {2, 1, "Panel19", "РИСУНОК 2. Объекты проекта", "doc\\upr\\upr2\\picture\\pic012.JPG", 236, 437, 199, 374},
    {2, 1, "Panel20", "РИСУНОК 3. Диалоговое окно создания меню", "doc\\upr\\upr2\\picture\\pic013.JPG", 470, 339, 433, 276},
    {2, 1, "Panel21", "РИСУНОК 4. Окно формы Form1. Окончательный интерфейс основной формы", "doc\\upr\\upr2\\picture\\pic014.JPG", 587, 463, 550, 400},
    {2, 1, "Panel22", "РИСУНОК 5. Окно формы Form2. Интерфейс дополнительной формы", "doc\\upr\\upr2\\picture\\pic015.JPG", 449, 396, 412, 333},
    {2, 2, "Panel18", "РИСУНОК 1. Окно формы. Расположение компонентов", "doc\\upr\\upr2\\picture\\pic021.JPG", 587, 463, 550, 400},
    {2, 2, "Panel19", "РИСУНОК 2. Окно формы. Интерфейс программы", "doc\\upr\\upr2\\picture\\pic022.JPG", 587, 463, 550, 400},
    {2, 3, "Panel18", "РИСУНОК 1. Окно формы. Расположение компонентов", "doc\\upr\\upr2\\picture\\pic031.JPG", 587, 463, 550, 400},
    {2, 3, "Panel19", "РИСУНОК 2. Окно формы. Интерфейс программы", "doc\\upr\\upr2\\picture\\pic032.JPG", 587, 463, 550, 400},
    {2, 3, "Panel25", "РИСУНОК 3. Окно формы Form2. Интерфейс дополнительной формы", "doc\\upr\\upr2\\picture\\pic033.JPG", 449, 396, 412, 333},
    {2, 4, "Panel18", "РИСУНОК 1. Окно формы. Расположение компонентов", "doc\\upr\\upr2\\picture\\pic041.JPG", 587, 463, 550, 400},
    {2, 4, "Panel19", "РИСУНОК 2. Окно формы. Интерфейс программы", "doc\\upr\\upr2\\picture\\pic042.JPG", 587, 463, 550, 400},
    {2, 4, "Panel25", "РИСУНОК 3. Окно работающей программы", "doc\\upr\\upr2\\picture\\pic043.JPG", 587, 463, 550, 400},
    {2, 5, "Panel18", "РИСУНОК 1. Окно формы. Расположение компонентов", "doc\\upr\\upr2\\picture\\pic051.JPG", 587, 463, 550, 400},
    {2, 5, "Panel19", "РИСУНОК 2. Окно формы. Интерфейс программы", "doc\\upr\\upr2\\picture\\pic052.JPG", 587, 463, 550, 400},
    {2, 5, "Panel25", "РИСУНОК 3. Реакция программы на неверный ввод данных", "doc\\upr\\upr2\\picture\\pic053.JPG", 585, 461, 548, 398},
    {2, 6, "Panel18", "РИСУНОК 1. Окно формы. Расположение компонентов", "doc\\upr\\upr2\\picture\\pic061.JPG", 449, 396, 412, 333},
    {2, 6, "Panel19", "РИСУНОК 2. Окно формы. Интерфейс программы", "doc\\upr\\upr2\\picture\\pic062.JPG", 449, 396, 412, 333},
    {2, 7, "Panel18", "РИСУНОК 1. Окно формы. Расположение компонентов", "doc\\upr\\upr2\\picture\\pic071.JPG", 449, 396, 412, 333},
    {2, 7, "Panel19", "РИСУНОК 2. Окно формы. Интерфейс программы", "doc\\upr\\upr2\\picture\\pic072.JPG", 449, 396, 412, 333},
    {2, 8, "Panel18", "РИСУНОК 1. Окно формы. Начало работы - поле Memo", "doc\\upr\\upr2\\picture\\pic081.JPG", 587, 463, 550, 400},
    {2, 8, "Panel19", "РИСУНОК 2. Редактор фильтров для OpenDialog и SaveDialog", "doc\\upr\\upr2\\picture\\pic082.JPG", 410, 316, 373, 253},
    {2, 8, "Panel20", "РИСУНОК 3. Окно формы. Окончательный интерфейс программы", "doc\\upr\\upr2\\picture\\pic083.JPG", 587, 463, 550, 400},
    {2, 8, "Panel21", "РИСУНОК 4. Создание меню программы", "doc\\upr\\upr2\\picture\\pic084.JPG", 313, 600, 276, 537},
    {2, 8, "Panel22", "РИСУНОК 5. Программа во время работы. Зашифрованный текст", "doc\\upr\\upr2\\picture\\pic085.JPG", 587, 463, 550, 400},
    {2, 9, "Panel18", "РИСУНОК 1. Вид программы во время работы", "doc\\upr\\upr2\\picture\\pic091.JPG", 447, 395, 410, 331},
    {2, 9, "Panel19", "РИСУНОК 2. Окно формы. Интерфейс программы", "doc\\upr\\upr2\\picture\\pic092.JPG", 447, 397, 410, 333},
    {2, 10, "Panel18", "РИСУНОК 1. Вид окна программы во время работы", "doc\\upr\\upr2\\picture\\pic101.jpg", 585, 462, 548, 398},
    {2, 10, "Panel19", "РИСУНОК 2. Окно формы. Расположение компонентов", "doc\\upr\\upr2\\picture\\pic102.JPG", 587, 464, 550, 400},
    {2, 10, "Panel20", "РИСУНОК 3. Окно Редакора строк RadioGroup", "doc\\upr\\upr2\\picture\\pic103.JPG", 474, 375, 437, 311},
    {2, 10, "Panel21", "РИСУНОК 4. Окно формы. Окончательный интерфейс программы", "doc\\upr\\upr2\\picture\\pic104.JPG", 587, 463, 550, 400},
    {2, 11, "Panel18", "РИСУНОК 1. Вид окна программы во время работы", "doc\\upr\\upr2\\picture\\pic111.jpg", 585, 462, 548, 398},
    {2, 11, "Panel19", "РИСУНОК 2. Окно формы. Расположение компонентов", "doc\\upr\\upr2\\picture\\pic112.JPG", 587, 464, 550, 400},
    {2, 11, "Panel25", "РИСУНОК 3. Окно формы. Окончательный интерфейс программы", "doc\\upr\\upr2\\picture\\pic113.JPG", 587, 463, 550, 400},
    {2, 12, "Panel18", "РИСУНОК 1. Вид окна программы во время работы", "doc\\upr\\upr2\\picture\\pic121.jpg", 585, 462, 548, 398},
    {2, 12, "Panel19", "РИСУНОК 2. Окно формы. Расположение компонентов", "doc\\upr\\upr2\\picture\\pic122.JPG", 587, 464, 550, 400},
    {2, 12, "Panel25", "РИСУНОК 3. Окно формы. Готовый интерфейс программы", "doc\\upr\\upr2\\picture\\pic123.JPG", 587, 463, 550, 400},
    {2, 13, "Panel18", "РИСУНОК 1. Вид окна программы во время работы", "doc\\upr\\upr2\\picture\\pic131.jpg", 585, 462, 548, 398},
    {2, 13, "Panel19", "РИСУНОК 2. Окно формы. Расположение компонентов", "doc\\upr\\upr2\\picture\\pic132.JPG", 587, 464, 550, 400},
    {2, 13, "Panel25", "РИСУНОК 3. Окно формы. Готовый интерфейс программы", "doc\\upr\\upr2\\picture\\pic133.JPG", 587, 463, 550, 400},
    {2, 14, "Panel18", "РИСУНОК 1. Вид окна программы во время работы", "doc\\upr\\upr2\\picture\\pic141.JPG", 447, 395, 410, 331},
    {2, 14, "Panel19", "РИСУНОК 2. Окно формы. Расположение компонентов", "doc\\upr\\upr2\\picture\\pic142.JPG", 449, 396, 412, 333},
    {2, 14, "Panel25", "РИСУНОК 3. Окно формы. Готовый интерфейс программы", "doc\\upr\\upr2\\picture\\pic143.JPG", 449, 396, 412, 333},
    {2, 15, "Panel18", "РИСУНОК 1. Вид окна программы во время работы", "doc\\upr\\upr2\\picture\\pic151.bmp", 585, 462, 548, 398},
    {2, 15, "Panel19", "РИСУНОК 2. Окно формы. Интерфейс программы", "doc\\upr\\upr2\\picture\\pic152.JPG", 587, 464, 550, 400},
    {3, 1, "Panel18", "РИСУНОК 1. Окно формы. Расположение компонентов", "doc\\upr\\upr3\\picture\\pic011.jpg", 587, 463, 550, 400},
    {3, 1, "Panel19", "РИСУНОК 2. Окно формы. Интерфейс программы", "doc\\upr\\upr3\\picture\\pic012.jpg", 587, 463, 550, 400},
    {3, 2, "Panel18", "РИСУНОК 1. Вид программы во время работы", "doc\\upr\\upr3\\picture\\pic021.JPG", 447, 395, 410, 331},
    {3, 2, "Panel19", "РИСУНОК 2. Окно формы. Интерфейс программы", "doc\\upr\\upr3\\picture\\pic022.JPG", 447, 397, 410, 333},
    {3, 3, "Panel18", "РИСУНОК 1. Вид программы во время работы", "doc\\upr\\upr3\\picture\\pic031.JPG", 585, 462, 548, 398},
    {3, 3, "Panel19", "РИСУНОК 2. Окно формы. Интерфейс программы", "doc\\upr\\upr3\\picture\\pic032.JPG", 587, 464, 550, 400},
    {3, 4, "Panel18", "РИСУНОК 1. Окно формы. Расположение компонентов", "doc\\upr\\upr3\\picture\\pic041.JPG", 447, 395, 410, 331},
    {3, 4, "Panel19", "РИСУНОК 2. Окно формы. Интерфейс программы", "doc\\upr\\upr3\\picture\\pic042.JPG", 447, 397, 410, 333},
    {3, 5, "Panel18", "РИСУНОК 1. Вид окна программы во время работы", "doc\\upr\\upr3\\picture\\pic051.jpg", 585, 462, 548, 398},
    {3, 5, "Panel19", "РИСУНОК 2. Окно формы. Расположение компонентов", "doc\\upr\\upr3\\picture\\pic052.JPG", 587, 464, 550, 400},
    {3, 5, "Panel25", "РИСУНОК 3. Окно установки опций проекта", "doc\\upr\\upr3\\picture\\pic053.JPG", 461, 470, 424, 406},
    {3, 6, "Panel18", "РИСУНОК 1. Окно формы. Расположение компонентов", "doc\\upr\\upr3\\picture\\pic061.JPG", 537, 364, 500, 300},
    {3, 6, "Panel19", "РИСУНОК 2. Окно формы. Интерфейс программы", "doc\\upr\\upr3\\picture\\pic062.JPG", 537, 364, 500, 300},
    {3, 6, "Panel25", "РИСУНОК 3. Окно Обзор папок", "doc\\upr\\upr3\\picture\\pic063.JPG", 361, 402, 324, 338},
    {3, 7, "Panel18", "РИСУНОК 1. Вид окна программы во время работы", "doc\\upr\\upr3\\picture\\pic071.JPG", 447, 395, 410, 331},
    {3, 7, "Panel19", "РИСУНОК 2. Окно формы. Расположение компонентов", "doc\\upr\\upr3\\picture\\pic072.JPG", 449, 396, 412, 333},
    {3, 7, "Panel20", "РИСУНОК 3. Окно формы. Окончательный интерфейс программы", "doc\\upr\\upr3\\picture\\pic073.JPG", 449, 396, 412, 333},
    {3, 7, "Panel21", "РИСУНОК 4. Окно Редактора фильтров для OpenDialog", "doc\\upr\\upr3\\picture\\pic074.JPG", 410, 316, 373, 253},
    {3, 8, "Panel18", "РИСУНОК 1. Разные виды окна программы во время работы", "doc\\upr\\upr3\\picture\\pic081.JPG", 494, 308, 457, 245},
    {3, 8, "Panel19", "РИСУНОК 2. Окно формы. Интерфейс программы", "doc\\upr\\upr3\\picture\\pic082.JPG", 449, 396, 412, 333},
    {3, 9, "Panel18", "РИСУНОК 1. Вид окна программы во время работы", "doc\\upr\\upr3\\picture\\pic091.JPG", 447, 395, 410, 331},
    {3, 9, "Panel19", "РИСУНОК 2. Вид окна программы во время работы", "doc\\upr\\upr3\\picture\\pic092.JPG", 447, 395, 410, 331},
    {3, 9, "Panel25", "РИСУНОК 3. Окно формы. Интерфейс приложения", "doc\\upr\\upr3\\picture\\pic093.JPG", 449, 396, 412, 333},
    {3, 10, "Panel18", "РИСУНОК 1. Вид окна программы во время работы", "doc\\upr\\upr3\\picture\\pic101.JPG", 585, 462, 548, 398},
    {3, 10, "Panel19", "РИСУНОК 2. Окно редактора названия столбцов", "doc\\upr\\upr3\\picture\\pic102.JPG", 474, 375, 437, 311},
    {3, 10, "Panel20", "РИСУНОК 3. Окно формы. Расположение компонентов", "doc\\upr\\upr3\\picture\\pic103.JPG", 587, 464, 550, 400},
    {3, 10, "Panel21", "РИСУНОК 4. Окно формы. Конечный интерфейс программы", "doc\\upr\\upr3\\picture\\pic104.JPG", 587, 464, 550, 400},
    {3, 11, "Panel18", "РИСУНОК 1. Вид первого окна во время работы программы", "doc\\upr\\upr3\\picture\\pic111.JPG", 447, 395, 410, 331},
    {3, 11, "Panel19", "РИСУНОК 2. Окно формы. Начальное расположение компонентов", "doc\\upr\\upr3\\picture\\pic112.bmp", 449, 396, 412, 333},
    {3, 11, "Panel20", "РИСУНОК 3. Окно формы. Конечный интерфейс первого окна", "doc\\upr\\upr3\\picture\\pic113.JPG", 449, 396, 412, 333},
    {3, 11, "Panel21", "РИСУНОК 4. Окно формы. Расположение компонентов второго окна", "doc\\upr\\upr3\\picture\\pic114.JPG", 449, 396, 412, 333},
    {3, 12, "Panel18", "РИСУНОК 1. Вид окна программы во время работы", "doc\\upr\\upr3\\picture\\pic121.JPG", 585, 462, 548, 398},
    {3, 12, "Panel19", "РИСУНОК 2. Окно формы. Расположение компонентов", "doc\\upr\\upr3\\picture\\pic122.JPG", 587, 464, 550, 400},
    {3, 12, "Panel25", "РИСУНОК 3. Окно формы. Интерфейс программы", "doc\\upr\\upr3\\picture\\pic123.JPG", 587, 464, 550, 400},
    {3, 13, "Panel18", "РИСУНОК 1. Вид окна программы во время работы", "doc\\upr\\upr3\\picture\\pic131.JPG", 585, 462, 548, 398},
    {3, 13, "Panel19", "РИСУНОК 2. Окно формы. Расположение компонентов", "doc\\upr\\upr3\\picture\\pic132.JPG", 587, 464, 550, 400},
    {3, 13, "Panel20", "РИСУНОК 3. Окно Редактора изображений свойства Glyph", "doc\\upr\\upr3\\picture\\pic133.JPG", 400, 402, 363, 338},
    {3, 13, "Panel21", "РИСУНОК 4. Окно формы. Конечный интерфейс программы", "doc\\upr\\upr3\\picture\\pic134.JPG", 587, 464, 550, 400},
    {3, 14, "Panel18", "РИСУНОК 1. Вид окна программы во время работы", "doc\\upr\\upr3\\picture\\pic141.jpg", 731, 542, 694, 478},
    {3, 14, "Panel19", "РИСУНОК 2. Окно формы. Расположение компонентов", "doc\\upr\\upr3\\picture\\pic142.jpg", 733, 544, 696, 480},
    {3, 14, "Panel25", "РИСУНОК 3. Окно формы. Окончательный интерфейс приложения", "doc\\upr\\upr3\\picture\\pic143.jpg", 733, 544, 696, 480},
    {3, 15, "Panel18", "РИСУНОК 1. Окно формы. Начальное расположение компонентов", "doc\\upr\\upr3\\picture\\pic151.JPG", 587, 464, 550, 400},
    {3, 15, "Panel19", "РИСУНОК 2. Окно Редактора изображений компонента ImageList", "doc\\upr\\upr3\\picture\\pic152.JPG", 531, 349, 494, 285},
    {3, 15, "Panel20", "РИСУНОК 3. Окно формы. Окончательный интерфейс программы", "doc\\upr\\upr3\\picture\\pic153.JPG", 587, 464, 550, 400},
    {3, 15, "Panel21", "РИСУНОК 4. Окно Редактора компонента ActionList", "doc\\upr\\upr3\\picture\\pic154.JPG", 373, 367, 336, 303},
    {4, 1, "Panel18", "РИСУНОК 1. Компоненты формы", "doc\\upr\\upr4\\picture\\pic011.JPG", 245, 135, 208, 72},
    {4, 1, "Panel19", "РИСУНОК 2. Оформление формы", "doc\\upr\\upr4\\picture\\pic012.JPG", 245, 135, 208, 72},
    {4, 1, "Panel25", "РИСУНОК 3. Окно программы", "doc\\upr\\upr4\\picture\\pic013.JPG", 237, 101, 200, 38},
    {4, 2, "Panel18", "РИСУНОК 1. Окно формы. Расположение компонентов", "doc\\upr\\upr4\\picture\\pic021.JPG", 449, 396, 412, 333},
    {4, 2, "Panel19", "РИСУНОК 2. Окно формы. Интерфейс программы", "doc\\upr\\upr4\\picture\\pic022.JPG", 449, 396, 412, 333},
    {4, 2, "Panel25", "РИСУНОК 3. Программа в процессе работы", "doc\\upr\\upr4\\picture\\pic023.JPG", 449, 396, 412, 333},
    {4, 3, "Panel18", "РИСУНОК 1. Вид окна программы во время работы", "doc\\upr\\upr4\\picture\\pic031.JPG", 447, 395, 410, 331},
    {4, 3, "Panel19", "РИСУНОК 2. Окно формы. Расположение компонентов", "doc\\upr\\upr4\\picture\\pic032.JPG", 449, 396, 412, 333},
    {4, 3, "Panel25", "РИСУНОК 3. Окно формы. Готовый интерфейс программы", "doc\\upr\\upr4\\picture\\pic033.JPG", 449, 396, 412, 333},
    {4, 4, "Panel18", "РИСУНОК 1. Вид окна программы во время работы", "doc\\upr\\upr4\\picture\\pic041.JPG", 447, 395, 410, 331},
    {4, 4, "Panel19", "РИСУНОК 2. Окно формы. Расположение компонентов", "doc\\upr\\upr4\\picture\\pic042.JPG", 449, 396, 412, 333},
    {4, 4, "Panel25", "РИСУНОК 3. Окно формы. Готовый интерфейс программы", "doc\\upr\\upr4\\picture\\pic043.JPG", 449, 396, 412, 333},
    {4, 5, "Panel18", "РИСУНОК 1. Окно формы. Расположение компонентов", "doc\\upr\\upr4\\picture\\pic051.JPG", 587, 463, 550, 400},
    {4, 5, "Panel19", "РИСУНОК 2. Окно Редактора фильтров для SaveDialog", "doc\\upr\\upr4\\picture\\pic052.JPG", 410, 316, 373, 253},
    {4, 5, "Panel25", "РИСУНОК 3. Окно формы. Интерфейс программы", "doc\\upr\\upr4\\picture\\pic053.JPG", 587, 463, 550, 400},
    {4, 6, "Panel18", "РИСУНОК 1. Окно Project Options", "doc\\upr\\upr4\\picture\\pic061.JPG", 461, 469, 424, 406},
    {4, 6, "Panel19", "РИСУНОК 2. Окно формы. Интерфейс программы", "doc\\upr\\upr4\\picture\\pic062.JPG", 449, 397, 412, 333},
    {4, 6, "Panel25", "РИСУНОК 3. Программа Хранитель экрана в действии", "doc\\upr\\upr4\\picture\\pic063.JPG", 587, 463, 550, 400},
    {4, 7, "Panel18", "РИСУНОК 1. Вид окна программы во время работы", "doc\\upr\\upr4\\picture\\pic071.JPG", 447, 395, 410, 331},
    {4, 7, "Panel19", "РИСУНОК 2. Окно формы. Расположение компонентов", "doc\\upr\\upr4\\picture\\pic072.JPG", 449, 396, 412, 333},
    {4, 7, "Panel25", "РИСУНОК 3. Окно формы. Готовый интерфейс программы", "doc\\upr\\upr4\\picture\\pic073.JPG", 449, 396, 412, 333},
    {4, 8, "Panel4", "РИСУНОК . Окно формы. Расположение компонентов", "doc\\upr\\upr4\\picture\\pic081.JPG", 449, 396, 412, 333},
    {4, 9, "Panel4", "РИСУНОК 1. Окно формы. Интерфейс программы", "doc\\upr\\upr4\\picture\\pic091.JPG", 587, 463, 550, 400},
    {4, 10, "Panel18", "РИСУНОК 1. Вид рабочего стола во время работы программы", "doc\\upr\\upr4\\picture\\pic101.BMP", 393, 301, 356, 237},
    {4, 10, "Panel19", "РИСУНОК 2. Окно формы. Начальный интерфейс программы", "doc\\upr\\upr4\\picture\\pic102.JPG", 449, 397, 412, 333},
    {4, 10, "Panel25", "РИСУНОК 3. Итоговый интерфейс", "doc\\upr\\upr4\\picture\\pic103.JPG", 245, 298, 208, 234},
    {4, 11, "Panel4", "РИСУНОК . Окно формы. Расположение компонентов", "doc\\upr\\upr4\\picture\\pic111.JPG", 449, 396, 412, 333},
    {4, 12, "Panel18", "РИСУНОК 1. Вид окна программы во время работы", "doc\\upr\\upr4\\picture\\pic121.JPG", 447, 395, 410, 331},
    {4, 12, "Panel19", "РИСУНОК 2. Окно формы. Расположение компонентов", "doc\\upr\\upr4\\picture\\pic122.JPG", 449, 396, 412, 333},
    {4, 12, "Panel25", "РИСУНОК 3. Окно формы. Готовый интерфейс программы", "doc\\upr\\upr4\\picture\\pic123.JPG", 449, 396, 412, 333},
    {4, 13, "Panel18", "РИСУНОК 1. Вид окна программы во время работы", "doc\\upr\\upr4\\picture\\pic131.jpg", 585, 462, 548, 398},
    {4, 13, "Panel19", "РИСУНОК 2. Окно формы. Окончательный интерфейс программы", "doc\\upr\\upr4\\picture\\pic132.JPG", 587, 463, 550, 400},
    {4, 14, "Panel4", "РИСУНОК 1. Окно формы. Интерфейс программы", "doc\\upr\\upr4\\picture\\pic141.JPG", 587, 463, 550, 400},
}};

const std::array<SampleProgram, 9> kSamplePrograms{{
    {"BitBtn1", "Zoom", 8, 24, "ZOOM.RAR", "programs\\prog4\\upr15\\Zoom\\Zoom.exe", "Zoom.rar"},
    {"BitBtn2", "MEyes", 72, 24, "MEYES.RAR", "programs\\prog4\\upr15\\MEyes\\MouseEyes.exe", "MEyes.rar"},
    {"BitBtn6", "Torus", 136, 24, "TORUS.RAR", "programs\\prog4\\upr15\\Torus\\Torus.exe", "Torus.rar"},
    {"BitBtn7", "ScrFlip", 8, 64, "SCRFLIP.RAR", "programs\\prog4\\upr15\\ScrFlip\\ScrFlip.exe", "ScrFlip.rar"},
    {"BitBtn8", "Snow", 72, 64, "SNOW.RAR", "programs\\prog4\\upr15\\Snow\\Vostrel.exe", "Snow.rar"},
    {"BitBtn9", "Lamp", 136, 64, "LAMP.RAR", "programs\\prog4\\upr15\\Lamp\\Lamp.exe", "Lamp.rar"},
    {"BitBtn10", "SeaWar", 8, 104, "SEAWAR.RAR", "programs\\prog4\\upr15\\SeaWar\\Vostrel.exe", "SeaWar.rar"},
    {"BitBtn11", "Tetris", 72, 104, "TETRIS.RAR", "programs\\prog4\\upr15\\Tetris\\Tetris.exe", "Tetris.rar"},
    {"BitBtn12", "Check", 136, 104, "CHECK.RAR", "programs\\prog4\\upr15\\Check\\WinDraught.exe", "Check.rar"},
}};

namespace {
constexpr FontSpec kFont{.height = PointsToHeight(8)};
constexpr FontSpec kWhite{.height = PointsToHeight(8), .color = clWhite};
constexpr FontSpec kOlive{.height = PointsToHeight(8), .color = clOlive};
constexpr const char* kSourceFolder = "Папка С:\\DELPHIFILES\\SOURCE";

PanelSpec FigureButton(const char* name, int left, int top, const char* caption) {
  return {.name = name, .left = left, .top = top, .width = 73, .height = 17, .caption = caption, .color = clOlive,
          .font = kWhite};
}

QString ExerciseId(int series, int number) { return QStringLiteral("%1:%2").arg(series).arg(number, 2, 10, QLatin1Char('0')); }
QString Folder(int series, int number) {
  return QStringLiteral("programs\\prog%1\\upr%2").arg(series).arg(number, 2, 10, QLatin1Char('0'));
}
}  // namespace

QString ExampleProgram(int series, int number) { return Folder(series, number) + QStringLiteral("\\Vostrel.exe"); }

QString ExampleListing(int series, int number) {
  if (series == 4 && number == 15) return {};
  return Folder(series, number) + (series == 3 && number == 11 ? QStringLiteral("\\Unit1-2.pas") : QStringLiteral("\\Unit1.pas"));
}

QString InstructionFile(int series, int number) {
  return QStringLiteral("doc\\upr\\upr%1\\upr%2.rtf").arg(series).arg(number, 2, 10, QLatin1Char('0'));
}

TForm35::TForm35() : TScreen(ScreenId::Form35) {
  QWidget* c = Client();
  Panel10 = new TPanel(c, {.name = "Panel10", .left = 32, .top = 96, .width = 233, .height = 41,
                           .caption = "0:00 НАЗВАНИЕ УПРАЖНЕНИЯ", .color = clMaroon, .inner = TBevelCut::bvLowered,
                           .font = kWhite});
  Panel9 = new TPanel(c, {.name = "Panel9", .left = 296, .top = 96, .width = 465, .height = 25,
                          .caption = "ИНСТРУКЦИЯ ПО ВЫПОЛНЕНИЮ УПРАЖНЕНИЯ", .color = clScrollBar,
                          .inner = TBevelCut::bvLowered, .font = kOlive});
  RichEdit1 = new TRichEdit(c, {.name = "RichEdit1", .left = 296, .top = 152, .width = 465, .height = 297,
                                .text = "RichEdit1", .color = clCream, .font = kFont});
  GroupBox1 = new TGroupBox(c, {.name = "GroupBox1", .left = 32, .top = 168, .width = 233, .height = 281,
                                .color = clCream});
  Label5 = new TLabel(GroupBox1, {.name = "Label5", .left = 65, .top = 16, .caption = "ВЫБОР РИСУНКОВ", .font = kOlive});
  SmileImage = new TImage(GroupBox1, {.name = "Image3", .left = 16, .top = 16, .width = 25, .height = 25, .center = true});
  WinkImage = new TImage(GroupBox1, {.name = "Image4", .left = 192, .top = 16, .width = 25, .height = 25, .center = true});
  Image1 = new TImage(GroupBox1, {.name = "Image1", .left = 93, .top = 48, .width = 65, .height = 65, .center = true,
                                  .transparent = true, .resource = ":/forms/compasses.bmp"});
  FlagImage = new TImage(GroupBox1, {.name = "Image5", .left = 105, .top = 111, .width = 33, .height = 33, .center = true});
  Label6 = new TLabel(GroupBox1, {.name = "Label6", .left = 34, .top = 258, .caption = "", .font = kOlive});
  Label6->hide();
  GroupBox2 = new TGroupBox(GroupBox1, {.name = "GroupBox2", .left = 16, .top = 105, .width = 201, .height = 145,
                                        .caption = "ПРОГРАММЫ", .font = kOlive, .color = clCream});
  GroupBox2->hide();
  for (std::size_t i = 0; i < kSamplePrograms.size(); ++i) {
    const SampleProgram& p = kSamplePrograms[i];
    SampleButtons[i] = new TBitBtn(GroupBox2, {.name = p.button, .left = p.left, .top = p.top, .width = 57,
                                               .height = 25, .caption = p.caption, .font = kFont});
    SampleButtons[i]->OnClick = [this, i](QObject*) { SampleClick(i); };
    if (i > 0) QWidget::setTabOrder(SampleButtons[i - 1], SampleButtons[i]);
  }
  Panel18 = new TPanel(c, FigureButton("Panel18", 64, 312, "Рисунок 1"));
  Panel19 = new TPanel(c, FigureButton("Panel19", 160, 312, "Рисунок 2"));
  Panel20 = new TPanel(c, FigureButton("Panel20", 64, 352, "Рисунок 3"));
  Panel21 = new TPanel(c, FigureButton("Panel21", 160, 352, "Рисунок 4"));
  Panel25 = new TPanel(c, FigureButton("Panel25", 112, 352, "Рисунок 3"));
  Panel22 = new TPanel(c, FigureButton("Panel22", 112, 392, "Рисунок №5"));
  Panel4 = new TPanel(c, FigureButton("Panel4", 112, 320, "Рисунок"));
  for (TPanel* p : {Panel18, Panel19, Panel20, Panel21, Panel25, Panel22, Panel4}) {
    p->hide();
    p->OnClick = [this, p](QObject*) { FigureClick(p); };
  }
  SaveFlagImage = new TImage(c, {.name = "Image6", .left = 32, .top = 456, .width = 33, .height = 33, .center = true});
  Panel12 = new TPanel(c, {.name = "Panel12", .left = 64, .top = 464, .width = 89, .height = 25,
                           .inner = TBevelCut::bvLowered, .font = {.height = PointsToHeight(8), .color = clBlack}});
  Panel12->hide();
  SpeedButton2 = new TSpeedButton(c, {.name = "SpeedButton2", .left = 160, .top = 464, .width = 24, .height = 25,
                                      .caption = "", .glyph = ":/forms/diskette.bmp"});
  SpeedButton2->setToolTip(QStringLiteral("СОХРАНИТЬ"));
  SpeedButton2->hide();
  BitBtn4 = new TBitBtn(c, {.name = "BitBtn4", .left = 296, .top = 464, .width = 137, .height = 25,
                            .caption = "СКОПИРОВАТЬ ТЕКСТ", .font = kFont});
  BitBtn4->setToolTip(QStringLiteral("ВЫДЕЛИТЕ ФРАГМЕНТ ТЕКСТА"));
  BitBtn5 = new TBitBtn(c, {.name = "BitBtn5", .left = 464, .top = 464, .width = 129, .height = 25,
                            .caption = "СМОТРЕТЬ ЛИСТИНГ", .font = kFont});
  BitBtn3 = new TBitBtn(c, {.name = "BitBtn3", .left = 624, .top = 464, .width = 137, .height = 25,
                            .caption = "ЗАПУСК ПРОГРАММЫ", .font = kFont});
  BitBtn3->OnClick = [this](QObject* s) { BitBtn3Click(s); };
  BitBtn4->OnClick = [this](QObject* s) { BitBtn4Click(s); };
  BitBtn5->OnClick = [this](QObject* s) { BitBtn5Click(s); };
  SpeedButton2->OnClick = [this](QObject* s) { SpeedButton2Click(s); };
  Timer1 = std::make_unique<TTimer>(this, 3000, false);
  Timer1->OnTimer = [this](QObject* s) { Timer1Timer(s); };
  OnShow = [this](QObject* s) { SpeedButton1Click(s); };
  OnHide = [this](QObject* s) { FormHide(s); };
  OnCreate = [this](QObject* s) { FormCreate(s); };
}

void TForm35::FormCreate(QObject*) {
  ShadeFooter();
  Panel10->SetColor(DarkenColor(clMaroon, 15));
  TimerTicks = 0;
  SaveHintShown = false;
  SetActiveControl(NavPanel);
}

void TForm35::BeforeOpeningPlayers() { SampleProgramFlags.fill(false); }

const ExerciseScreenEntry* TForm35::Current() const {
  for (const ExerciseScreenEntry& e : kExerciseScreens)
    if (ExerciseFlags[std::size_t(ExerciseSlot(e.series, e.number))]) return &e;
  return nullptr;
}

void TForm35::SpeedButton1Click(QObject*) {
  GroupBox2->hide();
  TimerTicks = 0;
  SaveHintShown = false;
  LoadAnimation(SmileGif, kSmileGifFile);
  SmileImage->Assign(*SmileGif);
  LoadAnimation(WinkGif, kWinkGifFile);
  WinkImage->Assign(*WinkGif);
  Timer1->SetEnabled(true);
  FlagImage->show();
  SaveFlagImage->hide();
  LoadAnimation(FlagGif, kFlagGifFile);
  FlagImage->Assign(*FlagGif);
  const ExerciseScreenEntry* e = Current();
  if (!e) return;
  Panel9->SetCaption(QStringLiteral("ИНСТРУКЦИЯ ПО ВЫПОЛНЕНИЮ УПРАЖНЕНИЯ  ") + ExerciseId(e->series, e->number));
  Panel10->SetCaption(QString::fromUtf8(e->title));
  if (e->figures == 1) Panel4->show();
  if (e->figures == 0) GroupBox2->show();
  if (e->fileLabel) {
    Panel12->show();
    Panel12->SetCaption(QString::fromUtf8(e->fileLabel));
    Label6->SetCaption(QString::fromUtf8(e->folderLabel));
    Label6->show();
    SpeedButton2->show();
  }
  const int n = e->figures;
  Panel18->setVisible(n >= 2);
  Panel19->setVisible(n >= 2);
  Panel20->setVisible(n >= 4);
  Panel21->setVisible(n >= 4);
  Panel22->setVisible(n == 5);
  Panel25->setVisible(n == 3);
  RichEdit1->LoadFromFile(InstructionFile(e->series, e->number));
  SetActiveControl(RichEdit1);
}

void TForm35::Timer1Timer(QObject*) {
  ++TimerTicks;
  FlagImage->hide();
  const ExerciseScreenEntry* e = Current();
  if (!SaveHintShown && e && e->fileLabel) {
    SaveFlagImage->show();
    if (FlagGif) SaveFlagImage->Assign(*FlagGif);
    SaveHintShown = true;
  }
  if ((TimerTicks == 1 && !SaveHintShown) || (TimerTicks == 2 && SaveHintShown)) {
    Timer1->SetEnabled(false);
    SaveFlagImage->hide();
  }
}

void TForm35::FormHide(QObject*) {
  TimerTicks = 0;
  SaveHintShown = false;
  Timer1->SetEnabled(false);
  FlagImage->hide();
  SaveFlagImage->hide();
}

void TForm35::BitBtn3Click(QObject*) {
  if (const ExerciseScreenEntry* e = Current()) kp::StartProgram(ExampleProgram(e->series, e->number));
}

void TForm35::BitBtn4Click(QObject*) { RichEdit1->CopyToClipboard(); }

void TForm35::BitBtn5Click(QObject*) {
  AboutBox3->Close();
  const ExerciseScreenEntry* e = Current();
  const QString listing = e ? ExampleListing(e->series, e->number) : QString();
  if (listing.isEmpty()) return;  // 4:15 has none
  AboutBox3->RichEdit1->LoadFromFile(listing);
  AboutBox3->SetVisible(true);
}

void TForm35::FigureClick(const TPanel* button) {
  // Each row on its own: the flags are one-hot, so one row at most runs.
  for (const ExerciseFigure& f : kExerciseFigures)
    if (button->objectName() == QLatin1String(f.button) &&
        ExerciseFlags[std::size_t(ExerciseSlot(f.series, f.number))])
      ShowFigure(QString::fromUtf8(f.title), QString::fromLatin1(f.file), f.W, f.H, f.w, f.h);
}

void TForm35::SampleClick(std::size_t sample) {
  const SampleProgram& p = kSamplePrograms[sample];
  SampleProgramFlags.fill(false);
  SampleProgramFlags[sample] = true;
  Panel12->show();
  Panel12->SetCaption(QString::fromUtf8(p.fileLabel));
  Label6->SetCaption(QString::fromUtf8(kSourceFolder));
  Label6->show();
  SpeedButton2->show();
  kp::StartProgram(QString::fromLatin1(p.program));
}

void TForm35::LeaveSteps() {
  Panel12->hide();
  Label6->hide();
  SpeedButton2->hide();
  Panel4->hide();
  AboutBox1->Close();
  AboutBox2->Close();
  AboutBox3->Close();
}
