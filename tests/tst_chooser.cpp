// The exercise chooser and the flags it leaves for the exercise screen.
#include "KelLogo.h"
#include "KelTop03.h"
#include "KelUtil.h"
#include "frame.h"
#include "harness.h"

#include <QtTest>
#include <optional>

namespace {
// Clicks at (5, 5), near the top-left corner, rather than at the centre.
void Click(QWidget* w) { QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(5, 5)); }

// Returns the indices of set flags among the first 120 of ExerciseFlags. A pick of series s,
// number n sets slot (s - 1) * 30 + n - 1; for example 4:14 gives 90 + 13 = 103.
QList<int> SetSlots() {
  QList<int> slotsSet;
  for (int i = 0; i < 120; ++i)
    if (ExerciseFlags[std::size_t(i)]) slotsSet << i;
  return slotsSet;
}
}  // namespace

class ChooserTest : public QObject {
  Q_OBJECT
 private slots:
  // ExerciseFlags keeps its values across the tests of one run, so it is cleared before each test.
  void init() {
    QVERIFY(tree_.emplace().Ok());
    ExerciseFlags.fill(false);  // as at program start
  }
  void cleanup() { tree_.reset(); }

  void layout() {
    Tutorial t;
    Form1->SwitchScreen(ScreenId::Form5);
    const QStringList headers{"1. ОСНОВЫ  РАБОТЫ", "2. ПРОСТЫЕ  ЗАДАЧИ", "3. ПРИКЛАДНЫЕ ЗАДАЧИ", "4. ИГРЫ  И  ЭФФЕКТЫ"};
    for (int s = 0; s < 4; ++s) {
      QCOMPARE(Form5->SeriesHeaders[std::size_t(s)]->Caption(), headers[s]);
      // Series columns are 184 pixels apart, starting at x 40.
      QCOMPARE(Form5->SeriesHeaders[std::size_t(s)]->geometry(), QRect(40 + 184 * s, 96, 161, 25));
    }
    const std::array<TColor, 4> colours{clOlive, clTeal, clPurple, clGreen};
    for (std::size_t i = 0; i < 60; ++i) {
      const Exercise& e = kExercises[i];
      TPanel* p = Form5->ExercisePanels[i];
      QCOMPARE(p->objectName(), QString::fromLatin1(e.panel));
      // Rows are 24 pixels apart from y 128. For example, 2:11 lands at x 224, y 368.
      QCOMPARE(p->geometry(), QRect(40 + 184 * (e.series - 1), 128 + 24 * (e.number - 1), 161, 17));
      QCOMPARE(p->FontColor(), colours[std::size_t(e.series - 1)]);
      QVERIFY(p->Caption().startsWith(QStringLiteral("%1 ").arg(e.number, 2, 10, QLatin1Char('0'))));
    }
    // The panel names do not follow the index: the 26th panel is Panel45.
    QCOMPARE(Form5->ExercisePanels[25]->objectName(), QStringLiteral("Panel45"));  // 2:11
    QCOMPARE(Form5->ExercisePanels[25]->Caption(), QStringLiteral("11 Двумерный массив чисел"));
    QCOMPARE(Form5->ExercisePanels[40]->Caption(), QStringLiteral("11 Создание  Органайзера"));  // 3:11
    QCOMPARE(Form5->ExercisePanels[5]->Caption(), QStringLiteral("06 Программа \"Хронометр\""));
  }

  void pickingAnExercise_data() {
    QTest::addColumn<int>("index");
    for (int i = 0; i < 60; ++i) {
      const Exercise& e = kExercises[std::size_t(i)];
      // Each row is named series:number with a zero-padded number, such as 2:05.
      QTest::addRow("%d:%02d", e.series, e.number) << i;
    }
  }

  // The pick sets the one flag of its exercise and switches to the exercise screen.
  void pickingAnExercise() {
    QFETCH(int, index);
    const Exercise& e = kExercises[std::size_t(index)];
    Tutorial t;
    Form1->SwitchScreen(ScreenId::Form5);
    kp::ClearEventLog();
    Click(Form5->ExercisePanels[std::size_t(index)]);
    QCOMPARE(SetSlots(), QList<int>{(e.series - 1) * 30 + e.number - 1});
    QCOMPARE(VisibleForms(t.App()), QStringList{"Form35"});
    QStringList events = FormEvents();
    // Placement entries are dropped, so only the hide, show and activation order is compared.
    events.removeIf([](const QString& s) { return s.endsWith(QLatin1String("Placed")); });
    QCOMPARE(events, QStringList({"Form5 OnHide", "Form35 OnShow", "Form5 OnDeactivate", "Form35 OnActivate"}));
    QVERIFY(PlayerEvents().filter(" Play").isEmpty());  // the pick plays no sound
  }

  void theLastPickAloneStays() {
    Tutorial t;
    Form1->SwitchScreen(ScreenId::Form5);
    // Picking 1:03 sets slot 2. Returning to the chooser keeps that flag. Picking 4:14 then clears
    // it, leaving only slot 103 set.
    Click(Form5->ExercisePanels[2]);  // 1:03
    Form35->SwitchScreen(ScreenId::Form5);
    QCOMPARE(SetSlots(), QList<int>{2});  // leaving keeps the choice
    Click(Form5->ExercisePanels[58]);     // 4:14
    QCOMPARE(SetSlots(), QList<int>{103});
  }

  void headersDoNothing() {
    Tutorial t;
    Form1->SwitchScreen(ScreenId::Form5);
    kp::ClearEventLog();
    // Clicking a series header must log no form events and set no flags.
    Click(Form5->SeriesHeaders[1]);
    QVERIFY(FormEvents().isEmpty());
    QVERIFY(SetSlots().isEmpty());
  }

 private:
  // Held in an optional so each test gets a fresh tree from init and loses it in cleanup.
  std::optional<ContentTree> tree_;
};

// QTEST_MAIN supplies main. The moc include is needed for the Q_OBJECT class in this .cpp.
QTEST_MAIN(ChooserTest)
#include "tst_chooser.moc"
