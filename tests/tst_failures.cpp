// Missing and broken content files: the error box each gives, and what still works after it.
#include "KelJazik.h"
#include "KelKomp.h"
#include "KelLogo.h"
#include "KelMenu.h"
#include "KelSprav.h"
#include "KelSreda.h"
#include "Ishod.h"
#include "KelPict.h"
#include "KelTop03.h"
#include "KelUtil.h"
#include "files.h"
#include "frame.h"
#include "harness.h"
#include "paths.h"

#include <QtTest>
#include <optional>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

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

constexpr qint64 kMiB = 1024 * 1024;

// What stands in a content file's place.
enum class Standin { NamedPipe, Socket, EndlessDevice, Oversize };

// Where the tutorial reads a content file, and how to make it read it again.
enum class Reader { Article, Diagram, Disc, Listing };

void Click(QWidget* w) { QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(5, 5)); }

// A looping GIF of one-pixel frames, each at its own place on a screen of the given size.
QByteArray DotsGif(QSize screen, int frames) {
  QByteArray gif("GIF89a");
  const auto word = [&](int value) { gif.append(char(value & 0xff)).append(char(value >> 8 & 0xff)); };
  word(screen.width());
  word(screen.height());
  gif.append(
      "\x80\x00\x00"
      "\x00\x00\x00"
      "\xff\xff\xff",
      9);                                                         // two colours, black and white
  gif.append("\x21\xff\x0bNETSCAPE2.0\x03\x01\x00\x00\x00", 19);  // for ever
  for (int i = 0; i < frames; ++i) {
    gif.append("\x21\xf9\x04\x00\x0a\x00\x00\x00", 8);  // a tenth of a second
    gif.append(char(0x2c));
    word(i % screen.width());
    word(i / screen.width() % screen.height());
    word(1);
    word(1);
    gif.append(char(0));
    gif.append("\x02\x02\x44\x01\x00", 5);  // one white pixel
  }
  return gif.append(char(0x3b));
}

// Bytes read from content files (and copies) while it lives.
struct ReadCounter {
  std::shared_ptr<qint64> bytes = std::make_shared<qint64>(0);
  ReadCounter() {
    const kp::CopyCalls real = kp::RealCopyCalls();
    kp::SetCopyCalls({.read = [real, bytes = bytes](int fd, void* buffer, size_t length) {
      const ssize_t n = real.read(fd, buffer, length);
      if (n > 0) *bytes += n;
      return n;
    }});
  }
  ~ReadCounter() { kp::SetCopyCalls({}); }
};
}  // namespace

Q_DECLARE_METATYPE(Standin)
Q_DECLARE_METATYPE(Reader)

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
    QTest::newRow("logo missing") << "xmages/logo/logo.bmp"
                                  << "remove" << 0;
    QTest::newRow("delphi empty") << "xmages/logo/delphi.bmp"
                                  << "empty" << 1;
    QTest::newRow("delphi3 garbage") << "xmages/logo/delphi3.bmp"
                                     << "garbage" << 3;
    QTest::newRow("borland truncated") << "xmages/logo/borland.bmp"
                                       << "truncate" << 4;
    QTest::newRow("borland a folder") << "xmages/logo/borland.bmp"
                                      << "folder" << 4;
    QTest::newRow("borland unreadable") << "xmages/logo/borland.bmp"
                                        << "unreadable" << 4;
    QTest::newRow("logo is a gif") << "xmages/logo/logo.bmp"
                                   << "gif" << 0;
  }

  void startScreenLogo() {
    QFETCH(QString, file);
    QFETCH(QString, damage);
    QFETCH(int, loaded);
    Damage(file, damage);
    Tutorial t;
    QString expected = damage == "remove"       ? OpenError(*tree_, file, kNoFile)
                       : damage == "folder"     ? OpenError(*tree_, file, "Is a directory")
                       : damage == "unreadable" ? OpenError(*tree_, file, "Permission denied")
                                                : QStringLiteral("Bitmap image is not valid.");
    QCOMPARE(t.dialogs.Errors(), QStringList{expected});
    QCOMPARE(t.dialogs.calls[0].caption, QStringLiteral("Келмора DELPHI"));
    const std::vector<TImage*> order{Form1->Image1, Form1->Image2, Form1->Image6, Form1->Image4Logo, Form1->Image3Logo};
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
    QTest::newRow("missing") << "remove"
                             << "";
    QTest::newRow("not a gif") << "garbage"
                               << "GIF image is not valid.";
    QTest::newRow("empty") << "empty"
                           << "GIF image is not valid.";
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
    QTest::newRow("notify missing") << "sound/notify.wav"
                                    << "remove" << kMciMissing << false;
    QTest::newRow("notify empty") << "sound/notify.wav"
                                  << "empty" << kMciBad << false;
    QTest::newRow("ding garbage") << "sound/ding.wav"
                                  << "garbage" << kMciBad << false;
    QTest::newRow("ding a folder") << "sound/ding.wav"
                                   << "folder" << kMciMissing << false;
    QTest::newRow("rec truncated") << "sound/rec.wav"
                                   << "truncate" << kMciBad << true;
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
    if (dingOpen)
      QCOMPARE(t.dialogs.calls.back().kind, DialogCall::Confirmation);
    else
      QCOMPARE(t.dialogs.Errors(), QStringList{"No MCI device open."});
  }

  // A cue that is no file it can read (a folder, a device, a named pipe, one it may not read)
  // gives at start-up the box a missing one gives, and leaves the ding player closed alike.
  void cueThatIsNoFileAtStartUp_data() {
    QTest::addColumn<QString>("standin");
    for (const char* standin : {"remove", "folder", "device", "named pipe", "unreadable"})
      QTest::newRow(standin) << QString::fromLatin1(standin);
  }
  void cueThatIsNoFileAtStartUp() {
    QFETCH(QString, standin);
    const QString file = QStringLiteral("sound/ding.wav");
    const QByteArray local = QFile::encodeName(tree_->Path(file));
    if (standin == "device") {
      QVERIFY(tree_->Remove(file));
      QVERIFY(QFile::link(QStringLiteral("/dev/zero"), tree_->Path(file)));
    } else if (standin == "named pipe") {
      QVERIFY(tree_->Remove(file));
      QCOMPARE(::mkfifo(local.constData(), 0644), 0);
    } else {
      Damage(file, standin);
    }
    Tutorial t;
    QCOMPARE(t.dialogs.Errors(), QStringList{kMciMissing});
    QCOMPARE(t.dialogs.calls[0].caption, QStringLiteral("Келмора DELPHI"));
    QVERIFY(!Form1->MediaPlayer2->IsOpen());
    t.dialogs.Clear();
    Form1->Menu()->Find("N10")->Click();
    QCOMPARE(t.dialogs.Errors(), QStringList{"No MCI device open."});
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

  // A content tree from a teacher's copy or an old disc may hold anything in a file's place.
  // Whatever it is, the pupil gets the error box of a file that cannot be opened, with what is
  // there instead; nothing of it is read, the screen keeps what it showed, and once the file is
  // mended the same choice works.
  void whatIsNoFileIsRefused_data() {
    QTest::addColumn<Reader>("reader");
    QTest::addColumn<QString>("file");
    QTest::addColumn<Standin>("standin");
    QTest::addColumn<qint64>("size");  // of an oversize file
    QTest::addColumn<QString>("reason");
    const std::tuple<const char*, Reader, const char*, qint64> places[] = {
        {"article", Reader::Article, "doc/topic/jazik/jaz01.rtf", 32 * kMiB + 1},
        {"diagram", Reader::Diagram, "doc/topic/jazik/picture/pic03.bmp", 128 * kMiB + 1},  // ТИПЫ ДАННЫХ
        {"disc", Reader::Disc, "xmages/logo/disc.gif", 16 * kMiB + 1},
        {"listing", Reader::Listing, "programs/prog2/upr11/Unit1.pas", 32 * kMiB + 1},
    };
    const std::tuple<const char*, Standin, const char*> standins[] = {
        {"a named pipe", Standin::NamedPipe, "Is a named pipe"},
        {"a socket", Standin::Socket, "Is a socket"},
        {"a link to /dev/zero", Standin::EndlessDevice, "Is a device"},
        {"a sparse file over the bound", Standin::Oversize, "File too large"},
    };
    for (const auto& [place, reader, file, size] : places)
      for (const auto& [what, standin, reason] : standins)
        QTest::addRow("%s is %s", place, what) << reader << file << standin << size << reason;
  }

  void whatIsNoFileIsRefused() {
    QFETCH(Reader, reader);
    QFETCH(QString, file);
    QFETCH(Standin, standin);
    QFETCH(qint64, size);
    QFETCH(QString, reason);
    const QString path = tree_->Path(file);
    const QByteArray local = QFile::encodeName(path);
    QVERIFY(tree_->Remove(file));
    switch (standin) {
      case Standin::NamedPipe: QCOMPARE(::mkfifo(local.constData(), 0644), 0); break;
      case Standin::Socket: {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{.sun_family = AF_UNIX};
        QVERIFY(local.size() < qsizetype(sizeof(address.sun_path)));
        std::memcpy(address.sun_path, local.constData(), std::size_t(local.size()));
        QCOMPARE(::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)), 0);
        ::close(fd);
        break;
      }
      case Standin::EndlessDevice: QVERIFY(QFile::link("/dev/zero", path)); break;
      case Standin::Oversize: {
        QFile sparse(path);
        QVERIFY(sparse.open(QIODevice::WriteOnly) && sparse.resize(size));
        break;
      }
    }
    const QString error = OpenError(*tree_, file, qPrintable(reason));

    Tutorial t;
    QString before;
    switch (reader) {  // the screen as the pupil comes to it
      case Reader::Article:
      case Reader::Diagram:
        Form1->SwitchScreen(ScreenId::Form37);
        before = Form37->RichEdit1->Text();
        break;
      case Reader::Disc:
        QCOMPARE(t.dialogs.Errors(), QStringList{error});  // at start-up, as a missing disc
        QVERIFY(Form1->Image9->Empty());
        break;
      case Reader::Listing:
        Form1->SwitchScreen(ScreenId::Form5);
        Click(Form5->ExercisePanels[std::size_t(15 + 10)]);  // 2:11
        QVERIFY(Form35->Visible());
        break;
    }
    const auto read = [&] {
      switch (reader) {
        case Reader::Article: Click(Form37->ArticlePanels[0]); break;
        case Reader::Diagram: Click(Form37->DiagramPanels[0]); break;  // "ТИПЫ ДАННЫХ"
        case Reader::Disc:
          Form1->SwitchScreen(ScreenId::Form2);
          Form2->SwitchScreen(ScreenId::Form1);
          break;
        case Reader::Listing: Click(Form35->BitBtn5); break;
      }
    };
    t.dialogs.Clear();
    {
      const ReadCounter counter;
      read();
      QCOMPARE(*counter.bytes, qint64(0));
    }
    QCOMPARE(t.dialogs.Errors(), QStringList{error});
    QCOMPARE(t.dialogs.calls[0].caption, QStringLiteral("Келмора DELPHI"));
    switch (reader) {
      case Reader::Article: QCOMPARE(Form37->RichEdit1->Text(), before); break;
      case Reader::Diagram: QVERIFY(!AboutBox1->Visible()); break;
      case Reader::Disc: QVERIFY(!Form1->MediaPlayer2->IsOpen()); break;
      case Reader::Listing: QVERIFY(!AboutBox3->Visible()); break;
    }

    // Mended, the same choice works.
    QVERIFY(QFile::remove(path));
    QVERIFY(QFile::link(QDir(GeneratedTree()).absoluteFilePath(file), path));
    t.dialogs.Clear();
    read();
    QCOMPARE(t.dialogs.Errors(), QStringList());
    switch (reader) {
      case Reader::Article: QVERIFY(Form37->RichEdit1->Text() != before); break;
      case Reader::Diagram: QVERIFY(AboutBox1->Visible()); break;
      case Reader::Disc:
        QVERIFY(Form1->Image9->Animated());
        QVERIFY(Form1->MediaPlayer2->IsOpen());
        break;
      case Reader::Listing: QVERIFY(AboutBox3->Visible()); break;
    }
  }

  // Laid out, a text takes far more memory than its file: a few megabytes of empty lines would
  // take gigabytes, and Qt's layout does not survive running out. A text beyond the paragraphs
  // and the paragraph length of any real article is refused as memory that has run out: the
  // view keeps what it showed, and the next article loads.
  void textsTooLargeToLayOut_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("refused");
    const QByteArray rtf("{\\rtf1\\ansi\\ansicpg1251{\\fonttbl{\\f0 Arial;}}\\f0 ");
    QTest::newRow("200 000 plain lines") << QByteArray("\xcf\r\n").repeated(199'999) + "\xcf" << false;
    QTest::newRow("200 001 plain lines") << QByteArray("\r\n").repeated(200'000) << true;
    QTest::newRow("400 000 empty lines, Unix") << QByteArray("\n").repeated(400'000) << true;
    QTest::newRow("RTF paragraph of 100 000 characters") << rtf + QByteArray("abcd").repeated(25'000) + "}" << false;
    QTest::newRow("RTF paragraph of 100 001 characters") << rtf + QByteArray("abcd").repeated(25'000) + "a}" << true;
    QTest::newRow("plain paragraph of 100 001 characters") << QByteArray("\xe0").repeated(100'001) << true;
  }

  void textsTooLargeToLayOut() {
    QFETCH(QByteArray, bytes);
    QFETCH(bool, refused);
    QVERIFY(tree_->Write("doc/topic/jazik/jaz02.rtf", bytes));
    Tutorial t;
    Form1->SwitchScreen(ScreenId::Form37);
    Click(Form37->ArticlePanels[0]);
    const QString before = Form37->RichEdit1->Text();
    t.dialogs.Clear();
    Click(Form37->ArticlePanels[1]);
    QCOMPARE(t.dialogs.Errors(), refused ? QStringList{"Out of memory."} : QStringList());
    QCOMPARE(Form37->RichEdit1->Text() == before, refused);
    QCOMPARE(Form37->ArticlePanels[1]->Color(), clGray);  // the choice is made all the same
    t.dialogs.Clear();
    Click(Form37->ArticlePanels[2]);
    QCOMPARE(t.dialogs.Errors(), QStringList());
    QVERIFY(Form37->RichEdit1->Text() != before);
  }

  // Every frame of a GIF is drawn on its whole screen: a few kilobytes of one-pixel frames on a
  // large screen ask for gigabytes. A decoration plays and keeps its frames whole only while all
  // of them together are small, and beyond as each image draws them (the part inside it); beyond
  // what may play, it shows its first frame, and beyond that nothing; the screen works on, and no
  // box is shown for a picture that is a GIF.
  void oversizeAnimations_data() {
    QTest::addColumn<QSize>("screen");
    QTest::addColumn<int>("frames");
    QTest::addColumn<bool>("animated");
    QTest::addColumn<bool>("whole");  // frames kept at their own size
    QTest::addColumn<QSize>("shown");
    QTest::newRow("33 x 33, 300 frames: kept") << QSize(33, 33) << 300 << true << true << QSize(33, 33);
    QTest::newRow("400 x 400, 12 frames: played, kept as drawn")
        << QSize(400, 400) << 12 << true << false << QSize(400, 400);
    QTest::newRow("700 x 700, 40 frames: first frame") << QSize(700, 700) << 40 << false << false << QSize(700, 700);
    QTest::newRow("5000 x 5000, 2000 frames: nothing") << QSize(5000, 5000) << 2000 << false << false << QSize(0, 0);
    QTest::newRow("65535 x 65535, 1 frame: nothing") << QSize(65535, 65535) << 1 << false << false << QSize(0, 0);
  }

  void oversizeAnimations() {
    QFETCH(QSize, screen);
    QFETCH(int, frames);
    QFETCH(bool, animated);
    QFETCH(bool, whole);
    QFETCH(QSize, shown);
    const QByteArray gif = DotsGif(screen, frames);
    QVERIFY(gif.size() < 50 * 1024);
    for (const char* file : {"xmages/logo/disc.gif", "xmages/logo/flag.gif", "xmages/logo/smile.gif"})
      QVERIFY(tree_->Write(file, gif));
    Tutorial t;
    Form1->SwitchScreen(ScreenId::Form5);
    Form5->Timer1->Fire();  // the smile's turn
    QCOMPARE(t.dialogs.calls.size(), std::size_t(0));
    for (TImage* image : {Form1->Image9, Form5->Image3, Form5->Image4}) {
      QCOMPARE(image->Animated(), animated);
      const QSize drawn = (image->DestRect() & image->rect()).size();
      QCOMPARE(image->CurrentImage().size(), animated && !whole ? drawn : shown);
      QCOMPARE(image->Empty(), shown.isEmpty());
      QCOMPARE(image->FramesKept() > 0, animated);  // the frames shown so far, each decoded once
      QCOMPARE(image->FramesDecoded(), qint64(image->FramesKept()));
    }
    // The screens answer: the chooser's exit question, then back to the start, which asks too.
    t.dialogs.answers = {mrNo, mrNo};
    Form5->Menu()->Find("N10")->Click();
    Form5->SwitchScreen(ScreenId::Form1);
    Form1->Menu()->Find("N10")->Click();
    QCOMPARE(t.dialogs.calls.size(), std::size_t(2));
    for (const auto& call : t.dialogs.calls) QCOMPARE(call.kind, DialogCall::Confirmation);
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
  // The file made one this process may not open for reading: without the permission to, or,
  // where it runs with the right to open any file, a link to a file of the kernel's that is only
  // ever written.
  bool MakeUnreadable(const QString& file) {
    const QString path = tree_->Path(file);
    if (::geteuid() != 0) {
      const QByteArray bytes = [&] {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
      }();
      return tree_->Write(file, bytes) && QFile::setPermissions(path, {});
    }
    const QStringList writeOnly = QDir(QStringLiteral("/sys/bus")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& bus : writeOnly) {
      const QString probe = QStringLiteral("/sys/bus/%1/drivers_probe").arg(bus);
      if (!QFileInfo(probe).isFile()) continue;
      return tree_->Remove(file) && QFile::link(probe, path);
    }
    return false;
  }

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
    if (how == "unreadable") QVERIFY(MakeUnreadable(file));
    if (how == "folder") {
      QVERIFY(tree_->Remove(file));
      QVERIFY(QDir().mkpath(tree_->Path(file)));
    }
  }

  std::optional<ContentTree> tree_;
};

QTEST_MAIN(FailuresTest)
#include "tst_failures.moc"
