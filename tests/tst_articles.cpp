// The three article screens: choosing an article, its figures, the marker, the diagrams.
#include "KelJazik.h"
#include "KelLogo.h"
#include "KelMenu.h"
#include "KelPict.h"
#include "KelSprav.h"
#include "KelSreda.h"
#include "frame.h"
#include "harness.h"

#include <QtTest>
#include <optional>

// Needed so the data functions can use a ScreenId column read back with QFETCH.
Q_DECLARE_METATYPE(ScreenId)

namespace {
// ScreenFor returns a TScreen. The static_cast assumes the id names one of the three article
// screens, which is all that callers here pass.
TArticleScreen* ArticleScreen(ScreenId id) { return static_cast<TArticleScreen*>(ScreenFor(id)); }

// Clicks at (5, 5), near the widget's top-left corner, instead of QTest's default of the centre.
void Click(QWidget* w) { QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(5, 5)); }

// Lists the figure buttons in FigurePanels order. isHidden reports the widget's own hide state, so
// the result does not depend on whether the screen itself is on show.
QStringList VisibleButtons(const TArticleScreen* s) {
  QStringList names;
  for (TPanel* p : s->FigurePanels)
    if (!p->isHidden()) names << p->objectName();
  return names;
}

// Bit i of bits selects FigurePanels[i]; for example bits 0b101 gives the names of panels 0 and 2.
// The order matches VisibleButtons, so the two lists compare equal exactly when the selected
// panels, and only they, are shown.
QStringList ButtonNames(const TArticleScreen* s, unsigned bits) {
  QStringList names;
  for (std::size_t i = 0; i < s->FigurePanels.size(); ++i)
    if (bits & (1u << i)) names << s->FigurePanels[i]->objectName();
  return names;
}

// QStringList::count with a value counts exact matches, so only entries equal to "MediaPlayer1
// Play" are counted.
int PlayCount() { return int(PlayerEvents().count(QStringLiteral("MediaPlayer1 Play"))); }
}  // namespace

class ArticlesTest : public QObject {
  Q_OBJECT
 private slots:
  void init() { QVERIFY(tree_.emplace().Ok()); }
  void cleanup() { tree_.reset(); }

  // Form37 differs from the other two screens: it has no icon, its first row starts at 56 rather
  // than 64, and it has twelve articles rather than ten. Its captions keep their leading and
  // trailing blanks as written.
  void freshScreen_data() {
    QTest::addColumn<ScreenId>("screen");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("heading");
    QTest::addColumn<QPoint>("headingAt");
    QTest::addColumn<bool>("icon");
    QTest::addColumn<int>("firstTop");
    QTest::addColumn<QStringList>("captions");
    QTest::newRow("Form36") << ScreenId::Form36 << "НАЗВАНИЕ СТАТЬИ"
                            << "ВЫБОР СТАТЬИ" << QPoint(72, 24) << true << 64
                            << QStringList{"Визуальное программирование", "Элементы интерфейса DELPHI",
                                           "Палитра компонентов",         "Проектировщик формы",
                                           "Инспектор объектов",          "Окно Редактора кода",
                                           "Программный модуль (Unit)",   "Управление проектом в DELPHI",
                                           "Ошибки и их устранение",      "Справочная система DELPHI"};
    QTest::newRow("Form37") << ScreenId::Form37 << "НАЗВАНИЕ СТАТЬИ"
                            << "ВЫБОР СТАТЬИ" << QPoint(72, 24) << false << 56
                            << QStringList{"Основные понятия языка",
                                           " Константы и переменные",
                                           "Простые типы данных",
                                           "Структурированные типы данных",
                                           "Выражения и операции",
                                           "Простые операторы",
                                           "Структурированные операторы",
                                           "Процедуры и Функции",
                                           "Идеология ООП",
                                           "Классы и Объекты",
                                           "Поля, Свойства, Методы ",
                                           "Библиотека компонентов VCL"};
    QTest::newRow("Form38") << ScreenId::Form38 << "НАЗВАНИЕ СПРАВОЧНИКА"
                            << "ПОЛЕЗНЫЕ СПРАВОЧНИКИ" << QPoint(40, 24) << true << 64
                            << QStringList{"Главное меню среды Delphi",     "Структура палитры компонентов",
                                           "Свойства, события, методы VCL", "Сервисы среды Delphi",
                                           "Тонкие настройки среды Delphi", "Директивы компилятора и ошибки",
                                           "Процедуры и функции Pascal",    "Цветовые схемы Delphi",
                                           "Кодировка символов в Windows",  "Словарь программиста"};
  }

  // The screen is checked as first shown, with no article chosen.
  void freshScreen() {
    QFETCH(ScreenId, screen);
    QFETCH(QString, title);
    QFETCH(QString, heading);
    QFETCH(QPoint, headingAt);
    QFETCH(bool, icon);
    QFETCH(int, firstTop);
    QFETCH(QStringList, captions);
    Tutorial t;
    Form1->SwitchScreen(screen);
    TArticleScreen* s = ArticleScreen(screen);
    QCOMPARE(s->Panel9->Caption(), title);
    QCOMPARE(s->Panel9->geometry(), QRect(296, 104, 465, 25));
    QCOMPARE(s->Label5->Caption(), heading);
    QCOMPARE(s->Label5->pos(), headingAt);
    QCOMPARE(!s->Image1->isHidden(), icon);
    QVERIFY(VisibleButtons(s).isEmpty());
    // A screen without a marker passes, since Marker may be null.
    QVERIFY(!s->Marker || s->Marker->isHidden());
    QCOMPARE(int(s->ArticlePanels.size()), captions.size());
    for (int row = 0; row < captions.size(); ++row) {
      TPanel* p = s->ArticlePanels[std::size_t(row)];
      QCOMPARE(p->Caption(), captions[row]);
      // Rows are 24 pixels apart from firstTop. For example, Form36 row 2 lies at y 64 + 48 = 112,
      // and Form37 row 11 at y 56 + 264 = 320.
      QCOMPARE(p->geometry(), QRect(24, firstTop + 24 * row, 185, 25));
      QCOMPARE(p->Color(), clMaroon);
    }
    QVERIFY(std::none_of(s->ArticleFlags.begin(), s->ArticleFlags.end(), [](bool f) { return f; }));
    // The text area sits at y 144 on Form37 and at y 152 on the other two screens.
    QCOMPARE(s->RichEdit1->y(), screen == ScreenId::Form37 ? 144 : 152);
    QVERIFY(s->RichEdit1->Text().contains(QStringLiteral("Келмора")));  // the welcome text
  }

  void choosingEveryArticle_data() {
    QTest::addColumn<ScreenId>("screen");
    QTest::addColumn<int>("row");
    // One row per article of each screen's spec. The row name indexes kFrames by int(id), so each
    // ScreenId value must equal its frame's position in kFrames.
    for (ScreenId id : {ScreenId::Form36, ScreenId::Form37, ScreenId::Form38}) {
      const ArticleScreenSpec& spec = id == ScreenId::Form36   ? kEnvironmentScreen
                                      : id == ScreenId::Form37 ? kLanguageScreen
                                                               : kReferenceScreen;
      for (std::size_t row = 0; row < spec.articles.size(); ++row)
        QTest::addRow("%s %s", kFrames[int(id)].name, spec.articles[row].panel) << id << int(row);
    }
  }

  // The ten steps of a choice, each checked where the pupil sees it.
  void choosingEveryArticle() {
    QFETCH(ScreenId, screen);
    QFETCH(int, row);
    Tutorial t;
    Form1->SwitchScreen(screen);
    TArticleScreen* s = ArticleScreen(screen);
    const ArticleSpec& a = s->Layout().articles[std::size_t(row)];
    // The figure window is left open so the test can check that the choice closes it.
    AboutBox1->SetVisible(true);  // a figure left open
    QTest::mouseClick(s->ArticlePanels[std::size_t(row)], Qt::LeftButton, {}, QPoint(5, 5));
    // On failure, the reported errors are printed as the message.
    QVERIFY2(t.dialogs.calls.empty(), qPrintable(t.dialogs.Errors().join('\n')));
    QVERIFY(!AboutBox1->Visible());
    QCOMPARE(PlayCount(), 1);
    // The flag is indexed by the article's number minus one, while the grey panel follows the row.
    // A spec whose numbers are not in row order would separate the two.
    for (std::size_t i = 0; i < s->ArticleFlags.size(); ++i) QCOMPARE(bool(s->ArticleFlags[i]), int(i) == a.number - 1);
    for (std::size_t i = 0; i < s->ArticlePanels.size(); ++i)
      QCOMPARE(s->ArticlePanels[i]->Color(), int(i) == row ? clGray : clMaroon);
    QCOMPARE(s->Panel9->Caption(), QString::fromUtf8(a.title));
    QCOMPARE(!s->Image1->isHidden(), a.icon);
    QCOMPARE(VisibleButtons(s), ButtonNames(s, a.buttons));
    if (s->Marker) QCOMPARE(!s->Marker->isHidden(), a.marker);
    QVERIFY(s->RichEdit1->Text().contains(QString::fromUtf8(a.title).trimmed()));
    QCOMPARE(s->ActiveControl(), static_cast<QWidget*>(s->RichEdit1));
    // The icon shows exactly for the articles without figures; the marker exactly for those with.
    if (screen != ScreenId::Form37) QCOMPARE(a.icon, a.buttons == 0);
  }

  void everyFigure_data() {
    QTest::addColumn<ScreenId>("screen");
    QTest::addColumn<int>("figure");
    // Only Form36 and Form38 have figures. Each row is named by its figure's file.
    for (ScreenId id : {ScreenId::Form36, ScreenId::Form38}) {
      const ArticleScreenSpec& spec = id == ScreenId::Form36 ? kEnvironmentScreen : kReferenceScreen;
      for (std::size_t f = 0; f < spec.figures.size(); ++f)
        QTest::addRow("%s %s", kFrames[int(id)].name, spec.figures[f].file) << id << int(f);
    }
  }

  void everyFigure() {
    QFETCH(ScreenId, screen);
    QFETCH(int, figure);
    Tutorial t;
    Form1->SwitchScreen(screen);
    TArticleScreen* s = ArticleScreen(screen);
    const FigureSpec& f = s->Layout().figures[std::size_t(figure)];
    // The loop has no bound of its own, so it depends on every figure naming an article number
    // that exists in the spec.
    std::size_t row = 0;
    while (s->Layout().articles[row].number != f.article) ++row;
    // The article must be chosen first, because only then is the figure's button shown.
    Click(s->ArticlePanels[row]);
    TPanel* button = s->FigureButton(f.button);
    QVERIFY(button && !button->isHidden());
    // Clearing the log makes PlayCount cover only the figure click.
    kp::ClearEventLog();
    Click(button);
    QVERIFY2(t.dialogs.calls.empty(), qPrintable(t.dialogs.Errors().join('\n')));
    QVERIFY(AboutBox1->Visible());
    QCOMPARE(AboutBox1->Caption(), QString::fromUtf8(f.title));
    // The window's outer size comes from f.W and f.H; the image area comes from f.w and f.h.
    QCOMPARE(AboutBox1->OuterSize(), QSize(f.W, f.H));
    QCOMPARE(AboutBox1->Image1->size(), QSize(f.w, f.h));
    QCOMPARE(PlayCount(), 0);  // a figure button plays no cue
    QCOMPARE(s->ActiveControl(), static_cast<QWidget*>(s->RichEdit1));
  }

  void figureButtonsSwapSets() {
    Tutorial t;
    Form1->SwitchScreen(ScreenId::Form38);
    // Choosing a different article replaces the whole set of buttons, not just adding to it.
    Click(Form38->ArticlePanels[0]);  // "Главное меню среды Delphi"
    QCOMPARE(VisibleButtons(Form38), QStringList({"Panel18", "Panel19"}));
    Click(Form38->ArticlePanels[3]);  // "Сервисы среды Delphi"
    QCOMPARE(VisibleButtons(Form38), QStringList({"Panel22", "Panel23", "Panel24", "Panel25"}));
    QVERIFY(!Form38->Marker->isHidden());
    QVERIFY(Form38->Image1->isHidden());
    Click(Form38->FigureButton(kPanel24));
    QCOMPARE(AboutBox1->Caption(), QStringLiteral("РИСУНОК 3.Окно регистрации формы в Репозитории"));
    QCOMPARE(AboutBox1->OuterSize(), QSize(508, 343));
    // Going back to the first article also closes the figure that was open.
    Click(Form38->ArticlePanels[0]);
    QVERIFY(!AboutBox1->Visible());
    QCOMPARE(VisibleButtons(Form38), QStringList({"Panel18", "Panel19"}));
    // A two-button article to a one-button one: the single button stands between their places.
    Form38->SwitchScreen(ScreenId::Form36);
    // Article 1 shows two buttons and article 3 shows one. Panel2 is expected at (112, 432),
    // measured from the client area's top-left.
    Click(Form36->ArticlePanels[1]);
    Click(Form36->ArticlePanels[3]);
    QCOMPARE(VisibleButtons(Form36), QStringList{"Panel2"});
    QCOMPARE(Form36->FigureButton(kPanel2)->mapTo(Form36->Client(), QPoint(0, 0)), QPoint(112, 432));
  }

  void markerFollowsTheChoiceOnEveryShow_data() {
    QTest::addColumn<ScreenId>("screen");
    QTest::addColumn<int>("row");
    QTest::addColumn<bool>("marker");
    // Row indexes the screen's article panels. The flag says whether that article shows the
    // marker.
    QTest::newRow("Инспектор объектов") << ScreenId::Form36 << 4 << true;
    QTest::newRow("Визуальное программирование") << ScreenId::Form36 << 0 << false;
    QTest::newRow("Цветовые схемы Delphi") << ScreenId::Form38 << 7 << true;
    QTest::newRow("Процедуры и функции Pascal") << ScreenId::Form38 << 6 << false;
  }

  // The choice must survive leaving and coming back. Form2 hides the marker when the screen is
  // left. On return, the marker reappears, animated, only for an article that has it, while the
  // grey panel and the loaded text stay as they were.
  void markerFollowsTheChoiceOnEveryShow() {
    QFETCH(ScreenId, screen);
    QFETCH(int, row);
    QFETCH(bool, marker);
    Tutorial t;
    Form1->SwitchScreen(screen);
    TArticleScreen* s = ArticleScreen(screen);
    Click(s->ArticlePanels[std::size_t(row)]);
    const QString text = s->RichEdit1->Text();
    s->SwitchScreen(ScreenId::Form2);
    QVERIFY(s->Marker->isHidden());
    Form2->SwitchScreen(screen);
    QCOMPARE(!s->Marker->isHidden(), marker);
    QVERIFY(s->Marker->Animated() || !marker);
    QCOMPARE(s->ArticlePanels[std::size_t(row)]->Color(), clGray);
    QCOMPARE(s->RichEdit1->Text(), text);
  }

  // The article file is rewritten after the first choice. Choosing the same article again must
  // play the cue a second time and read the file anew, so the text becomes the one compared.
  void choosingTheSameArticleAgainReadsItAgain() {
    Tutorial t;
    Form1->SwitchScreen(ScreenId::Form37);
    Click(Form37->ArticlePanels[0]);
    QVERIFY(tree_->Write("doc/topic/jazik/jaz01.rtf",
                         "{\\rtf1\\ansi\\ansicpg1251 \\'cd\\'ee\\'e2\\'fb\\'e9 \\'f2\\'e5\\'ea\\'f1\\'f2}"));
    Click(Form37->ArticlePanels[0]);
    QCOMPARE(PlayCount(), 2);
    QCOMPARE(Form37->RichEdit1->Text(), QStringLiteral("Новый текст"));
  }

  // Across all four rows the outer size exceeds the image area by 37 by 64. For example, 639 - 602
  // = 37 and 366 - 302 = 64. Each title begins with three blanks.
  void diagrams_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QSize>("outer");
    QTest::addColumn<QSize>("area");
    QTest::newRow("Panel22") << "Panel22"
                             << "КЛАССЫ PASCAL"
                             << "   Иерархия классов Object Pascal (фрагмент)" << QSize(639, 366) << QSize(602, 302);
    QTest::newRow("Panel23") << "Panel23"
                             << "КЛАССЫ VCL"
                             << "   Иерархия базовых классов VCL" << QSize(365, 392) << QSize(328, 328);
    QTest::newRow("Panel24") << "Panel24"
                             << "ТИПЫ ДАННЫХ"
                             << "   Структура типов данных языка Object Pascal" << QSize(591, 466) << QSize(554, 402);
    QTest::newRow("Panel25") << "Panel25"
                             << "ОПЕРАТОРЫ"
                             << "   Виды операторов языка Object Pascal" << QSize(731, 363) << QSize(694, 301);
  }

  // The diagrams show whatever article is chosen, and change nothing of the choice.
  void diagrams() {
    // Finds the diagram button among DiagramPanels by its object name. panel stays null if the
    // name is absent, which fails the check that follows.
    QFETCH(QString, button);
    QFETCH(QString, caption);
    QFETCH(QString, title);
    QFETCH(QSize, outer);
    QFETCH(QSize, area);
    Tutorial t;
    Form1->SwitchScreen(ScreenId::Form37);
    TPanel* panel = nullptr;
    for (TPanel* p : Form37->DiagramPanels)
      if (p->objectName() == button) panel = p;
    QVERIFY(panel && !panel->isHidden());
    QCOMPARE(panel->Caption(), caption);
    // Opening a diagram with no article chosen sets the window's caption and both sizes.
    Click(panel);  // before any article is chosen
    QCOMPARE(AboutBox1->Caption(), title);
    QCOMPARE(AboutBox1->OuterSize(), outer);
    QCOMPARE(AboutBox1->Image1->size(), area);
    // Choosing an article closes the diagram window.
    Click(Form37->ArticlePanels[2]);
    QVERIFY(!AboutBox1->Visible());
    const QString text = Form37->RichEdit1->Text();
    // From here the log covers only the second diagram click. That click must play no cue and
    // raise no dialog, and it must leave the grey panel and the text as they were.
    kp::ClearEventLog();
    Click(panel);
    QVERIFY(AboutBox1->Visible());
    QCOMPARE(PlayCount(), 0);
    QCOMPARE(Form37->ArticlePanels[2]->Color(), clGray);
    QCOMPARE(Form37->RichEdit1->Text(), text);
    QVERIFY(t.dialogs.calls.empty());
  }

  // Without the notify cue a choice stops at the cue: the marker is set, the viewer closed, and
  // nothing after them changes.
  void closedNotifyPlayerStopsTheChoice() {
    // The notify cue is removed before start-up, so its player fails to open from the beginning.
    QVERIFY(tree_->Remove("sound/notify.wav"));
    Tutorial t;
    Form1->SwitchScreen(ScreenId::Form36);
    // Errors from start-up and the switch are dropped, so only those caused by the click are
    // counted.
    t.dialogs.Clear();
    AboutBox1->SetVisible(true);
    Click(Form36->ArticlePanels[1]);
    // The click first activates the screen again, whose cue fails to open once more.
    QCOMPARE(t.dialogs.Errors(),
             QStringList({"Cannot find the specified file. Make sure the path and filename are correct.",
                          "No MCI device open."}));
    // The viewer is closed and the marker shown. The row stays unchosen (-1), and the panel
    // colour, the title and the buttons all keep their fresh values.
    QVERIFY(!AboutBox1->Visible());
    QVERIFY(!Form36->Marker->isHidden());
    QCOMPARE(Form36->ChosenRow(), -1);
    QCOMPARE(Form36->ArticlePanels[1]->Color(), clMaroon);
    QCOMPARE(Form36->Panel9->Caption(), QStringLiteral("НАЗВАНИЕ СТАТЬИ"));
    QVERIFY(VisibleButtons(Form36).isEmpty());
  }

  // A missing article: the choice is made, the old text stays, the focus does not move.
  void missingArticleFile() {
    // The article file of Form38's row 3 is removed before start-up.
    QVERIFY(tree_->Remove("doc/topic/sprav/spr04.rtf"));
    Tutorial t;
    Form1->SwitchScreen(ScreenId::Form38);
    // An earlier choice gives the text area content that must survive the failed read. The focus
    // is moved to NavPanel to show that the failed read leaves it there.
    Click(Form38->ArticlePanels[0]);
    const QString text = Form38->RichEdit1->Text();
    Form38->SetActiveControl(Form38->NavPanel);
    Click(Form38->ArticlePanels[3]);
    // Exactly one error is raised. It starts with the file-open message and names the missing
    // file.
    QCOMPARE(t.dialogs.Errors().size(), 1);
    QVERIFY(t.dialogs.Errors()[0].startsWith("Cannot open file \""));
    QVERIFY(t.dialogs.Errors()[0].contains("spr04.rtf"));
    // Row 3 counts as chosen, and its title and four buttons are shown, even though its text could
    // not be read.
    QCOMPARE(Form38->ChosenRow(), 3);
    QCOMPARE(Form38->Panel9->Caption(), QStringLiteral("ОСНОВНЫЕ РЕЖИМЫ РАБОТЫ СИСТЕМЫ ПРОГРАММИРОВАНИЯ DELPHI "));
    QCOMPARE(VisibleButtons(Form38), QStringList({"Panel22", "Panel23", "Panel24", "Panel25"}));
    QCOMPARE(Form38->RichEdit1->Text(), text);
    QCOMPARE(Form38->ActiveControl(), static_cast<QWidget*>(Form38->NavPanel));
    // The figure buttons already serve the new choice.
    Click(Form38->FigureButton(kPanel22));
    QCOMPARE(AboutBox1->Caption(), QStringLiteral("РИСУНОК 1.Диалоговое окно Editor Properties"));
  }

  void missingWinkLeavesTheMarkerHidden() {
    // Removing the marker's animation file before start-up.
    QVERIFY(tree_->Remove("xmages/logo/wink.gif"));
    Tutorial t;
    Form1->SwitchScreen(ScreenId::Form36);
    Click(Form36->ArticlePanels[1]);
    QVERIFY(!Form36->Marker->isHidden());  // the choice sets it
    Form36->SwitchScreen(ScreenId::Form2);
    Form2->SwitchScreen(ScreenId::Form36);
    QVERIFY(Form36->Marker->isHidden());  // the show stops before it
  }

 private:
  // Held in an optional so each test gets a fresh tree from init and loses it in cleanup.
  std::optional<ContentTree> tree_;
};

// QTEST_MAIN supplies main and the application object. The moc include is needed for the Q_OBJECT
// class in this .cpp.
QTEST_MAIN(ArticlesTest)
#include "tst_articles.moc"
