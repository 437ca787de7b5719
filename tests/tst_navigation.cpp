// The ways between the eight screens: menus, footer panels, home pictures and the mode menu's
// buttons, with the order of events of a screen switch.
#include "KelAbot.h"
#include "KelLogo.h"
#include "KelMenu.h"
#include "KelPict.h"
#include "Ishod.h"
#include "KelJazik.h"
#include "KelKomp.h"
#include "KelSprav.h"
#include "KelSreda.h"
#include "KelTop03.h"
#include "KelUtil.h"
#include "content_writers.h"
#include "frame.h"
#include "harness.h"

#include <QAction>
#include <QMenuBar>
#include <QtTest>
#include <optional>

Q_DECLARE_METATYPE(ScreenId)

namespace {
QString NameOf(ScreenId id) { return QString::fromLatin1(kFrames[int(id)].name); }

// Does what the pupil does with the named control of a screen.
void Use(TScreen* s, const QString& control) {
  if (control == QLatin1String("nav")) {
    QTest::mouseClick(s->NavPanel, Qt::LeftButton, {}, QPoint(10, 8));
  } else if (control == QLatin1String("home")) {
    QTest::mouseClick(s->HomeImage, Qt::LeftButton, {}, QPoint(10, 10));
  } else if (control.startsWith(QLatin1String("BitBtn"))) {
    auto* button = s->findChild<TBitBtn*>(control);
    QVERIFY(button);
    QTest::mouseClick(button, Qt::LeftButton);
  } else {
    TMenuItem* item = s->Menu()->Find(control);
    QVERIFY(item);
    QVERIFY(item->Enabled());
    item->Click();
  }
}
}  // namespace

class NavigationTest : public QObject {
  Q_OBJECT
 private slots:
  void init() { QVERIFY(tree_.emplace().Ok()); }
  void cleanup() { tree_.reset(); }

  void graph_data() {
    QTest::addColumn<ScreenId>("from");
    QTest::addColumn<QString>("control");
    QTest::addColumn<ScreenId>("to");
    using S = ScreenId;
    struct Way {
      S from;
      const char* control;
      S to;
    };
    const Way ways[] = {
        {S::Form1, "nav", S::Form2},      {S::Form1, "N2", S::Form5},       {S::Form1, "N25", S::Form36},
        {S::Form1, "N1", S::Form37},      {S::Form1, "N3", S::Form38},      {S::Form1, "N4", S::Form59},
        {S::Form2, "nav", S::Form1},      {S::Form2, "home", S::Form1},     {S::Form2, "BitBtn6", S::Form5},
        {S::Form2, "N2", S::Form5},       {S::Form2, "BitBtn1", S::Form36}, {S::Form2, "N25", S::Form36},
        {S::Form2, "BitBtn9", S::Form37}, {S::Form2, "N1", S::Form37},      {S::Form2, "BitBtn7", S::Form38},
        {S::Form2, "N3", S::Form38},      {S::Form2, "BitBtn8", S::Form59}, {S::Form2, "N4", S::Form59},
        {S::Form5, "home", S::Form1},     {S::Form5, "nav", S::Form2},      {S::Form5, "N25", S::Form36},
        {S::Form5, "N1", S::Form37},      {S::Form5, "N3", S::Form38},      {S::Form5, "N4", S::Form59},
        {S::Form35, "home", S::Form1},    {S::Form35, "nav", S::Form5},     {S::Form35, "N2", S::Form5},
        {S::Form35, "N25", S::Form36},    {S::Form35, "N1", S::Form37},     {S::Form35, "N3", S::Form38},
        {S::Form35, "N4", S::Form59},     {S::Form36, "home", S::Form1},    {S::Form36, "nav", S::Form2},
        {S::Form36, "N2", S::Form5},      {S::Form36, "N1", S::Form37},     {S::Form36, "N3", S::Form38},
        {S::Form36, "N4", S::Form59},     {S::Form37, "home", S::Form1},    {S::Form37, "nav", S::Form2},
        {S::Form37, "N2", S::Form5},      {S::Form37, "N25", S::Form36},    {S::Form37, "N3", S::Form38},
        {S::Form37, "N4", S::Form59},     {S::Form38, "home", S::Form1},    {S::Form38, "nav", S::Form2},
        {S::Form38, "N2", S::Form5},      {S::Form38, "N25", S::Form36},    {S::Form38, "N1", S::Form37},
        {S::Form38, "N4", S::Form59},     {S::Form59, "home", S::Form1},    {S::Form59, "nav", S::Form2},
        {S::Form59, "N2", S::Form5},      {S::Form59, "N25", S::Form36},    {S::Form59, "N1", S::Form37},
        {S::Form59, "N3", S::Form38},
    };
    for (const Way& w : ways)
      QTest::addRow("%s %s -> %s", kFrames[int(w.from)].name, w.control, kFrames[int(w.to)].name)
          << w.from << QString::fromLatin1(w.control) << w.to;
  }

  // Each way hides the screen, shows its target, and moves the activation, in that order.
  void graph() {
    QFETCH(ScreenId, from);
    QFETCH(QString, control);
    QFETCH(ScreenId, to);
    Tutorial t;
    TScreen* source = ScreenFor(from);
    TScreen* target = ScreenFor(to);
    if (source != Form1) Form1->SwitchScreen(from);
    kp::ClearEventLog();
    Use(source, control);
    QCOMPARE(VisibleForms(t.App()), QStringList{NameOf(to)});
    QCOMPARE(t.App().ActiveForm(), static_cast<TForm*>(target));
    QStringList expected{NameOf(from) + " OnHide", NameOf(to) + " OnShow", NameOf(from) + " OnDeactivate",
                         NameOf(to) + " OnActivate"};
    QStringList seen = FormEvents();
    seen.removeIf([](const QString& e) { return e.endsWith(QLatin1String("Placed")); });
    QCOMPARE(seen, expected);
    QVERIFY(!target->MediaPlayer2 || target->MediaPlayer2->IsOpen());
    QVERIFY(!source->MediaPlayer2->IsOpen());
    QVERIFY2(t.dialogs.calls.empty(), qPrintable(t.dialogs.Errors().join('\n')));
  }

  void firstShowingIsPlacedAfterTheShowHook() {
    Tutorial t;
    kp::ClearEventLog();
    Form1->SwitchScreen(ScreenId::Form5);
    QCOMPARE(FormEvents(),
             QStringList({"Form1 OnHide", "Form5 OnShow", "Form5 Placed", "Form1 OnDeactivate", "Form5 OnActivate"}));
    Form5->SwitchScreen(ScreenId::Form1);
    kp::ClearEventLog();
    Form1->SwitchScreen(ScreenId::Form5);
    QVERIFY(!FormEvents().contains("Form5 Placed"));
  }

  void startScreenHomePictureDoesNothing() {
    Tutorial t;
    kp::ClearEventLog();
    QTest::mouseClick(Form1->HomeImage, Qt::LeftButton, {}, QPoint(10, 10));
    QCOMPARE(VisibleForms(t.App()), QStringList{"Form1"});
    QVERIFY(FormEvents().isEmpty());
  }

  void screensArePlacedOnceOverTheStartScreen() {
    Tutorial t;
    const QRect start = Form1->Bounds();
    Form1->SwitchScreen(ScreenId::Form2);
    QCOMPARE(Form2->Bounds(), start);  // same outer size, centred over it
    Form2->move(Form2->pos() + QPoint(40, 30));
    const QPoint moved = Form2->pos();
    Form2->SwitchScreen(ScreenId::Form1);
    QCOMPARE(Form1->Bounds(), start);
    Form1->SwitchScreen(ScreenId::Form2);
    QCOMPARE(Form2->pos(), moved);
  }

  void screenKeepsItsStateBetweenVisits() {
    Tutorial t;
    Form1->SwitchScreen(ScreenId::Form59);
    Form59->RichEdit1->SetText("где я был");
    Form59->SwitchScreen(ScreenId::Form2);
    Form2->SwitchScreen(ScreenId::Form59);
    QCOMPARE(Form59->RichEdit1->Text(), QStringLiteral("где я был"));
  }

  void leavingAnArticleScreenClosesTheFigureViewer_data() {
    QTest::addColumn<ScreenId>("screen");
    QTest::addColumn<bool>("closes");
    QTest::newRow("Form2") << ScreenId::Form2 << false;
    QTest::newRow("Form5") << ScreenId::Form5 << false;
    QTest::newRow("Form35") << ScreenId::Form35 << true;
    QTest::newRow("Form36") << ScreenId::Form36 << true;
    QTest::newRow("Form37") << ScreenId::Form37 << true;
    QTest::newRow("Form38") << ScreenId::Form38 << true;
    QTest::newRow("Form59") << ScreenId::Form59 << true;
  }

  void leavingAnArticleScreenClosesTheFigureViewer() {
    QFETCH(ScreenId, screen);
    QFETCH(bool, closes);
    Tutorial t;
    Form1->SwitchScreen(screen);
    AboutBox1->SetVisible(true);
    if (screen == ScreenId::Form35) AboutBox3->SetVisible(true);
    ScreenFor(screen)->SwitchScreen(ScreenId::Form1);
    QCOMPARE(AboutBox1->Visible(), !closes);
    QVERIFY(!AboutBox3->Visible());
  }

  void decorationsOnEveryShowing() {
    Tutorial t;
    Form1->SwitchScreen(ScreenId::Form5);
    QVERIFY(!Form5->Image3->isHidden());
    QVERIFY(Form5->Image4->isHidden());
    QVERIFY(Form5->Image3->Animated());
    QVERIFY(Form5->Timer1->Enabled());
    QCOMPARE(Form5->Timer1->Interval(), 3000);
    QCOMPARE(Form5->Timer1->RemainingTime(), 3000);
    t.clock.Advance(2999);
    QVERIFY(!Form5->Image3->isHidden());
    t.clock.Advance(1);  // three seconds after the showing the smile takes the flag's place
    QVERIFY(Form5->Image3->isHidden());
    QVERIFY(!Form5->Image4->isHidden());
    QVERIFY(!Form5->Timer1->Enabled());
    // Returning after the timer fired starts a full three seconds with the flag again.
    Form5->SwitchScreen(ScreenId::Form2);
    t.clock.Advance(5000);
    Form2->SwitchScreen(ScreenId::Form5);
    QVERIFY(!Form5->Image3->isHidden());
    QVERIFY(Form5->Image4->isHidden());
    QCOMPARE(Form5->Timer1->RemainingTime(), 3000);
  }

  void returningEarlyKeepsTheFirstTimer_data() {
    QTest::addColumn<ScreenId>("screen");
    QTest::newRow("Form5") << ScreenId::Form5;
    QTest::newRow("Form37") << ScreenId::Form37;
    QTest::newRow("Form59") << ScreenId::Form59;
  }

  // Each showing loads the decorations anew. A file unchanged since is neither read nor decoded
  // again: every image plays what it has kept, from its first frame. A changed file is read.
  void unchangedDecorationsAreReadOnce() {
    Tutorial t;
    Form1->SwitchScreen(ScreenId::Form36);
    Form36->SwitchScreen(ScreenId::Form37);
    Form37->SwitchScreen(ScreenId::Form36);
    const std::vector<TImage*> images{Form36->Image3, Form36->Image4, Form36->Marker, Form37->Image3, Form37->Image4};
    const qint64 read = TGIFImage::FilesRead();
    std::vector<qint64> decoded;
    for (TImage* image : images) {
      QVERIFY(image->Animated());
      decoded.push_back(image->FramesDecoded());
    }
    for (int showing = 0; showing < 3; ++showing) {
      Form36->SwitchScreen(ScreenId::Form37);
      Form37->SwitchScreen(ScreenId::Form36);
    }
    QCOMPARE(TGIFImage::FilesRead(), read);
    for (std::size_t i = 0; i < images.size(); ++i) {
      QVERIFY(images[i]->Animated());
      QCOMPARE(images[i]->FramesDecoded(), decoded[i]);
    }
    QVERIFY(!Form36->Image3->isHidden());
    QVERIFY(Form36->Image4->isHidden());

    const auto disc = kc::MakeAnimatedGif(u"xmages\\logo\\disc.gif");  // 21 x 21
    QVERIFY(disc && tree_->Write("xmages/logo/flag.gif", *disc));
    Form36->SwitchScreen(ScreenId::Form37);
    QCOMPARE(TGIFImage::FilesRead(), read + 1);
    QCOMPARE(Form37->Image3->CurrentImage().size(), QSize(21, 21));
  }

  void returningEarlyKeepsTheFirstTimer() {
    QFETCH(ScreenId, screen);
    Tutorial t;
    TScreen* s = ScreenFor(screen);
    Form1->SwitchScreen(screen);
    t.clock.Advance(300);
    s->SwitchScreen(ScreenId::Form2);
    QVERIFY(s->Timer1->Enabled());  // runs on while hidden
    t.clock.Advance(200);
    Form2->SwitchScreen(screen);
    QVERIFY(!s->Image3->isHidden());  // the flag again, but the first timer's time stays
    QCOMPARE(s->Timer1->RemainingTime(), 2500);
    t.clock.Advance(2499);
    QVERIFY(!s->Image3->isHidden());
    t.clock.Advance(1);
    QVERIFY(s->Image3->isHidden());
    QVERIFY(!s->Image4->isHidden());
    QVERIFY(!s->Timer1->Enabled());
  }

  void environmentScreenStopsItsTimerWhenHidden_data() {
    QTest::addColumn<ScreenId>("screen");
    QTest::newRow("Form36") << ScreenId::Form36;
    QTest::newRow("Form38") << ScreenId::Form38;
  }

  void environmentScreenStopsItsTimerWhenHidden() {
    QFETCH(ScreenId, screen);
    Tutorial t;
    TScreen* s = ScreenFor(screen);
    Form1->SwitchScreen(screen);
    QVERIFY(s->Marker && s->Marker->isHidden());  // no article chosen yet
    t.clock.Advance(200);
    s->SwitchScreen(ScreenId::Form2);
    QVERIFY(!s->Timer1->Enabled());
    QVERIFY(s->Image3->isHidden() && s->Image4->isHidden() && s->Marker->isHidden());
    t.clock.Advance(1000);
    Form2->SwitchScreen(screen);
    QCOMPARE(s->Timer1->RemainingTime(), 3000);  // a full three seconds at every showing
    QVERIFY(!s->Image3->isHidden());
    t.clock.Advance(2999);
    QVERIFY(!s->Image3->isHidden());
    t.clock.Advance(1);
    QVERIFY(s->Image3->isHidden());
    QVERIFY(!s->Image4->isHidden());
  }

  void playersFollowActivation() {
    Tutorial t;
    QCOMPARE(PlayerEvents(), QStringList({"MediaPlayer2 Open sound/ding.wav"}));
    kp::ClearEventLog();
    Form1->SwitchScreen(ScreenId::Form36);
    QCOMPARE(PlayerEvents(), QStringList({"MediaPlayer2 Close", "MediaPlayer1 Open sound/notify.wav",
                                          "MediaPlayer2 Open sound/ding.wav", "MediaPlayer3 Open sound/rec.wav"}));
    kp::ClearEventLog();
    Form36->SwitchScreen(ScreenId::Form59);
    QCOMPARE(PlayerEvents(), QStringList({"MediaPlayer1 Close", "MediaPlayer2 Close", "MediaPlayer3 Close",
                                          "MediaPlayer1 Open sound/notify.wav", "MediaPlayer2 Open sound/ding.wav"}));
  }

  // The menu from the keyboard: Alt and the arrow keys walk the bar, each item they rest on
  // highlighted, and pass over the screen's own disabled item, which never lights up, neither
  // then nor under the mouse. Where Alt rests on it, as the first item, Enter does nothing.
  void menuFromTheKeyboard_data() {
    QTest::addColumn<ScreenId>("screen");
    QTest::addColumn<QString>("disabled");
    QTest::addColumn<QString>("from");    // the item on the other side of the disabled one
    QTest::addColumn<int>("key");         // the arrow that crosses it
    QTest::addColumn<QString>("beyond");  // where the arrow lands
    QTest::addColumn<ScreenId>("leadsTo");
    QTest::addColumn<bool>("altRestsOnIt");
    using S = ScreenId;
    QTest::newRow("Form5") << S::Form5 << "N2"
                           << "N1" << int(Qt::Key_Right) << "N3" << S::Form38 << false;
    QTest::newRow("Form36") << S::Form36 << "N25"
                            << "N27" << int(Qt::Key_Right) << "N1" << S::Form37 << true;
    QTest::newRow("Form37") << S::Form37 << "N1"
                            << "N25" << int(Qt::Key_Right) << "N2" << S::Form5 << false;
    QTest::newRow("Form38") << S::Form38 << "N3"
                            << "N4" << int(Qt::Key_Left) << "N2" << S::Form5 << false;
    QTest::newRow("Form59") << S::Form59 << "N4"
                            << "N27" << int(Qt::Key_Left) << "N3" << S::Form38 << false;
  }
  void menuFromTheKeyboard() {
    QFETCH(ScreenId, screen);
    QFETCH(QString, disabled);
    QFETCH(QString, from);
    QFETCH(int, key);
    QFETCH(QString, beyond);
    QFETCH(ScreenId, leadsTo);
    QFETCH(bool, altRestsOnIt);
    Tutorial t;
    TScreen* s = ScreenFor(screen);
    Form1->SwitchScreen(screen);
    QCoreApplication::processEvents();
    QMenuBar* bar = s->Menu()->Bar();
    QAction* off = s->Menu()->Find(disabled)->Action();
    QVERIFY(!off->isEnabled());
    const QImage before = bar->grab().toImage();
    const auto looks = [&](QAction* a) { return bar->grab().toImage().copy(bar->actionGeometry(a)); };
    const auto looked = [&](QAction* a) { return before.copy(bar->actionGeometry(a)); };
    QWidget* focus = QApplication::focusWidget();
    QVERIFY(focus && focus->window() == s);

    QTest::keyClick(focus, Qt::Key_Alt, Qt::AltModifier);
    QCoreApplication::processEvents();
    QCOMPARE(bar->activeAction() == off, altRestsOnIt);
    if (altRestsOnIt) {
      QCOMPARE(looks(off), looked(off));
      kp::ClearEventLog();
      QTest::keyClick(bar, Qt::Key_Return);
      QCoreApplication::processEvents();
      QCOMPARE(VisibleForms(t.App()), QStringList{NameOf(screen)});
      QCOMPARE(FormEvents(), QStringList());
      QCOMPARE(looks(off), looked(off));
      if (bar->activeAction() != off) QTest::keyClick(QApplication::focusWidget(), Qt::Key_Alt, Qt::AltModifier);
      QTest::keyClick(bar, Qt::Key_Right);
    }
    QStringList walked;
    for (const Qt::Key arrow : {Qt::Key_Right, Qt::Key_Left}) {
      for (int step = 0; step < 7; ++step) {
        QAction* active = bar->activeAction();
        QVERIFY2(active, "Alt puts the bar into keyboard mode");
        walked << active->objectName();
        QVERIFY2(active != off, qPrintable(walked.join(' ')));
        QVERIFY2(looks(active) != looked(active), qPrintable(active->objectName() + " is not highlighted"));
        QCOMPARE(looks(off), looked(off));
        QTest::keyClick(bar, arrow);
        QCoreApplication::processEvents();
      }
    }
    for (const char* item : {"N25", "N1", "N2", "N3", "N4", "N27"})
      QCOMPARE(walked.contains(QLatin1String(item)), disabled != QLatin1String(item));

    // The mouse over it in keyboard mode neither lights it up nor moves the highlight onto it.
    QAction* resting = bar->activeAction();
    QTest::mouseMove(bar, bar->actionGeometry(off).center());
    QCoreApplication::processEvents();
    QCOMPARE(bar->activeAction(), resting);
    QCOMPARE(looks(off), looked(off));

    for (int step = 0; step < 7 && bar->activeAction()->objectName() != from; ++step)
      QTest::keyClick(bar, Qt::Key_Right);
    QCOMPARE(bar->activeAction()->objectName(), from);
    QTest::keyClick(bar, Qt::Key(key));
    QCOMPARE(bar->activeAction()->objectName(), beyond);
    QVERIFY(t.dialogs.calls.empty());
    QTest::keyClick(bar, Qt::Key_Return);
    QCoreApplication::processEvents();
    QCOMPARE(VisibleForms(t.App()), QStringList{NameOf(leadsTo)});
  }

  void discIsLoadedAnewOnEveryActivation() {
    Tutorial t;
    QVERIFY(Form1->DiscGif);
    Form1->SwitchScreen(ScreenId::Form2);
    QVERIFY(!Form1->DiscGif);            // released on deactivation
    QVERIFY(Form1->Image9->Animated());  // the header keeps its own copy
    Form2->SwitchScreen(ScreenId::Form1);
    QVERIFY(Form1->DiscGif);
  }

 private:
  std::optional<ContentTree> tree_;
};

QTEST_MAIN(NavigationTest)
#include "tst_navigation.moc"
