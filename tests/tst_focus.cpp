// Where the keyboard focus is when a screen is shown: the control its show steps name, at every
// showing, not only the first.
#include "KelLogo.h"
#include "KelMenu.h"
#include "KelTop03.h"
#include "KelUtil.h"
#include "frame.h"
#include "harness.h"
#include "processes.h"

#include <QtTest>
#include <optional>

namespace {
void Click(QWidget* w) { QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(5, 5)); }

void PickExercise(int series, int number) {
  if (!Form5->Visible()) Form1->SwitchScreen(ScreenId::Form5);
  Click(Form5->ExercisePanels[std::size_t((series - 1) * 15 + number - 1)]);
}
}  // namespace

class FocusTest : public QObject {
  Q_OBJECT
 private slots:
  void init() {
    QVERIFY(tree_.emplace().Ok());
    ExerciseFlags.fill(false);
    kp::SetProgramStarter([this](const QString&) { return ++started_, true; });
  }
  void cleanup() {
    kp::SetProgramStarter({});
    tree_.reset();
  }

  // The pupil presses a button, leaves the screen and comes back: the instructions have the focus
  // again, so that Space does not press that button a second time.
  void exerciseScreenFocusesItsInstructionsAtEveryShowing_data() {
    QTest::addColumn<QString>("pressed");
    QTest::addColumn<QString>("leave");
    QTest::newRow("run, footer panel") << "BitBtn3"
                                       << "Panel6";
    QTest::newRow("copy, home picture") << "BitBtn4"
                                        << "Image2";
    QTest::newRow("listing, footer panel") << "BitBtn5"
                                           << "Panel6";
  }
  void exerciseScreenFocusesItsInstructionsAtEveryShowing() {
    QFETCH(QString, pressed);
    QFETCH(QString, leave);
    Tutorial t;
    PickExercise(2, 11);
    QCOMPARE(t.dialogs.Errors(), QStringList());
    QCOMPARE(Form35->focusWidget(), static_cast<QWidget*>(Form35->RichEdit1));
    auto* button = Form35->findChild<QWidget*>(pressed);
    QVERIFY(button);
    Click(button);
    QCOMPARE(Form35->focusWidget(), button);
    Click(Form35->findChild<QWidget*>(leave));
    QVERIFY(!Form35->Visible());
    PickExercise(2, 11);
    QCOMPARE(t.App().ActiveForm(), static_cast<TForm*>(Form35));
    QCOMPARE(Form35->focusWidget(), static_cast<QWidget*>(Form35->RichEdit1));
    // Space reaches the instructions, not the button pressed before.
    const int before = started_;
    QTest::keyClick(Form35->focusWidget(), Qt::Key_Space);
    QCOMPARE(started_, before);
  }

  // A screen whose show steps name no control keeps the focus where the pupil left it.
  void modeMenuKeepsTheLastFocusedButton() {
    Tutorial t;
    Form1->SwitchScreen(ScreenId::Form2);
    Form2->BitBtn9->setFocus();
    Form2->SwitchScreen(ScreenId::Form1);
    Form1->SwitchScreen(ScreenId::Form2);
    QCOMPARE(t.App().ActiveForm(), static_cast<TForm*>(Form2));
    QCOMPARE(Form2->focusWidget(), static_cast<QWidget*>(Form2->BitBtn9));
  }

 private:
  std::optional<ContentTree> tree_;
  int started_ = 0;
};

QTEST_MAIN(FocusTest)
#include "tst_focus.moc"
