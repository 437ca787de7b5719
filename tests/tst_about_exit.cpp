// The about box and the ways out of the program.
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
#include "frame.h"
#include "harness.h"

#include <QtTest>
#include <optional>

// Registering ScreenId as a metatype is what lets the data functions declare a ScreenId column and
// the tests read it back with QFETCH.
Q_DECLARE_METATYPE(ScreenId)

class AboutExitTest : public QObject {
  Q_OBJECT
 private slots:
  // Each test builds a fresh content tree and fails at once if it cannot. Tests that remove
  // content files do so before constructing Tutorial, so the program created afterwards sees the
  // change.
  void init() { QVERIFY(tree_.emplace().Ok()); }
  // Dropping the tree after each test means a file removed by one test is back for the next.
  void cleanup() { tree_.reset(); }

  // Checks the box as created, before any screen is shown. The OK button spans x 104 to 193 in a
  // 298-pixel client, so it sits nearly centred.
  void aboutBoxLayout() {
    Tutorial t(false);
    QCOMPARE(AboutBox->BorderStyle(), TBorderStyle::bsNone);
    QCOMPARE(AboutBox->ClientSize(), QSize(298, 213));
    QCOMPARE(AboutBox->ProductName->Caption(), QStringLiteral("Келмора DELPHI"));
    QCOMPARE(AboutBox->Version->Caption(), QStringLiteral("Версия 1.00"));
    QCOMPARE(AboutBox->Comments->Caption(), QStringLiteral("QUORVELL Training System"));
    QCOMPARE(AboutBox->OKButton->text(), QStringLiteral("OK"));
    QCOMPARE(AboutBox->OKButton->geometry(), QRect(104, 180, 89, 25));
    QVERIFY(!AboutBox->ProgramIcon->Empty());
  }

  // The box opens over the article screen without hiding it. The expected event order has the box
  // shown and placed before Form36 deactivates, and the box activated last. Form36's MediaPlayer1
  // is expected to be closed while the box holds the activation.
  void aboutShowsOverTheScreenAndTakesTheActivation() {
    Tutorial t;
    Form1->SwitchScreen(ScreenId::Form36);
    kp::ClearEventLog();
    Form36->Menu()->Find("N9")->Click();
    QVERIFY(AboutBox->Visible());
    QVERIFY(Form36->Visible());
    QCOMPARE(t.App().ActiveForm(), static_cast<TForm*>(AboutBox));
    QCOMPARE(FormEvents(),
             QStringList({"AboutBox OnShow", "AboutBox Placed", "Form36 OnDeactivate", "AboutBox OnActivate"}));
    QVERIFY(!Form36->MediaPlayer1->IsOpen());
  }

  // The start screen's bounds are captured before switching away. The box is expected to centre on
  // them even though Form2 was moved by (100, 60). Opening the box a second time after OK must
  // give exactly the same bounds, so the placement is not redone.
  void aboutIsPlacedOnceOverTheStartScreen() {
    Tutorial t;
    const QRect start = Form1->Bounds();
    Form1->SwitchScreen(ScreenId::Form2);
    Form2->move(Form2->pos() + QPoint(100, 60));  // the pupil moved the mode menu
    Form2->Menu()->Find("N10")->Click();
    const QRect box = AboutBox->Bounds();
    QCOMPARE(box.center(), start.center());
    AboutBox->OKButton->Click();
    QVERIFY(!AboutBox->Visible());
    Form2->Menu()->Find("N10")->Click();
    QCOMPARE(AboutBox->Bounds(), box);
  }

  // OK, Enter and a click on the screen behind close the box. Escape and a deactivation from
  // another program leave it open.
  void aboutCloses_data() {
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("closes");
    QTest::newRow("OK clicked") << "ok" << true;
    QTest::newRow("Enter") << "enter" << true;
    QTest::newRow("Escape") << "escape" << false;
    QTest::newRow("click on the screen") << "screen" << true;
    QTest::newRow("another program") << "elsewhere" << false;
  }

  // Each value of how matches exactly one branch. Whether the box closed decides three things: its
  // visibility, which form is active, and whether Form1's MediaPlayer2 is open again.
  void aboutCloses() {
    QFETCH(QString, how);
    QFETCH(bool, closes);
    Tutorial t;
    Form1->Menu()->Find("N9")->Click();
    QVERIFY(AboutBox->Visible());
    kp::ClearEventLog();
    if (how == "ok") QTest::mouseClick(AboutBox->OKButton, Qt::LeftButton);
    if (how == "enter") QTest::keyClick(AboutBox->OKButton, Qt::Key_Return);
    if (how == "escape") QTest::keyClick(AboutBox->OKButton, Qt::Key_Escape);
    if (how == "screen") QTest::mouseClick(Form1->Image1, Qt::LeftButton);
    if (how == "elsewhere") {
      // A WindowDeactivate sent straight to the box models another program taking the focus
      // without any window of this program being clicked.
      QEvent out(QEvent::WindowDeactivate);
      QCoreApplication::sendEvent(AboutBox, &out);
    }
    QCOMPARE(AboutBox->Visible(), !closes);
    QCOMPARE(t.App().ActiveForm(), static_cast<TForm*>(closes ? Form1 : static_cast<TForm*>(AboutBox)));
    QCOMPARE(Form1->MediaPlayer2->IsOpen(), closes);
  }

  // The click that takes the activation back is handled after the screen has reopened its players.
  void clickOnScreenBehindActivatesBeforeItActs() {
    // In the expected sequence Form2 is activated again before it hides and Form1 shows. The
    // NavPanel click's own action therefore runs only after the box has given the activation back.
    // Afterwards only Form1 remains visible.
    Tutorial t;
    Form1->SwitchScreen(ScreenId::Form2);
    Form2->Menu()->Find("N10")->Click();
    kp::ClearEventLog();
    QTest::mouseClick(Form2->NavPanel, Qt::LeftButton, {}, QPoint(10, 8));
    QCOMPARE(FormEvents(), QStringList({"AboutBox OnDeactivate", "AboutBox OnHide", "Form2 OnActivate", "Form2 OnHide",
                                        "Form1 OnShow", "Form2 OnDeactivate", "Form1 OnActivate"}));
    QCOMPARE(VisibleForms(t.App()), QStringList{"Form1"});
  }

  void showingTheShownBoxChangesNothing() {
    Tutorial t;
    Form1->Menu()->Find("N9")->Click();
    kp::ClearEventLog();
    // Making the already visible box visible again must log no form events at all.
    AboutBox->SetVisible(true);
    QVERIFY(FormEvents().isEmpty());
  }

  // The exit item is N11 on the mode menu (Form2) and N10 on every other screen listed.
  void exitQuestion_data() {
    QTest::addColumn<ScreenId>("screen");
    QTest::addColumn<QString>("item");
    QTest::newRow("Form1") << ScreenId::Form1 << "N10";
    QTest::newRow("Form2") << ScreenId::Form2 << "N11";
    QTest::newRow("Form5") << ScreenId::Form5 << "N10";
    QTest::newRow("Form35") << ScreenId::Form35 << "N10";
    QTest::newRow("Form36") << ScreenId::Form36 << "N10";
    QTest::newRow("Form37") << ScreenId::Form37 << "N10";
    QTest::newRow("Form38") << ScreenId::Form38 << "N10";
    QTest::newRow("Form59") << ScreenId::Form59 << "N10";
  }

  // The start screen needs no switch, since it is already the active screen when Tutorial starts.
  void exitQuestion() {
    QFETCH(ScreenId, screen);
    QFETCH(QString, item);
    Tutorial t;
    TScreen* s = ScreenFor(screen);
    if (s != Form1) Form1->SwitchScreen(screen);
    // No: nothing changes, the screen stays active with its players open.
    t.dialogs.answers = {mrNo};
    kp::ClearEventLog();
    s->Menu()->Find(item)->Click();
    // Exactly one confirmation is asked, with the caption and question shown. The log must hold
    // the MediaPlayer2 cue before the dialog entry, so the sound plays before the question
    // appears.
    QCOMPARE(t.dialogs.calls.size(), std::size_t(1));
    QCOMPARE(t.dialogs.calls[0].kind, DialogCall::Confirmation);
    QCOMPARE(t.dialogs.calls[0].caption, QStringLiteral("Confirm"));
    QCOMPARE(t.dialogs.calls[0].text, QStringLiteral("Вы хотите выйти из программы?"));
    QCOMPARE(PlayerEvents(), QStringList{"MediaPlayer2 Play"});
    const QStringList log = kp::EventLog();
    QVERIFY(log.indexOf("MediaPlayer2 Play") < log.indexOf(QRegularExpression("^Dialog Confirm: .*")));
    QVERIFY(FormEvents().isEmpty());
    QVERIFY(!t.App().Terminated());
    QCOMPARE(t.App().ActiveForm(), static_cast<TForm*>(s));
    QVERIFY(s->MediaPlayer2->IsOpen());
    // Yes ends the program through the start screen.
    t.dialogs.answers = {mrYes};
    // The same item with a Yes answer terminates the application.
    s->Menu()->Find(item)->Click();
    QVERIFY(t.App().Terminated());
  }

  void closingAnyScreenEndsWithoutAQuestion_data() {
    QTest::addColumn<ScreenId>("screen");
    // One row per entry of kFrames, named by the frame's name, so every screen is covered.
    for (const FrameSpec& f : kFrames) QTest::newRow(f.name) << f.id;
  }

  void closingAnyScreenEndsWithoutAQuestion() {
    QFETCH(ScreenId, screen);
    Tutorial t;
    if (screen != ScreenId::Form1) Form1->SwitchScreen(screen);
    // QWidget::close goes through the window's close event as the close box does. It must
    // terminate without any dialog call.
    ScreenFor(screen)->close();  // the close box
    QVERIFY(t.App().Terminated());
    QVERIFY(t.dialogs.calls.empty());
  }

  void closingTheHiddenStartScreenEndsEvenWithSmallWindowsOpen() {
    Tutorial t;
    Form1->SwitchScreen(ScreenId::Form36);
    // Form1 is hidden after the switch, and a small figure window is left open. Close on the
    // hidden start screen must still terminate.
    AboutBox1->SetVisible(true);
    Form1->Close();
    QVERIFY(t.App().Terminated());
  }

  void exitWithAClosedDingPlayerFails() {
    // Removing the cue before the program starts makes its player fail to open. That failure is
    // the one error checked right after construction.
    QVERIFY(tree_->Remove("sound/ding.wav"));
    Tutorial t;
    QCOMPARE(t.dialogs.Errors(),
             QStringList{"Cannot find the specified file. Make sure the path and filename are correct."});
    t.dialogs.Clear();
    t.dialogs.answers = {mrYes};
    // With the player closed, the exit item reports "No MCI device open." under the program's
    // caption. It asks no question, so the mrYes answer is never used and the program keeps
    // running. The close box still ends it.
    Form1->Menu()->Find("N10")->Click();
    QCOMPARE(t.dialogs.Errors(), QStringList{"No MCI device open."});
    QCOMPARE(t.dialogs.calls.size(), std::size_t(1));  // no question
    QVERIFY(!t.App().Terminated());
    QCOMPARE(t.dialogs.calls[0].caption, QStringLiteral("Келмора DELPHI"));
    Form1->close();
    QVERIFY(t.App().Terminated());
  }

 private:
  // The tree is held in an optional so init can emplace a new one and cleanup can destroy it
  // between tests.
  std::optional<ContentTree> tree_;
};

// QTEST_MAIN supplies main and the application object. The moc include is required because the
// Q_OBJECT class is declared in this .cpp.
QTEST_MAIN(AboutExitTest)
#include "tst_about_exit.moc"
