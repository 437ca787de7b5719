// The VCL-like layer on its own: colours, paths, errors, pictures, timers, panels, buttons and
// the program's record of the active window.
#include "application.h"
#include "colors.h"
#include "controls.h"
#include "dialogs.h"
#include "files.h"
#include "forms.h"
#include "paths.h"
#include "content_writers.h"
#include "harness.h"
#include "pictures.h"

#include <QImageWriter>
#include <QtTest>
#include <cerrno>
#include <climits>
#include <cstring>
#include <optional>

namespace {
// An animated GIF as the sample tree has them.
QByteArray AnimatedGif() {
  auto gif = kc::MakeAnimatedGif(u"xmages\\logo\\flag.gif");
  return gif ? *gif : QByteArray();
}

// A GIF of one-pixel frames, each at its own place on a screen of the given size and shown for
// `centiseconds`; `loops` as the file asks (0: for ever), or without the looping block when null.
QByteArray DotsGif(QSize screen, int frames, int centiseconds, std::optional<int> loops = 0) {
  QByteArray gif("GIF89a");
  const auto word = [&](int value) { gif.append(char(value & 0xff)).append(char(value >> 8 & 0xff)); };
  word(screen.width());
  word(screen.height());
  gif.append("\x80\x00\x00\x00\x00\x00\xff\xff\xff", 9);  // two colours, black and white
  if (loops) {
    gif.append("\x21\xff\x0bNETSCAPE2.0\x03\x01", 16);
    word(*loops);
    gif.append(char(0));
  }
  for (int i = 0; i < frames; ++i) {
    gif.append("\x21\xf9\x04\x00", 4);
    word(centiseconds);
    gif.append("\x00\x00", 2);
    gif.append(char(0x2c));
    word(i % screen.width());
    word(i / screen.width() % screen.height());
    word(1);
    word(1);
    gif.append(char(0));
    gif.append("\x02\x02\x4c\x01\x00", 5);  // one white pixel: clear, 1, end
  }
  return gif.append(char(0x3b));
}

// Counts the bytes that reads of content files return.
void SetCountingReads(qint64& bytes) {
  const kp::CopyCalls real = kp::RealCopyCalls();
  kp::SetCopyCalls({.read = [real, &bytes](int fd, void* buffer, size_t length) {
    const ssize_t n = real.read(fd, buffer, length);
    if (n > 0) bytes += n;
    return n;
  }});
}

}  // namespace

Q_DECLARE_METATYPE(kp::ContentKind)

class NamedForm : public TForm {
 public:
  NamedForm() : TForm(FormSpec{.name = next, .caption = next, .clientWidth = 200, .clientHeight = 100}) {}
  static inline const char* next = "A";
};

// An initialised application object whose forms go when it goes.
struct LayerApp {
  TApplication app;
  LayerApp() { app.Initialize(); }
  ~LayerApp() { app.DestroyForms(); }
  NamedForm* Form(const char* name) {
    NamedForm::next = name;
    NamedForm* form = nullptr;
    app.CreateForm(form);
    return form;
  }
};

class PlatformTest : public QObject {
  Q_OBJECT
 private slots:
  void init() {
    kp::EnableEventLog(true);
    kp::ClearEventLog();
  }

  void mulDiv_data() {
    QTest::addColumn<int>("a");
    QTest::addColumn<int>("b");
    QTest::addColumn<int>("c");
    QTest::addColumn<int>("expected");
    QTest::newRow("maroon quarter") << 128 << 25 << 100 << 32;
    QTest::newRow("half rounds up") << 10 << 25 << 100 << 3;
    QTest::newRow("below half") << 128 << 15 << 100 << 19;
    QTest::newRow("negative half away from zero") << -10 << 25 << 100 << -3;
    QTest::newRow("negative divisor") << 10 << 25 << -100 << -3;
    QTest::newRow("division by zero") << 5 << 5 << 0 << -1;
    QTest::newRow("overflow") << INT_MAX << 2 << 1 << -1;
    QTest::newRow("large exact") << INT_MAX << 2 << 2 << INT_MAX;
  }
  void mulDiv() {
    QFETCH(int, a);
    QFETCH(int, b);
    QFETCH(int, c);
    QFETCH(int, expected);
    QCOMPARE(MulDiv(a, b, c), expected);
  }

  void colours() {
    QCOMPARE(ColorToRGB(clScrollBar), RGB(212, 208, 200));
    QCOMPARE(ColorToRGB(clBtnFace), RGB(212, 208, 200));
    QCOMPARE(ColorToRGB(clWindowText), clBlack);
    QCOMPARE(ColorToRGB(clWindow), clWhite);
    QCOMPARE(ToQColor(clCream), QColor(255, 251, 240));
    QCOMPARE(ToQColor(clMaroon), QColor(128, 0, 0));
    QCOMPARE(ToQColor(clTeal), QColor(0, 128, 128));
    QCOMPARE(ToQColor(clOlive), QColor(128, 128, 0));
    QCOMPARE(ToQColor(clPurple), QColor(128, 0, 128));
    QCOMPARE(ToQColor(clGray), QColor(128, 128, 128));
  }

  void fullStop_data() {
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("shown");
    QTest::newRow("letter") << "No MCI device open"
                            << "No MCI device open.";
    QTest::newRow("already") << "Done."
                             << "Done.";
    QTest::newRow("digit") << "JPEG error #53"
                           << "JPEG error #53.";
    QTest::newRow("cyrillic") << "Нет файла"
                              << "Нет файла.";
    QTest::newRow("closing quote") << "'' is not a valid integer value"
                                   << "'' is not a valid integer value.";
    QTest::newRow("bare quote") << "value ''"
                                << "value ''";
    QTest::newRow("bracket") << "(x)"
                             << "(x)";
    QTest::newRow("exclamation") << "Stop!"
                                 << "Stop!";
    QTest::newRow("slash sorts after the stop") << "a/"
                                                << "a/.";
    QTest::newRow("empty") << ""
                           << "";
  }
  void fullStop() {
    QFETCH(QString, message);
    QFETCH(QString, shown);
    QCOMPARE(TApplication::WithFullStop(message), shown);
  }

  void paths() {
    QTemporaryDir dir;
    const QString previous = QDir::currentPath();
    QDir::setCurrent(dir.path());
    QVERIFY(WriteFile("Doc/Topic/Logo.RTF", "x"));
    QVERIFY(WriteFile("pair/a.txt", "lower"));
    QVERIFY(WriteFile("pair/A.txt", "upper"));
    QCOMPARE(kp::ResolveContentPath("doc\\topic\\logo.rtf"), QStringLiteral("Doc/Topic/Logo.RTF"));
    QCOMPARE(kp::ResolveContentPath("DOC/TOPIC/LOGO.rtf"), QStringLiteral("Doc/Topic/Logo.RTF"));
    QCOMPARE(kp::ResolveContentPath("pair\\A.txt"), QStringLiteral("pair/A.txt"));  // the exact name wins
    QCOMPARE(kp::ResolveContentPath("doc\\missing\\x.rtf"), QStringLiteral("Doc/missing/x.rtf"));
    QCOMPARE(kp::ResolveContentPath("c:\\DELPHIFILES\\gif"), QDir::homePath() + "/DELPHIFILES/gif");
    QCOMPARE(kp::ResolveContentPath("C:\\"), QDir::homePath());
    QCOMPARE(kp::ReadContentFile("doc\\TOPIC\\logo.rtf", kp::ContentKind::Text), QByteArray("x"));
    try {
      kp::ReadContentFile("doc\\none.rtf", kp::ContentKind::Text);
      QFAIL("no error");
    } catch (const EFOpenError& e) {
      QCOMPARE(e.Message, QStringLiteral("Cannot open file \"%1/Doc/none.rtf\". No such file or directory")
                              .arg(QDir::cleanPath(dir.path())));
    }
    try {
      kp::ReadContentFile("doc", kp::ContentKind::Text);
      QFAIL("no error");
    } catch (const EFOpenError& e) {
      QVERIFY(e.Message.endsWith("/Doc\". Is a directory"));
    }
    QDir::setCurrent(previous);
  }

  // What a content file may be: each kind up to its bound, which a sparse file reaches without
  // using the disk; one byte more is refused before anything is read.
  void contentFileBounds_data() {
    QTest::addColumn<kp::ContentKind>("kind");
    QTest::addColumn<qint64>("size");
    QTest::addColumn<bool>("read");
    constexpr qint64 kMiB = 1024 * 1024;
    QTest::newRow("text at 32 MB") << kp::ContentKind::Text << 32 * kMiB << true;
    QTest::newRow("text over 32 MB") << kp::ContentKind::Text << 32 * kMiB + 1 << false;
    QTest::newRow("picture over 128 MB") << kp::ContentKind::Picture << 128 * kMiB + 1 << false;
    QTest::newRow("animation at 16 MB") << kp::ContentKind::Animation << 16 * kMiB << true;
    QTest::newRow("animation over 16 MB") << kp::ContentKind::Animation << 16 * kMiB + 1 << false;
  }
  void contentFileBounds() {
    QFETCH(kp::ContentKind, kind);
    QFETCH(qint64, size);
    QFETCH(bool, read);
    QTemporaryDir dir;
    QFile sparse(dir.filePath("big.rtf"));
    QVERIFY(sparse.open(QIODevice::WriteOnly) && sparse.resize(size));
    sparse.close();
    qint64 bytesRead = 0;
    SetCountingReads(bytesRead);
    const auto reset = qScopeGuard([] { kp::SetCopyCalls({}); });
    try {
      QCOMPARE(kp::ReadContentFile(dir.filePath("big.rtf"), kind).size(), size);
      QVERIFY(read);
    } catch (const EFOpenError& e) {
      QVERIFY2(!read, qPrintable(e.Message));
      QCOMPARE(e.Message, QStringLiteral("Cannot open file \"%1\". File too large").arg(sparse.fileName()));
    }
    QCOMPARE(bytesRead, read ? size : 0);
  }

  // A file that grows while it is read (here one that never ends) is read to one byte past its
  // bound and no further; a read that fails gives the system's reason.
  void contentFileThatGrowsOrFails() {
    QTemporaryDir dir;
    QVERIFY(WriteFile(dir.filePath("disc.gif"), "GIF89a"));
    qint64 bytesRead = 0;
    kp::SetCopyCalls({.read = [&bytesRead](int, void* buffer, size_t length) {
      std::memset(buffer, 'x', length);
      bytesRead += qint64(length);
      return ssize_t(length);
    }});
    const auto reset = qScopeGuard([] { kp::SetCopyCalls({}); });
    const auto failure = [&] {
      try {
        kp::ReadContentFile(dir.filePath("disc.gif"), kp::ContentKind::Animation);
      } catch (const EFOpenError& e) {
        return e.Message;
      }
      return QString();
    };
    const QString prefix = QStringLiteral("Cannot open file \"%1\". ").arg(dir.filePath("disc.gif"));
    QCOMPARE(failure(), prefix + "File too large");
    QCOMPARE(bytesRead, 16 * 1024 * 1024 + 1);
    kp::SetCopyCalls({.read = [](int, void*, size_t) {
      errno = EIO;
      return ssize_t(-1);
    }});
    QCOMPARE(failure(), prefix + "Input/output error");
  }

  void imagePlacement_data() {
    QTest::addColumn<QSize>("picture");
    QTest::addColumn<bool>("stretch");
    QTest::addColumn<bool>("center");
    QTest::addColumn<bool>("proportional");
    QTest::addColumn<QRect>("dest");
    const QSize big(100, 50), tall(20, 80), small(20, 10);
    QTest::newRow("plain") << big << false << false << false << QRect(0, 0, 100, 50);
    QTest::newRow("proportional big") << big << false << false << true << QRect(0, 0, 50, 25);
    QTest::newRow("proportional centred") << big << false << true << true << QRect(0, 12, 50, 25);
    QTest::newRow("proportional tall") << tall << false << false << true << QRect(0, 0, 12, 50);
    QTest::newRow("proportional small unscaled") << small << false << false << true << QRect(0, 0, 20, 10);
    QTest::newRow("centred small") << small << false << true << false << QRect(15, 20, 20, 10);
    QTest::newRow("stretch") << small << true << false << false << QRect(0, 0, 50, 50);
    QTest::newRow("stretch proportional grows") << small << true << false << true << QRect(0, 0, 50, 25);
  }
  void imagePlacement() {
    QFETCH(QSize, picture);
    QFETCH(bool, stretch);
    QFETCH(bool, center);
    QFETCH(bool, proportional);
    QFETCH(QRect, dest);
    QWidget parent;
    TImage image(&parent, {.name = "Image1",
                           .left = 0,
                           .top = 0,
                           .width = 50,
                           .height = 50,
                           .stretch = stretch,
                           .center = center,
                           .proportional = proportional});
    QImage pic(picture, QImage::Format_RGB32);
    pic.fill(Qt::red);
    image.SetBitmap(pic);
    QCOMPARE(image.DestRect(), dest);
  }

  void transparentBitmapDropsItsBottomLeftColour() {
    QWidget parent;
    QImage pic(4, 4, QImage::Format_RGB32);
    pic.fill(Qt::magenta);
    pic.setPixel(1, 1, qRgb(0, 0, 255));
    TImage clear(&parent, {.name = "a", .left = 0, .top = 0, .width = 4, .height = 4, .transparent = true});
    TImage solid(&parent, {.name = "b", .left = 0, .top = 0, .width = 4, .height = 4});
    clear.SetBitmap(pic);
    solid.SetBitmap(pic);
    QCOMPARE(qAlpha(clear.CurrentImage().pixel(0, 0)), 0);
    QCOMPARE(qAlpha(clear.CurrentImage().pixel(1, 1)), 255);
    QCOMPARE(qAlpha(solid.CurrentImage().pixel(0, 0)), 255);
  }

  void pictureLoading() {
    QTemporaryDir dir;
    const QString previous = QDir::currentPath();
    QDir::setCurrent(dir.path());
    QImage pic(6, 3, QImage::Format_RGB32);
    pic.fill(Qt::green);
    QVERIFY(WriteFile("pics/ok.BMP", BmpBytes(pic)));
    QVERIFY(WriteFile("pics/gif.bmp", AnimatedGif()));
    QVERIFY(WriteFile("pics/a.png", BmpBytes(pic)));
    QWidget parent;
    TImage image(&parent, {.name = "Image1", .left = 0, .top = 0, .width = 50, .height = 50});
    image.LoadFromFile("PICS\\ok.bmp");
    QCOMPARE(image.CurrentImage().size(), QSize(6, 3));
    const auto failure = [&](const QString& file) -> QString {
      try {
        image.LoadFromFile(file);
      } catch (const EVclError& e) {
        return e.Message;
      }
      return {};
    };
    QCOMPARE(failure("pics\\gif.bmp"), QStringLiteral("Bitmap image is not valid"));
    QCOMPARE(failure("pics\\a.png"), QStringLiteral("Unknown picture file extension (.png)"));
    QVERIFY(failure("pics\\gone.jpg").startsWith("Cannot open file \""));
    // A failed load leaves the old picture in place.
    QCOMPARE(image.CurrentImage().size(), QSize(6, 3));
    QDir::setCurrent(previous);
  }

  void eachImageAnimatesItsOwnCopy() {
    QTemporaryDir dir;
    QVERIFY(WriteFile(dir.filePath("a.gif"), AnimatedGif()));
    auto gif = std::make_shared<TGIFImage>();
    gif->LoadFromFile(dir.filePath("a.gif"));
    gif->Animate = true;
    QWidget parent;
    TImage one(&parent, {.name = "one", .left = 0, .top = 0, .width = 33, .height = 33});
    TImage two(&parent, {.name = "two", .left = 0, .top = 0, .width = 33, .height = 33});
    one.Assign(*gif);
    two.Assign(*gif);
    gif.reset();  // the holder let go; the images keep moving
    QVERIFY(one.Animated());
    QVERIFY(two.Animated());
    const QImage first = one.CurrentImage();
    QTRY_VERIFY_WITH_TIMEOUT(one.CurrentImage() != first, kPatience);
    QVERIFY(two.Animated());
  }

  void gifHolderRefusesBadFiles() {
    QTemporaryDir dir;
    QVERIFY(WriteFile(dir.filePath("bad.gif"), "GIF89a garbage"));
    TGIFImage gif;
    try {
      gif.LoadFromFile(dir.filePath("bad.gif"));
      QFAIL("no error");
    } catch (const EInvalidGraphic& e) {
      QCOMPARE(e.Message, QStringLiteral("GIF image is not valid"));
    }
    QVERIFY(gif.Empty());
  }

  // A GIF frame that asks for less than 20 ms (0 in many files) shows for 100 ms, as in browsers.
  void shortFrameDelaysPlayAtATenthOfASecond_data() {
    QTest::addColumn<int>("centiseconds");
    QTest::addColumn<int>("shown");
    QTest::newRow("0 ms") << 0 << 100;
    QTest::newRow("10 ms") << 1 << 100;
    QTest::newRow("20 ms") << 2 << 20;
    QTest::newRow("50 ms") << 5 << 50;
    QTest::newRow("1 s") << 100 << 1000;
  }

  void shortFrameDelaysPlayAtATenthOfASecond() {
    QFETCH(int, centiseconds);
    QFETCH(int, shown);
    QTemporaryDir dir;
    QVERIFY(WriteFile(dir.filePath("a.gif"), DotsGif(QSize(8, 8), 3, centiseconds)));
    TGIFImage gif;
    gif.LoadFromFile(dir.filePath("a.gif"));
    gif.Animate = true;
    QWidget parent;
    TImage image(&parent, {.name = "Image3", .left = 0, .top = 0, .width = 33, .height = 33});
    image.Assign(gif);
    for (int frame = 0; frame < 5; ++frame) {
      QCOMPARE(image.FrameDelay(), shown);
      image.NextFrame();
    }
    QVERIFY(image.Animated());
  }

  // Each frame is decoded once and kept while all of them fit the budget: whole, or as the image
  // draws them (four 1-megapixel frames in a 33 x 33 decoration are 4 KB apiece); only beyond it
  // is each frame decoded anew at its turn.
  void framesAreDecodedOnce_data() {
    QTest::addColumn<QSize>("screen");
    QTest::addColumn<int>("frames");
    QTest::addColumn<bool>("stretch");
    QTest::addColumn<bool>("kept");
    QTest::addColumn<QSize>("held");  // the size of a frame held
    QTest::newRow("a decoration, kept whole") << QSize(40, 40) << 8 << false << true << QSize(40, 40);
    QTest::newRow("four 1000 x 1000 frames, kept as drawn") << QSize(1000, 1000) << 4 << false << true << QSize(33, 33);
    QTest::newRow("the same, stretched to the image") << QSize(1000, 1000) << 4 << true << true << QSize(33, 33);
    QTest::newRow("963 frames of 65 x 65, decoded anew") << QSize(65, 65) << 963 << false << false << QSize(65, 65);
  }

  void framesAreDecodedOnce() {
    QFETCH(QSize, screen);
    QFETCH(int, frames);
    QFETCH(bool, stretch);
    QFETCH(bool, kept);
    QFETCH(QSize, held);
    QTemporaryDir dir;
    QVERIFY(WriteFile(dir.filePath("a.gif"), DotsGif(screen, frames, 0)));
    TGIFImage gif;
    gif.LoadFromFile(dir.filePath("a.gif"));
    gif.Animate = true;
    QWidget parent;
    TImage image(&parent, {.name = "Image3", .left = 0, .top = 0, .width = 33, .height = 33, .stretch = stretch});
    image.Assign(gif);
    constexpr int kLoops = 3;
    for (int shown = 1; shown < kLoops * frames; ++shown) image.NextFrame();
    QVERIFY(image.Animated());
    QCOMPARE(image.FramesDecoded(), qint64(kept ? frames : kLoops * frames));
    QCOMPARE(image.FramesKept(), kept ? frames : 0);
    QCOMPARE(image.CurrentImage().size(), held);
    QVERIFY(qint64(image.FramesKept()) * held.width() * held.height() <= kp::kMaxCachedGifArea);
  }

  // A file without a looping block plays once and stays on its last frame; one that asks for two
  // more loops plays three times, as a movie plays it.
  void playsTheLoopsTheFileAsks_data() {
    QTest::addColumn<int>("loops");  // -1: no looping block
    QTest::addColumn<int>("played");
    QTest::newRow("no looping block") << -1 << 1;
    QTest::newRow("two more") << 2 << 3;
  }

  void playsTheLoopsTheFileAsks() {
    QFETCH(int, loops);
    QFETCH(int, played);
    QTemporaryDir dir;
    QVERIFY(WriteFile(dir.filePath("a.gif"),
                      DotsGif(QSize(8, 8), 3, 10, loops < 0 ? std::nullopt : std::optional<int>(loops))));
    TGIFImage gif;
    gif.LoadFromFile(dir.filePath("a.gif"));
    gif.Animate = true;
    QWidget parent;
    TImage image(&parent, {.name = "Image3", .left = 0, .top = 0, .width = 33, .height = 33});
    image.Assign(gif);
    for (int shown = 1; shown < played * 3; ++shown) {
      QVERIFY(image.Animated());
      image.NextFrame();
    }
    const QImage last = image.CurrentImage();
    image.NextFrame();
    QVERIFY(!image.Animated());
    QCOMPARE(image.CurrentImage(), last);
    QCOMPARE(image.FramesDecoded(), qint64(3));
  }

  // The decorations are loaded anew at every showing: a file unchanged since it was loaded is
  // neither read nor decoded again, and a changed one is; a missing one fails every time.
  void unchangedGifIsReadAndDecodedOnce() {
    QTemporaryDir dir;
    const QString path = dir.filePath("flag.gif");
    QVERIFY(WriteFile(path, DotsGif(QSize(33, 33), 4, 10)));
    QWidget parent;
    TImage image(&parent, {.name = "Image3", .left = 0, .top = 0, .width = 33, .height = 33});
    const qint64 read = TGIFImage::FilesRead();
    const auto show = [&] {
      auto gif = std::make_shared<TGIFImage>();
      gif->Animate = true;
      gif->LoadFromFile(path);
      image.Assign(*gif);
    };
    for (int showing = 0; showing < 3; ++showing) {
      show();
      QCOMPARE(image.FramesKept() > 0, true);
      for (int frame = 0; frame < 4; ++frame) image.NextFrame();  // a whole loop, and the first frame again
    }
    QCOMPARE(TGIFImage::FilesRead() - read, qint64(1));
    QCOMPARE(image.FramesDecoded(), qint64(4));

    QVERIFY(WriteFile(path, DotsGif(QSize(33, 33), 5, 10)));
    show();
    QCOMPARE(TGIFImage::FilesRead() - read, qint64(2));
    QCOMPARE(image.FramesDecoded(), qint64(1));

    QVERIFY(QFile::remove(path));
    QVERIFY_THROWS_EXCEPTION(EFOpenError, show());
    QVERIFY(WriteFile(path, "GIF89a garbage"));
    QVERIFY_THROWS_EXCEPTION(EInvalidGraphic, show());
  }

  // An image off the screen holds its frame, and goes on from it when shown again.
  void hiddenAnimationHoldsItsFrame() {
    QTemporaryDir dir;
    QVERIFY(WriteFile(dir.filePath("a.gif"), DotsGif(QSize(8, 8), 4, 10)));
    TGIFImage gif;
    gif.LoadFromFile(dir.filePath("a.gif"));
    gif.Animate = true;
    QWidget parent;
    parent.resize(40, 40);
    TImage image(&parent, {.name = "Image3", .left = 0, .top = 0, .width = 33, .height = 33});
    parent.show();
    image.Assign(gif);
    image.NextFrame();
    image.hide();
    const QImage held = image.CurrentImage();
    image.NextFrame();
    QCOMPARE(image.CurrentImage(), held);
    QCOMPARE(image.FramesDecoded(), qint64(2));
    QVERIFY(image.Animated());
    image.show();
    image.NextFrame();
    QVERIFY(image.CurrentImage() != held);
    QCOMPARE(image.FramesDecoded(), qint64(3));
  }

  // On the system's clock: the wait ends as soon as some time has passed, however long that takes.
  void enablingARunningTimerKeepsItsSchedule() {
    QObject owner;
    TTimer timer(&owner, 3000, false);
    int fired = 0;
    timer.OnTimer = [&](QObject*) { ++fired; };
    timer.SetEnabled(true);
    QTRY_VERIFY_WITH_TIMEOUT(timer.RemainingTime() < 2990, kPatience);
    const int left = timer.RemainingTime();
    timer.SetEnabled(true);
    QVERIFY2(timer.RemainingTime() <= left, qPrintable(QString::number(timer.RemainingTime())));
    // Stopped and started again, it has its whole interval left, less the time since then.
    QElapsedTimer clock;
    clock.start();
    timer.SetEnabled(false);
    QVERIFY(!timer.Enabled());
    timer.SetEnabled(true);
    QVERIFY(timer.Enabled());
    QVERIFY(timer.RemainingTime() >= timer.Interval() - clock.elapsed() - 1);  // rounded up to the millisecond
    TApplication app;
    const int before = fired;
    timer.Fire();
    QCOMPARE(fired, before + 1);
  }

  // The tests' clock keeps the system's order: each timer fires at its time, those due together
  // in the order they were started, a running one again after each interval, and enabling a
  // running timer keeps its schedule.
  void timersOnTheTestClock() {
    TApplication app;
    TestClock clock;
    QObject owner;
    QStringList fired;
    TTimer three(&owner, 3000, false), two(&owner, 2000, false), once(&owner, 1000, true);
    three.OnTimer = [&](QObject*) { fired << QStringLiteral("three@%1").arg(clock.Now()); };
    two.OnTimer = [&](QObject*) { fired << QStringLiteral("two@%1").arg(clock.Now()); };
    once.OnTimer = [&](QObject*) {
      fired << QStringLiteral("once@%1").arg(clock.Now());
      once.SetEnabled(false);
    };
    QCOMPARE(once.RemainingTime(), 1000);
    clock.Advance(1000);  // two and three start one second after once
    two.SetEnabled(true);
    three.SetEnabled(true);
    QCOMPARE(two.RemainingTime(), 2000);
    clock.Advance(1000);
    three.SetEnabled(true);  // running: keeps its schedule
    QCOMPARE(three.RemainingTime(), 2000);
    clock.Advance(5000);
    QCOMPARE(fired, QStringList({"once@1000", "two@3000", "three@4000", "two@5000", "three@7000", "two@7000"}));
    QCOMPARE(clock.Now(), qint64(7000));
    QVERIFY(!once.Enabled());
    three.SetEnabled(false);
    QCOMPARE(three.RemainingTime(), -1);
    two.SetEnabled(false);
    QCOMPARE(clock.Fired(), 6);
  }

  void panelsTakeClicksButNoKeys() {
    LayerApp layer;
    TApplication& app = layer.app;
    NamedForm* form = layer.Form("Panels");
    TPanel* panel = new TPanel(
        form->Client(), {.name = "Panel3", .left = 10, .top = 10, .width = 60, .height = 20, .caption = "НАЧАТЬ"});
    int clicks = 0;
    panel->OnClick = [&](QObject* sender) {
      ++clicks;
      QCOMPARE(sender, static_cast<QObject*>(panel));
    };
    form->SetActiveControl(panel);
    app.ShowMainForm();
    QCOMPARE(panel->focusPolicy(), Qt::NoFocus);
    QCOMPARE(form->focusWidget(), static_cast<QWidget*>(panel));
    QTest::keyClick(panel, Qt::Key_Space);
    QTest::keyClick(panel, Qt::Key_Return);
    QCOMPARE(clicks, 0);
    QTest::mouseClick(panel, Qt::LeftButton, {}, QPoint(5, 5));
    QCOMPARE(clicks, 1);
    // Pressed on the panel, released outside: no click.
    QTest::mousePress(panel, Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseRelease(panel, Qt::LeftButton, {}, QPoint(100, 5));
    QCOMPARE(clicks, 1);
  }

  void focusedButtonIsPressedBySpaceAndEnter() {
    LayerApp layer;
    TApplication& app = layer.app;
    NamedForm* form = layer.Form("Buttons");
    auto* button = new TButton(
        form->Client(), {.name = "Button1", .left = 0, .top = 0, .width = 75, .height = 25, .caption = "Заполнить"});
    int clicks = 0;
    button->OnClick = [&](QObject*) { ++clicks; };
    app.ShowMainForm();
    button->setFocus();
    QTest::keyClick(button, Qt::Key_Space);
    QTest::keyClick(button, Qt::Key_Return);
    QTest::keyClick(button, Qt::Key_Enter);
    QCOMPARE(clicks, 3);
  }

  // An error that escapes a handler is shown and stops only that handler.
  void defaultErrorHandler() {
    DialogRecorder dialogs;
    TApplication app;
    app.Title = QStringLiteral("Келмора DELPHI");
    bool after = false;
    app.Dispatch([] { throw EVclError(QStringLiteral("No MCI device open")); });
    app.Dispatch([&] { after = true; });
    QVERIFY(after);
    QCOMPARE(dialogs.calls.size(), std::size_t(1));
    QCOMPARE(dialogs.calls[0].kind, DialogCall::Error);
    QCOMPARE(dialogs.calls[0].caption, QStringLiteral("Келмора DELPHI"));
    QCOMPARE(dialogs.calls[0].text, QStringLiteral("No MCI device open."));
  }

  void showHookFailureStillShows() {
    DialogRecorder dialogs;
    LayerApp layer;
    TApplication& app = layer.app;
    layer.Form("Main");
    NamedForm* other = layer.Form("Other");
    other->OnShow = [](QObject*) { throw EVclError("Cannot open file \"x\". No such file or directory"); };
    app.ShowMainForm();
    app.Dispatch([&] { other->SetVisible(true); });
    QVERIFY(other->Visible());
    QCOMPARE(app.ActiveForm(), static_cast<TForm*>(other));
    QCOMPARE(dialogs.Errors().size(), 1);
  }

  // Boxes are modal: they neither deactivate the window under them nor activate it again.
  void modalBoxesLeaveActivationAlone() {
    DialogRecorder dialogs;
    LayerApp layer;
    TApplication& app = layer.app;
    NamedForm* main = layer.Form("Main");
    app.ShowMainForm();
    kp::ClearEventLog();
    app.Dispatch([] {
      ShowMessage(QStringLiteral("Файл скопирован"));
      ConfirmYesNo(QStringLiteral("Вы хотите выйти из программы?"));
    });
    QCOMPARE(FormEvents(), QStringList());
    QCOMPARE(app.ActiveForm(), static_cast<TForm*>(main));
  }

  void closingTheMainFormEndsAtOnce() {
    LayerApp layer;
    TApplication& app = layer.app;
    NamedForm* main = layer.Form("Main");
    NamedForm* other = layer.Form("Other");
    app.ShowMainForm();
    app.Dispatch([&] { other->SetVisible(true); });
    main->Close();
    QVERIFY(app.Terminated());
  }

  void disabledMenuItemsDoNothing() {
    TApplication app;
    TMainMenu menu;
    int clicks = 0;
    TMenuItem* item = menu.Add("N2", "Упражнения", false);
    item->OnClick = [&](QObject*) { ++clicks; };
    item->Click();
    QCOMPARE(clicks, 0);
    item->SetEnabled(true);
    item->Click();
    QCOMPARE(clicks, 1);
  }
};

QTEST_MAIN(PlatformTest)
#include "tst_platform.moc"
