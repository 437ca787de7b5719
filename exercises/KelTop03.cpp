#include "KelTop03.h"
#include "Ishod.h"
#include "Karta.h"
#include "KelLogo.h"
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
constexpr const char* kSmileFile = "xmages\\logo\\smile.gif";
constexpr const char* kWinkFile = "xmages\\logo\\wink.gif";
constexpr const char* kFlagFile = "xmages\\logo\\flag.gif";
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

TForm35::TForm35() : TScreen(kFrames[3]) {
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
  for (TPanel* p : {Panel18, Panel19, Panel20, Panel21, Panel25, Panel22, Panel4}) p->hide();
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
    if (ExerciseFlags[std::size_t((e.series - 1) * 30 + e.number - 1)]) return &e;
  return nullptr;
}

void TForm35::SpeedButton1Click(QObject*) {
  GroupBox2->hide();
  TimerTicks = 0;
  SaveHintShown = false;
  SmileGif = std::make_shared<TGIFImage>();
  SmileGif->LoadFromFile(QString::fromLatin1(kSmileFile));
  SmileGif->Animate = true;
  SmileImage->Assign(*SmileGif);
  WinkGif = std::make_shared<TGIFImage>();
  WinkGif->LoadFromFile(QString::fromLatin1(kWinkFile));
  WinkGif->Animate = true;
  WinkImage->Assign(*WinkGif);
  Timer1->SetEnabled(true);
  FlagImage->show();
  SaveFlagImage->hide();
  FlagGif = std::make_shared<TGIFImage>();
  FlagGif->LoadFromFile(QString::fromLatin1(kFlagFile));
  FlagGif->Animate = true;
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
  for (const ExerciseScreenEntry& e : kExerciseScreens)
    if (ExerciseFlags[std::size_t((e.series - 1) * 30 + e.number - 1)]) kp::StartProgram(ExampleProgram(e.series, e.number));
}

void TForm35::BitBtn4Click(QObject*) { RichEdit1->CopyToClipboard(); }

void TForm35::BitBtn5Click(QObject*) {
  AboutBox3->Close();
  for (const ExerciseScreenEntry& e : kExerciseScreens) {
    if (!ExerciseFlags[std::size_t((e.series - 1) * 30 + e.number - 1)] || (e.series == 4 && e.number == 15)) continue;
    AboutBox3->RichEdit1->LoadFromFile(ExampleListing(e.series, e.number));
    AboutBox3->SetVisible(true);
  }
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
