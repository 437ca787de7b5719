// Missing and broken content files: the error box each gives, and what still works after it.
#include "KelJazik.h"
#include "KelKomp.h"
#include "KelLogo.h"
#include "KelMenu.h"
#include "KelSprav.h"
#include "KelSreda.h"
#include "KelUtil.h"
#include "frame.h"
#include "harness.h"
#include "paths.h"

#include <QtTest>
#include <optional>

Q_DECLARE_METATYPE(ScreenId)

namespace {
constexpr const char* kNoFile = "No such file or directory";
constexpr const char* kMciMissing = "Cannot find the specified file. Make sure the path and filename are correct.";
constexpr const char* kMciBad =
    "The specified file cannot be played on the specified MCI device. The file may be corrupt, not in the correct "
    "format, or no file handler available for this format.";

QString OpenError(const ContentTree& tree, const QString& relative, const char* why) {
  return QStringLiteral("Cannot open file \"%1\". %2.").arg(QDir::cleanPath(tree.Path(relative)), QLatin1String(why));
}
}  // namespace

class FailuresTest : public QObject {
  Q_OBJECT
 private slots:
  void init() { QVERIFY(tree_.emplace().Ok()); }
  void cleanup() { tree_.reset(); }

  // A logo that cannot be read stops the start screen's creation there: later logos stay empty,
  // the footer unshaded; the program still starts.
  void startScreenLogo_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("damage");
    QTest::addColumn<int>("loaded");  // logos loaded before the failing one
    QTest::newRow("logo missing") << "xmages/logo/logo.bmp" << "remove" << 0;
    QTest::newRow("delphi empty") << "xmages/logo/delphi.bmp" << "empty" << 1;
    QTest::newRow("delphi3 garbage") << "xmages/logo/delphi3.bmp" << "garbage" << 3;
    QTest::newRow("borland truncated") << "xmages/logo/borland.bmp" << "truncate" << 4;
    QTest::newRow("borland a folder") << "xmages/logo/borland.bmp" << "folder" << 4;
    QTest::newRow("logo is a gif") << "xmages/logo/logo.bmp" << "gif" << 0;
  }

  void startScreenLogo() {
    QFETCH(QString, file);
    QFETCH(QString, damage);
    QFETCH(int, loaded);
    Damage(file, damage);
    Tutorial t;
    QString expected = damage == "remove"   ? OpenError(*tree_, file, kNoFile)
                       : damage == "folder" ? OpenError(*tree_, file, "Is a directory")
                                            : QStringLiteral("Bitmap image is not valid.");
    QCOMPARE(t.dialogs.Errors(), QStringList{expected});
    QCOMPARE(t.dialogs.calls[0].caption, QStringLiteral("Келмора DELPHI"));
    const std::vector<TImage*> order{Form1->Image1, Form1->Image2, Form1->Image6, Form1->Image4Logo,
                                     Form1->Image3Logo};
    for (int i = 0; i < int(order.size()); ++i) QCOMPARE(order[i]->Empty(), i >= loaded);
    QCOMPARE(Form1->Footer->Color(), clMaroon);
    QCOMPARE(Form2->Footer->Color(), RGB(96, 0, 0));
    QVERIFY(Form1->Visible());
    QTest::mouseClick(Form1->NavPanel, Qt::LeftButton, {}, QPoint(5, 5));
    QVERIFY(Form2->Visible());
  }

  void modeMenuPictureMissing() {
    QVERIFY(tree_->Remove("xmages/logo/delphi2.bmp"));
    Tutorial t;
    const QString error = OpenError(*tree_, "xmages/logo/delphi2.bmp", kNoFile);
    QCOMPARE(t.dialogs.Errors(), QStringList({error, error}));  // the start screen's and the menu's
    QCOMPARE(Form2->Footer->Color(), clMaroon);
    QCOMPARE(Form2->ActiveControl(), static_cast<QWidget*>(nullptr));
    QVERIFY(Form1->Image4Logo->Empty());
  }

  void picturesAreReadOnlyAtStartUp() {
    Tutorial t;
    QVERIFY(tree_->Remove("xmages/logo/logo.bmp"));
    Form1->SwitchScreen(ScreenId::Form2);
    Form2->SwitchScreen(ScreenId::Form1);
    QVERIFY(!Form1->Image1->Empty());
    QVERIFY(t.dialogs.calls.empty());
  }

  void disc_data() {
    QTest::addColumn<QString>("damage");
    QTest::addColumn<QString>("error");
    QTest::newRow("missing") << "remove" << "";
    QTest::newRow("not a gif") << "garbage" << "GIF image is not valid.";
    QTest::newRow("empty") << "empty" << "GIF image is not valid.";
  }

  // The disc is loaded before the ding player: without it the start screen cannot ask to exit.
  void disc() {
    QFETCH(QString, damage);
    QFETCH(QString, error);
    Damage("xmages/logo/disc.gif", damage);
    if (error.isEmpty()) error = OpenError(*tree_, "xmages/logo/disc.gif", kNoFile);
    Tutorial t;
    QCOMPARE(t.dialogs.Errors(), QStringList{error});
    QVERIFY(!Form1->MediaPlayer2->IsOpen());
    t.dialogs.Clear();
    Form1->Menu()->Find("N10")->Click();
    QCOMPARE(t.dialogs.Errors(), QStringList{"No MCI device open."});
    // Every activation tries again.
    t.dialogs.Clear();
    Form1->SwitchScreen(ScreenId::Form2);
    Form2->SwitchScreen(ScreenId::Form1);
    QCOMPARE(t.dialogs.Errors(), QStringList{error});
  }

  void cue_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("damage");
    QTest::addColumn<QString>("error");
    QTest::addColumn<bool>("dingOpen");
    QTest::newRow("notify missing") << "sound/notify.wav" << "remove" << kMciMissing << false;
    QTest::newRow("notify empty") << "sound/notify.wav" << "empty" << kMciBad << false;
    QTest::newRow("ding garbage") << "sound/ding.wav" << "garbage" << kMciBad << false;
    QTest::newRow("ding a folder") << "sound/ding.wav" << "folder" << kMciBad << false;
    QTest::newRow("rec truncated") << "sound/rec.wav" << "truncate" << kMciBad << true;
  }

  // On the exercise chooser and the article screens the cues open in the order notify, ding, rec,
  // and the first failure leaves the later ones closed.
  void cue() {
    QFETCH(QString, file);
    QFETCH(QString, damage);
    QFETCH(QString, error);
    QFETCH(bool, dingOpen);
    Damage(file, damage);
    Tutorial t;
    t.dialogs.Clear();
    Form1->SwitchScreen(ScreenId::Form36);
    QCOMPARE(t.dialogs.Errors(), QStringList{error});
    QVERIFY(Form36->Visible());
    QCOMPARE(Form36->MediaPlayer2->IsOpen(), dingOpen);
    QVERIFY(!Form36->MediaPlayer3->IsOpen());
    t.dialogs.Clear();
    t.dialogs.answers = {mrNo};
    Form36->Menu()->Find("N10")->Click();
    if (dingOpen) QCOMPARE(t.dialogs.calls.back().kind, DialogCall::Confirmation);
    else QCOMPARE(t.dialogs.Errors(), QStringList{"No MCI device open."});
  }

  void decoration_data() {
    QTest::addColumn<ScreenId>("screen");
    QTest::addColumn<QString>("file");
    QTest::newRow("chooser flag") << ScreenId::Form5 << "xmages/logo/flag.gif";
    QTest::newRow("reference smile") << ScreenId::Form59 << "xmages/logo/smile.gif";
    QTest::newRow("environment wink") << ScreenId::Form36 << "xmages/logo/wink.gif";
    QTest::newRow("books flag") << ScreenId::Form38 << "xmages/logo/flag.gif";
  }

  // A missing decoration is reported and the screen is shown all the same, with its timer running.
  void decoration() {
    QFETCH(ScreenId, screen);
    QFETCH(QString, file);
    QVERIFY(tree_->Remove(file));
    Tutorial t;
    Form1->SwitchScreen(screen);
    TScreen* s = ScreenFor(screen);
    QCOMPARE(t.dialogs.Errors(), QStringList{OpenError(*tree_, file, kNoFile)});
    QVERIFY(s->Visible());
    QCOMPARE(t.App().ActiveForm(), static_cast<TForm*>(s));
    QVERIFY(s->Timer1->Enabled());
    s->Timer1->Fire();
    QVERIFY(!s->Image4->isHidden());
  }

  void welcomeText_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QStringList>("screens");
    QTest::newRow("logo.rtf") << "doc/topic/logo.rtf" << QStringList{"Form36", "Form37"};
    QTest::newRow("logoS.rtf") << "doc/topic/logoS.rtf" << QStringList{"Form38"};
    QTest::newRow("komp logo.rtf") << "doc/topic/komp/logo.rtf" << QStringList{"Form59"};
  }

  // Without its welcome text a screen keeps its design-time line and sets no active control.
  void welcomeText() {
    QFETCH(QString, file);
    QFETCH(QStringList, screens);
    QVERIFY(tree_->Remove(file));
    Tutorial t(false);
    QStringList expected;
    for (int i = 0; i < screens.size(); ++i) expected << OpenError(*tree_, file, kNoFile);
    QCOMPARE(t.dialogs.Errors(), expected);
    for (const QString& name : screens) {
      TScreen* s = nullptr;
      for (const FrameSpec& f : kFrames)
        if (name == QLatin1String(f.name)) s = ScreenFor(f.id);
      QVERIFY(s);
      auto* view = s->findChild<TRichEdit*>("RichEdit1");
      QCOMPARE(view->Text(), QStringLiteral("RichEdit1"));
      QCOMPARE(s->ActiveControl(), static_cast<QWidget*>(nullptr));
      QCOMPARE(s->Footer->Color(), RGB(96, 0, 0));
    }
  }

  void welcomeTextsLoad() {
    Tutorial t(false);
    for (TRichEdit* view : {Form36->RichEdit1, Form37->RichEdit1, Form38->RichEdit1, Form59->RichEdit1}) {
      QVERIFY(view->Text() != QStringLiteral("RichEdit1"));
      QVERIFY2(view->Text().contains(QStringLiteral("Келмора")), qPrintable(view->Text()));
    }
    QCOMPARE(Form36->ActiveControl(), static_cast<QWidget*>(Form36->NavPanel));
  }

  // Broken texts never stop the program: whatever can be read is shown.
  void brokenWelcomeText_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("truncated rtf") << QByteArray("{\\rtf1\\ansi\\ansicpg1251{\\fonttbl{\\f0 Arial;}}\\f0 \\'cf\\'f0");
    QTest::newRow("unbalanced") << QByteArray("{\\rtf1 }}}}{{{{ text");
    QTest::newRow("deep") << QByteArray("{\\rtf1 ") + QByteArray(200000, '{');
    QTest::newRow("plain cp1251") << QByteArray("\xcf\xf0\xe8\xe2\xe5\xf2");
    QTest::newRow("binary") << QByteArray("\x00\x01\x02{\\rtf", 8);
  }

  void brokenWelcomeText() {
    QFETCH(QByteArray, bytes);
    QVERIFY(tree_->Write("doc/topic/logoS.rtf", bytes));
    Tutorial t(false);
    QVERIFY(t.dialogs.calls.empty());
    if (QTest::currentDataTag() == QLatin1String("plain cp1251"))
      QCOMPARE(Form38->RichEdit1->Text(), QStringLiteral("Привет"));
  }

  void pathsIgnoreLetterCase() {
    // Content trees come from Windows, where "XMAGES\Logo\DISC.GIF" and "xmages\logo\disc.gif" are one file.
    QVERIFY(QFile::rename(tree_->Path("xmages/logo"), tree_->Path("xmages/LOGO")));
    QVERIFY(QFile::rename(tree_->Path("xmages/LOGO/disc.gif"), tree_->Path("xmages/LOGO/Disc.GIF")));
    Tutorial t;
    QVERIFY(t.dialogs.calls.empty());
    QVERIFY(Form1->Image9->Animated());
  }

 private:
  void Damage(const QString& file, const QString& how) {
    if (how == "remove") QVERIFY(tree_->Remove(file));
    if (how == "empty") QVERIFY(tree_->Write(file, {}));
    if (how == "garbage") QVERIFY(tree_->Write(file, QByteArray(300, '\x5a')));
    if (how == "gif") QVERIFY(tree_->Write(file, QByteArray("GIF89a\x01\x00\x01\x00\x80\x00\x00", 13)));
    if (how == "truncate") {
      QFile f(tree_->Path(file));
      QVERIFY(f.open(QIODevice::ReadOnly));
      const QByteArray head = f.read(30);
      f.close();
      QVERIFY(tree_->Write(file, head));
    }
    if (how == "folder") {
      QVERIFY(tree_->Remove(file));
      QVERIFY(QDir().mkpath(tree_->Path(file)));
    }
  }

  std::optional<ContentTree> tree_;
};

QTEST_MAIN(FailuresTest)
#include "tst_failures.moc"
