// Start-up, the window set and the frame every full-size screen shares.
#include "KelAbot.h"
#include "KelLogo.h"
#include "KelMenu.h"
#include "KelPict.h"
#include "KelJazik.h"
#include "KelKomp.h"
#include "KelSprav.h"
#include "KelSreda.h"
#include "KelTop03.h"
#include "KelUtil.h"
#include "controls.h"
#include "frame.h"
#include "harness.h"

#include <QMenuBar>
#include <QtTest>
#include <optional>

namespace {
// A screen's menu as the pupil and the program see it: the window and its client area, the bar,
// and every item with its caption, state, shortcut and bitmap.
struct MenuSeen {
  QStringList lines;
  QList<QImage> bitmaps;
  QImage drawn;
};

QString Line(const QAction* a) {
  return QStringLiteral("%1 '%2' enabled %3 visible %4 shortcut '%5' icon %6")
      .arg(a->objectName(), a->text())
      .arg(a->isEnabled())
      .arg(a->isVisible())
      .arg(a->shortcut().toString())
      .arg(!a->icon().isNull());
}

MenuSeen SeenOf(TScreen* s) {
  MenuSeen seen;
  const TMainMenu* menu = s->Menu();
  QMenuBar* bar = menu->Bar();
  seen.lines << QStringLiteral("window %1 x %2, client at %3, bar %4 x %5 '%6' %7")
                    .arg(s->width())
                    .arg(s->height())
                    .arg(s->Client()->y())
                    .arg(bar->sizeHint().width())
                    .arg(bar->sizeHint().height())
                    .arg(bar->objectName(), bar->font().toString());
  for (const auto& item : menu->Items()) {
    QString line = Line(item->Action());
    for (const auto& sub : item->Items()) line += QStringLiteral("; ") + Line(sub->Action());
    seen.lines << line;
    if (!item->Action()->icon().isNull()) seen.bitmaps << item->Action()->icon().pixmap(16, 16).toImage();
  }
  for (QAction* a : bar->actions())
    seen.lines << a->text() + QStringLiteral(" at ") + QString::number(bar->actionGeometry(a).width());
  seen.drawn = bar->grab().toImage();
  return seen;
}
}  // namespace

class StartupTest : public QObject {
  Q_OBJECT
 private slots:
  void init() { QVERIFY2(tree_.emplace().Ok(), "the generated sample tree is missing"); }
  void cleanup() { tree_.reset(); }

  void createsTwelveWindowsInOrder() {
    Tutorial t(false);
    QStringList names;
    for (TForm* form : t.App().Forms()) names << form->Name();
    QCOMPARE(names, QStringList({"Form1", "Form2", "Form5", "AboutBox", "Form35", "AboutBox2", "AboutBox1", "AboutBox3",
                                 "Form36", "Form37", "Form38", "Form59"}));
    QCOMPARE(t.App().MainForm(), static_cast<TForm*>(Form1));
    QCOMPARE(t.App().Title, QStringLiteral("Келмора DELPHI"));
    QStringList creates;
    for (const QString& e : FormEvents())
      if (e.endsWith(QLatin1String("OnCreate"))) creates << e.section(QLatin1Char(' '), 0, 0);
    QCOMPARE(creates, names);
    QVERIFY(VisibleForms(t.App()).isEmpty());
  }

  void onlyTheStartScreenIsShownAndActive() {
    Tutorial t;
    QCOMPARE(VisibleForms(t.App()), QStringList{"Form1"});
    QCOMPARE(t.App().ActiveForm(), static_cast<TForm*>(Form1));
    QVERIFY(t.dialogs.calls.empty());
    QStringList events = FormEvents();
    QCOMPARE(events.mid(12), QStringList({"Form1 OnShow", "Form1 Placed", "Form1 OnActivate"}));
    QVERIFY(Form1->MediaPlayer2->IsOpen());
    QVERIFY(Form1->Image9->Animated());
    QCOMPARE(Form1->HomeImage->objectName(), QStringLiteral("Image5"));
    QVERIFY(Form1->HomeImage->toolTip().isEmpty());
  }

  void frame_data() {
    QTest::addColumn<int>("screen");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("footer");
    QTest::addColumn<QString>("nav");
    QTest::addColumn<QString>("navCaption");
    QTest::addColumn<QRect>("navRect");
    QTest::addColumn<QStringList>("strips");
    const QRect narrow(712, 16, 73, 17), wide(688, 16, 97, 17);
    QTest::newRow("Form1") << 0 << "Среда программирования DELPHI"
                           << "ПРОГРАММИРОВАНИЕ В СРЕДЕ DELPHI"
                           << "Panel2"
                           << "Panel3"
                           << "НАЧАТЬ" << narrow << QStringList{"Panel4", "Panel5"};
    QTest::newRow("Form2") << 1 << "Выбор режимов работы программы"
                           << "ВЫБОР РЕЖИМОВ РАБОТЫ ПРОГРАММЫ"
                           << "Panel2"
                           << "Panel3"
                           << "В НАЧАЛО" << narrow << QStringList{"Panel4", "Panel5"};
    QTest::newRow("Form5") << 2 << "Выбор упражнений по программированию"
                           << "УПРАЖНЕНИЯ ПО ПРОГРАММИРОВАНИЮ"
                           << "Panel2"
                           << "Panel3"
                           << "В МЕНЮ" << narrow << QStringList{"Panel4", "Panel5"};
    QTest::newRow("Form35") << 3 << "Выполнение упражнений по программированию"
                            << "УПРАЖНЕНИЯ ПО ПРОГРАММИРОВАНИЮ В DELPHI"
                            << "Panel5"
                            << "Panel6"
                            << "УПРАЖНЕНИЯ" << wide << QStringList{"Panel7", "Panel8"};
    QTest::newRow("Form36") << 4 << "Описание системы программирования DELPHI"
                            << "СИСТЕМА ПРОГРАММИРОВАНИ BORLAND DELPHI"
                            << "Panel5"
                            << "Panel6"
                            << "В МЕНЮ" << narrow << QStringList{"Panel7", "Panel8"};
    QTest::newRow("Form37") << 5 << "Описание языка программирования OBJECT PASCAL"
                            << "ЯЗЫК ПРОГРАММИРОВАНИЯ OBJECT PASCAL"
                            << "Panel5"
                            << "Panel6"
                            << "В МЕНЮ" << narrow << QStringList{"Panel7", "Panel8"};
    QTest::newRow("Form38") << 6 << "Справочный материал по среде DELPHI и языку программирования PASCAL"
                            << "СПРАВОЧНИКИ ПО СРЕДЕ DELPHI И ЯЗЫКУ PASCAL"
                            << "Panel5"
                            << "Panel6"
                            << "В МЕНЮ" << narrow << QStringList{"Panel7", "Panel8"};
    QTest::newRow("Form59") << 7 << "Описание компонентов библиотеки VCL"
                            << "БИБЛИОТЕКА ВИЗУАЛЬНЫХ КОМПОНЕНТОВ VCL"
                            << "Panel5"
                            << "Panel6"
                            << "В МЕНЮ" << narrow << QStringList{"Panel7", "Panel8"};
  }

  void frame() {
    QFETCH(int, screen);
    QFETCH(QString, caption);
    QFETCH(QString, title);
    QFETCH(QString, footer);
    QFETCH(QString, nav);
    QFETCH(QString, navCaption);
    QFETCH(QRect, navRect);
    QFETCH(QStringList, strips);
    Tutorial t;
    TScreen* s = ScreenFor(kFrames[screen].id);
    if (s != Form1) Form1->SwitchScreen(s->Id());
    QCOMPARE(s->Caption(), caption);
    QCOMPARE(s->ClientSize(), QSize(792, 546));
    QCOMPARE(s->Client()->geometry().size(), QSize(792, 546));
    const int menu = s->Menu()->Bar()->height();
    QVERIFY(menu > 0);
    QCOMPARE(s->Client()->y(), menu);
    QCOMPARE(s->size(), QSize(792, 546 + menu));
    QCOMPARE(s->Panel1->geometry(), QRect(-8, 0, 805, 73));
    QCOMPARE(s->TitleLabel->Caption(), title);
    QCOMPARE(s->TitleLabel->y(), 32);
    QCOMPARE(s->Footer->objectName(), footer);
    QCOMPARE(s->Footer->geometry(), QRect(-8, 505, 805, 42));
    QCOMPARE(s->Footer->Color(), RGB(96, 0, 0));
    QCOMPARE(s->NavPanel->objectName(), nav);
    QCOMPARE(s->NavPanel->Caption(), navCaption);
    QCOMPARE(s->NavPanel->geometry(), navRect);
    QCOMPARE(s->LeftStrip->objectName(), strips[0]);
    QCOMPARE(s->LeftStrip->geometry(), QRect(0, 72, 4, 433));
    QCOMPARE(s->RightStrip->objectName(), strips[1]);
    QCOMPARE(s->RightStrip->geometry(), QRect(788, 72, 4, 433));
    QCOMPARE(s->FooterLabel->Caption(), QStringLiteral("QUORVELL Training System"));
    QCOMPARE(s->MakerLabel->Caption(), QStringLiteral("Dravex"));
    QCOMPARE(s->MakerLabel->x(), screen == 0 ? 60 : 32);
    QCOMPARE(s->ProductLabel->Caption(), QStringLiteral("КЕЛМОРА DELPHI"));
    QCOMPARE(s->HomeImage->toolTip(), screen == 0 ? QString() : QStringLiteral("В НАЧАЛО ПРОГРАММЫ"));
    // What the pupil sees: the footer painted in the shade, the header in the scroll-bar grey.
    const QImage shot = s->Client()->grab().toImage();
    QCOMPARE(QColor(shot.pixel(20, 540)), QColor(96, 0, 0));
    QCOMPARE(QColor(shot.pixel(20, 5)), ToQColor(clScrollBar));
    QCOMPARE(QColor(shot.pixel(100, 490)).rgb() & 0xFFFFFF, QColor(255, 251, 240).rgb() & 0xFFFFFF);
  }

  void mainMenuOfEveryScreen_data() {
    QTest::addColumn<int>("screen");
    QTest::addColumn<QString>("disabled");
    QTest::addColumn<QString>("about");
    QTest::addColumn<QString>("exit");
    QTest::newRow("Form1") << 0 << ""
                           << "N9"
                           << "N10";
    QTest::newRow("Form2") << 1 << ""
                           << "N10"
                           << "N11";
    QTest::newRow("Form5") << 2 << "N2"
                           << "N9"
                           << "N10";
    QTest::newRow("Form35") << 3 << ""
                            << "N9"
                            << "N10";
    QTest::newRow("Form36") << 4 << "N25"
                            << "N9"
                            << "N10";
    QTest::newRow("Form37") << 5 << "N1"
                            << "N9"
                            << "N10";
    QTest::newRow("Form38") << 6 << "N3"
                            << "N9"
                            << "N10";
    QTest::newRow("Form59") << 7 << "N4"
                            << "N9"
                            << "N10";
  }

  void mainMenuOfEveryScreen() {
    QFETCH(int, screen);
    QFETCH(QString, disabled);
    QFETCH(QString, about);
    QFETCH(QString, exit);
    Tutorial t(false);
    TScreen* s = ScreenFor(kFrames[screen].id);
    QStringList captions;
    for (QAction* a : s->Menu()->Bar()->actions()) captions << a->text();
    QCOMPARE(captions,
             QStringList({"Среда Delphi", "Object Pascal", "Упражнения", "Справочники", "Библиотека VCL", "Выход"}));
    for (const char* name : {"N25", "N1", "N2", "N3", "N4"})
      QCOMPARE(s->Menu()->Find(QLatin1String(name))->Enabled(), disabled != QLatin1String(name));
    QCOMPARE(s->Menu()->Find(about)->Caption(), QStringLiteral("О программе"));
    QCOMPARE(s->Menu()->Find(exit)->Caption(), QStringLiteral("Выход"));
  }

  void startScreenPictures() {
    Tutorial t;
    for (TImage* image : {Form1->Image1, Form1->Image2, Form1->Image3Logo, Form1->Image4Logo, Form1->Image6})
      QVERIFY2(!image->Empty(), qPrintable(image->objectName()));
    QCOMPARE(Form1->Image1->geometry(), QRect(192, 80, 417, 369));
    QCOMPARE(Form1->Label6->Caption(), QStringLiteral("Version 3.0"));
    QCOMPARE(Form1->Label8->Caption(), QStringLiteral("A MICRO FOCUS COMPANY"));
    QCOMPARE(Form1->Label5->Caption(), QStringLiteral("Version 2007"));
    QCOMPARE(Form1->Label7->Caption(), QStringLiteral("Version 7.0"));
    QCOMPARE(Form1->Label6->FontColor(), clGray);
    QVERIFY(!Form2->Image1->Empty());
    QCOMPARE(Form2->ActiveControl(), static_cast<QWidget*>(Form2->NavPanel));
    QCOMPARE(Form1->ActiveControl(), static_cast<QWidget*>(nullptr));
  }

  // Each logo shows the file's own pixels, with the file's bottom-left colour let through.
  void startScreenPicturesAreTheFilesKeyed() {
    Tutorial t;
    const std::vector<std::pair<TImage*, QString>> logos{
        {Form1->Image1, "xmages/logo/logo.bmp"},        {Form1->Image2, "xmages/logo/delphi.bmp"},
        {Form1->Image6, "xmages/logo/delphi2.bmp"},     {Form1->Image4Logo, "xmages/logo/delphi3.bmp"},
        {Form1->Image3Logo, "xmages/logo/borland.bmp"}, {Form2->Image1, "xmages/logo/delphi2.bmp"}};
    for (const auto& [image, file] : logos) {
      const QImage drawn = image->CurrentImage().convertToFormat(QImage::Format_ARGB32);
      const QImage original = QImage(file, "BMP").convertToFormat(QImage::Format_ARGB32);
      QVERIFY2(!original.isNull(), qPrintable(file));
      QCOMPARE(drawn.size(), original.size());
      const QRgb key = original.pixel(0, original.height() - 1);
      int keyed = 0;
      for (int y = 0; y < original.height(); ++y)
        for (int x = 0; x < original.width(); ++x) {
          const QRgb expected = original.pixel(x, y) == key ? 0 : original.pixel(x, y);
          keyed += expected == 0;
          if (drawn.pixel(x, y) != expected) QFAIL(qPrintable(QStringLiteral("%1 at %2, %3").arg(file).arg(x).arg(y)));
        }
      QVERIFY2(keyed > 0, qPrintable(file));
    }
  }

  // Start-up builds the start screen's menu bar only; every other screen's is built when the
  // screen is first shown or its menu is asked for.
  void startUpBuildsOneMenuBar() {
    Tutorial t;
    int bars = 0;
    for (TForm* form : t.App().Forms()) bars += int(form->findChildren<QMenuBar*>().size());
    QCOMPARE(bars, 1);
  }

  // Each screen's creation handler loads its welcome text at start-up; a view lays its text out
  // only when it is first shown, so start-up lays out none, and each showing its own.
  void textsAreLaidOutWhenFirstShown() {
    const qint64 before = TRichEdit::LayoutsBegun();
    Tutorial t;
    QCOMPARE(TRichEdit::LayoutsBegun(), before);
    const std::vector<std::pair<TRichEdit*, QString>> views{{Form36->RichEdit1, "doc\\topic\\logo.rtf"},
                                                            {Form37->RichEdit1, "doc\\topic\\logo.rtf"},
                                                            {Form38->RichEdit1, "doc\\topic\\logoS.rtf"},
                                                            {Form59->RichEdit1, "doc\\topic\\komp\\logo.rtf"}};
    for (const auto& [view, file] : views) {
      QCOMPARE(view->FileName(), file);
      QVERIFY(view->LayoutPending());
      QVERIFY(view->Text().size() > 20);  // the welcome text, read at start-up
    }
    Form1->SwitchScreen(ScreenId::Form36);
    QCOMPARE(TRichEdit::LayoutsBegun(), before + 1);
    QVERIFY(!Form36->RichEdit1->LayoutPending());
    QCOMPARE(Form36->RichEdit1->document()->toPlainText(), Form36->RichEdit1->Text());
    QVERIFY(Form37->RichEdit1->LayoutPending());
    // Shown again, the view keeps what it laid out.
    Form36->SwitchScreen(ScreenId::Form2);
    Form2->SwitchScreen(ScreenId::Form36);
    QCOMPARE(TRichEdit::LayoutsBegun(), before + 1);
  }

  // What a pupil and the program see of a screen and its menu is the same whether its menu bar
  // was built when first asked for, with the screen hidden, or when the screen was first shown.
  void menuTheSameAskedForOrShown_data() {
    QTest::addColumn<int>("screen");
    for (std::size_t i = 1; i < kFrames.size(); ++i) QTest::newRow(kFrames[i].name) << int(i);
  }
  void menuTheSameAskedForOrShown() {
    QFETCH(int, screen);
    const ScreenId id = kFrames[screen].id;
    MenuSeen asked, shown;
    {
      Tutorial t;
      TScreen* s = ScreenFor(id);
      const QSize hidden = s->size();
      const QRect client = s->Client()->geometry();
      asked = SeenOf(s);
      QCOMPARE(s->size(), hidden);
      QCOMPARE(s->Client()->geometry(), client);
    }
    {
      Tutorial t;
      Form1->SwitchScreen(id);
      QVERIFY(ScreenFor(id)->isVisible());
      shown = SeenOf(ScreenFor(id));
    }
    QCOMPARE(asked.lines, shown.lines);
    QCOMPARE(asked.bitmaps, shown.bitmaps);
    QCOMPARE(asked.drawn, shown.drawn);
    QCOMPARE(asked.bitmaps.size(), 6);
  }

  void modeMenuButtons() {
    Tutorial t(false);
    const std::vector<std::pair<TBitBtn*, QString>> expected{{Form2->BitBtn1, "СРЕДА ПРОГРАМИРОВАНИЯ DELPHI"},
                                                             {Form2->BitBtn9, "ОПИСАНИЕ ЯЗЫКА  OBJECT PASCAL"},
                                                             {Form2->BitBtn6, "ПРОГРАММИРУЕМ В СРЕДЕ  DELPHI"},
                                                             {Form2->BitBtn7, "ДОПОЛНИТЕЛЬНЫЕ СПРАВОЧНИКИ"},
                                                             {Form2->BitBtn8, "БИБЛИОТЕКА КОМПОНЕНТОВ  VCL"}};
    for (const auto& [button, caption] : expected) {
      QCOMPARE(button->text(), caption);
      QCOMPARE(button->size(), QSize(249, 73));
      QVERIFY(!button->icon().isNull());
    }
    // Keyboard order: left column, right column, the one below.
    QCOMPARE(Form2->BitBtn1->nextInFocusChain(), static_cast<QWidget*>(Form2->BitBtn6));
    QCOMPARE(Form2->BitBtn6->nextInFocusChain(), static_cast<QWidget*>(Form2->BitBtn7));
    QCOMPARE(Form2->BitBtn7->nextInFocusChain(), static_cast<QWidget*>(Form2->BitBtn9));
    QCOMPARE(Form2->BitBtn9->nextInFocusChain(), static_cast<QWidget*>(Form2->BitBtn8));
  }

  void darkenColor_data() {
    QTest::addColumn<int>("color");
    QTest::addColumn<int>("percent");
    QTest::addColumn<int>("expected");
    QTest::newRow("maroon 25") << int(clMaroon) << 25 << int(RGB(96, 0, 0));
    QTest::newRow("maroon 15") << int(clMaroon) << 15 << int(RGB(109, 0, 0));
    QTest::newRow("0 keeps") << int(RGB(12, 34, 56)) << 0 << int(RGB(12, 34, 56));
    QTest::newRow("100 black") << int(clWhite) << 100 << int(clBlack);
    QTest::newRow("half up") << int(RGB(10, 10, 10)) << 25 << int(RGB(7, 7, 7));
    QTest::newRow("system colour") << int(clScrollBar) << 50 << int(RGB(106, 104, 100));
    QTest::newRow("channels apart") << int(RGB(200, 100, 50)) << 10 << int(RGB(180, 90, 45));
  }

  void darkenColor() {
    QFETCH(int, color);
    QFETCH(int, percent);
    QFETCH(int, expected);
    QCOMPARE(DarkenColor(color, std::uint8_t(percent)), TColor(expected));
  }

 private:
  std::optional<ContentTree> tree_;
};

QTEST_MAIN(StartupTest)
#include "tst_startup.moc"
