#include "KelUtil.h"

TForm5* Form5 = nullptr;

const std::array<ExerciseEntry, 60> kExercises{{
    {1, 1, "Panel11", "01 Первая программа"},
    {1, 2, "Panel12", "02 Ввод текста в программу"},
    {1, 3, "Panel13", "03 Работа с цветами формы"},
    {1, 4, "Panel14", "04 Сложение двух чисел"},
    {1, 5, "Panel15", "05 Объем параллелепипеда"},
    {1, 6, "Panel16", "06 Программа \"Хронометр\""},
    {1, 7, "Panel17", "07 Вещественные числа"},
    {1, 8, "Panel18", "08 Оператор ветвления IF"},
    {1, 9, "Panel19", "09 Программа \"Светофор\""},
    {1, 10, "Panel20", "10 Оператор цикла FOR"},
    {1, 11, "Panel21", "11 Длина строки String"},
    {1, 12, "Panel22", "12 Просмотр изображений"},
    {1, 13, "Panel107", "13 Использование TrackBar"},
    {1, 14, "Panel108", "14 Использование ComboBox"},
    {1, 15, "Panel109", "15 Использование ScrollBar"},
    {2, 1, "Panel35", "01 Квадратное уравнение"},
    {2, 2, "Panel36", "02 Обработка строки"},
    {2, 3, "Panel37", "03 Вычисление факториала"},
    {2, 4, "Panel38", "04 Строковый калькулятор"},
    {2, 5, "Panel39", "05 Тест по арифметике"},
    {2, 6, "Panel40", "06 Копирование файлов"},
    {2, 7, "Panel41", "07 Статистика документа"},
    {2, 8, "Panel42", "08 Блокнот-шифровальщик"},
    {2, 9, "Panel43", "09 Электронные часы"},
    {2, 10, "Panel44", "10 Линейный массив чисел"},
    {2, 11, "Panel45", "11 Двумерный массив чисел"},
    {2, 12, "Panel46", "12 Графический текст"},
    {2, 13, "Panel110", "13 Наблюдение за погодой"},
    {2, 14, "Panel111", "14 Цветовая RGB-модель"},
    {2, 15, "Panel112", "15 Сортировка слов текста"},
    {3, 1, "Panel59", "01 Создание калькулятора"},
    {3, 2, "Panel60", "02 Графическая анимация"},
    {3, 3, "Panel61", "03 Цветовые константы"},
    {3, 4, "Panel62", "04 Конвертируем BMP-ICO"},
    {3, 5, "Panel63", "05 Создание мультипликации"},
    {3, 6, "Panel64", "06 Поиск файлов на диске"},
    {3, 7, "Panel65", "07 Создание MP3 - плейера"},
    {3, 8, "Panel66", "08 Делаем стрелочные часы"},
    {3, 9, "Panel67", "09 Вывод текста под углом"},
    {3, 10, "Panel68", "10 Автогенератор тестов"},
    {3, 11, "Panel69", "11 Создание  Органайзера"},
    {3, 12, "Panel70", "12 Проигрыватель GIF-файлов"},
    {3, 13, "Panel113", "13 Графический редактор"},
    {3, 14, "Panel114", "14 Сканируем клавиатуру"},
    {3, 15, "Panel115", "15 Текстовый редактор RTF"},
    {4, 1, "Panel83", "01 Игра \"Успей щелкнуть\""},
    {4, 2, "Panel84", "02 Игра \"Угадай число\""},
    {4, 3, "Panel85", "03 Делаем две головоломки"},
    {4, 4, "Panel86", "04 Магический квадрат"},
    {4, 5, "Panel87", "05 Делаем снимок экрана"},
    {4, 6, "Panel88", "06 Делаем хранитель экрана"},
    {4, 7, "Panel89", "07 Тест зрительной памяти"},
    {4, 8, "Panel90", "08 Мышиный телохранитель"},
    {4, 9, "Panel91", "09 Компьютерные \"приколы\""},
    {4, 10, "Panel92", "10 Анимация на DeskTOP"},
    {4, 11, "Panel93", "11 Всплывающее окошко"},
    {4, 12, "Panel94", "12 Счетчик пробега мышки"},
    {4, 13, "Panel116", "13 Игра Зенитка с анимацией"},
    {4, 14, "Panel117", "14 Программируем эффекты"},
    {4, 15, "Panel118", "15 Программная \"мозаика\""},
}};

namespace {
constexpr FontSpec kHeaderFont{.height = PointsToHeight(8), .color = clWhite};
constexpr std::array<TColor, 4> kSeriesColour{clOlive, clTeal, clPurple, clGreen};
constexpr std::array<const char*, 4> kHeaderNames{"Panel7", "Panel8", "Panel9", "Panel10"};
constexpr std::array<const char*, 4> kHeaderCaptions{"1. ОСНОВЫ  РАБОТЫ", "2. ПРОСТЫЕ  ЗАДАЧИ", "3. ПРИКЛАДНЫЕ ЗАДАЧИ",
                                                     "4. ИГРЫ  И  ЭФФЕКТЫ"};

constexpr int SeriesLeft(int series) { return 40 + 184 * (series - 1); }
}  // namespace

TForm5::TForm5() : TScreen(ScreenId::Form5) {
  QWidget* c = Client();
  for (std::size_t s = 0; s < SeriesHeaders.size(); ++s)
    SeriesHeaders[s] = new TPanel(c, {.name = kHeaderNames[s], .left = SeriesLeft(int(s) + 1), .top = 96,
                                      .width = 161, .height = 25, .caption = kHeaderCaptions[s], .color = clMaroon,
                                      .inner = TBevelCut::bvLowered, .font = kHeaderFont});
  for (std::size_t i = 0; i < kExercises.size(); ++i) {
    const ExerciseEntry& e = kExercises[i];
    ExercisePanels[i] = new TPanel(c, {.name = e.panel, .left = SeriesLeft(e.series), .top = 128 + 24 * (e.number - 1),
                                       .width = 161, .height = 17, .caption = e.caption,
                                       .font = {.height = PointsToHeight(8), .color = kSeriesColour[std::size_t(e.series - 1)]},
                                       .alignment = TAlignment::taLeftJustify});
    ExercisePanels[i]->OnClick = [this, i](QObject*) { ExerciseClick(i); };
  }
  AddDecorations(Panel1, {.name = "Image3", .left = 371, .top = 19, .width = 33, .height = 33},
                 {.name = "Image4", .left = 371, .top = 28, .width = 33, .height = 33}, false);
  OnCreate = [this](QObject* s) { FormCreate(s); };
}

void TForm5::FormCreate(QObject*) {
  ShadeFooter();
  SetActiveControl(NavPanel);
}

void TForm5::ExerciseClick(std::size_t exercise) {
  const ExerciseEntry& e = kExercises[exercise];
  ExerciseFlags.fill(false);
  ExerciseFlags[std::size_t(ExerciseSlot(e.series, e.number))] = true;
  SwitchScreen(ScreenId::Form35);
}
