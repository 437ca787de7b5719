// The save button: exercise files copied into "C:\DELPHIFILES" (the home folder here), with a
// report for every folder and every file.
#include "KelLogo.h"
#include "KelTop03.h"
#include "KelUtil.h"
#include "files.h"
#include "frame.h"
#include "harness.h"
#include "processes.h"

#include <QtTest>
#include <atomic>
#include <functional>
#include <fcntl.h>
#include <memory>
#include <optional>
#include <sys/mount.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {
void Click(QWidget* w) { QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(5, 5)); }

void Pick(int series, int number) {
  if (!Form5->Visible()) ScreenFor(ScreenId::Form1)->SwitchScreen(ScreenId::Form5);
  Click(Form5->ExercisePanels[std::size_t((series - 1) * 15 + number - 1)]);
}

QByteArray Read(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// The texts of the message boxes shown since the recorder was last cleared.
QStringList Messages(const Tutorial& t) {
  QStringList texts;
  for (const auto& call : t.dialogs.calls)
    if (call.kind == DialogCall::Message) texts << call.text;
  return texts;
}

// Presses the save button; the messages of that press.
QStringList Save(Tutorial& t) {
  t.dialogs.Clear();
  Click(Form35->SpeedButton2);
  return Messages(t);
}

// A bad disk: reads of one source file fail with EIO once readLimit bytes of it are read, and
// writes fail with ENOSPC once writeLimit bytes are written; without the kernel's copy the
// plain reads and writes do the work.
struct Faults {
  QString readFile;
  qint64 readLimit = -1;
  qint64 writeLimit = -1;
  bool kernelCopy = true;
};

// What a copy asked of the calls: how many it made, and the bytes they wrote.
struct CopyTally {
  qint64 calls = 0;
  qint64 written = 0;
};

kp::CopyCalls FaultyCalls(const Faults& faults, std::shared_ptr<CopyTally> tally = std::make_shared<CopyTally>()) {
  struct State {
    Faults faults;
    std::shared_ptr<CopyTally> tally;
    kp::CopyCalls real = kp::RealCopyCalls();
    // How much may be read from fd now; 0 when the next read fails.
    size_t Readable(int fd, size_t length) const {
      if (faults.readLimit < 0) return length;
      const QString link = QStringLiteral("/proc/self/fd/%1").arg(fd);
      if (!QFile::symLinkTarget(link).endsWith(QLatin1Char('/') + faults.readFile)) return length;
      return size_t(qBound<qint64>(0, faults.readLimit - ::lseek(fd, 0, SEEK_CUR), qint64(length)));
    }
    size_t Writable(size_t length) const {
      return faults.writeLimit < 0 ? length
                                   : size_t(qBound<qint64>(0, faults.writeLimit - tally->written, qint64(length)));
    }
    static ssize_t Fail(int error) {
      errno = error;
      return -1;
    }
    ssize_t Done(ssize_t n) {
      if (n > 0) tally->written += n;
      return n;
    }
  };
  auto s = std::make_shared<State>(State{.faults = faults, .tally = std::move(tally)});
  return {.copyRange = [s](int from, int to, size_t length) -> ssize_t {
            ++s->tally->calls;
            if (!s->faults.kernelCopy) return State::Fail(ENOSYS);
            const size_t n = std::min(s->Readable(from, length), s->Writable(length));
            if (n == 0) return State::Fail(s->Readable(from, length) == 0 ? EIO : ENOSPC);
            return s->Done(s->real.copyRange(from, to, n));
          },
          .read = [s](int fd, void* buffer, size_t length) -> ssize_t {
            ++s->tally->calls;
            const size_t n = s->Readable(fd, length);
            return n == 0 ? State::Fail(EIO) : s->real.read(fd, buffer, n);
          },
          .write = [s](int fd, const void* buffer, size_t length) -> ssize_t {
            ++s->tally->calls;
            const size_t n = s->Writable(length);
            return n == 0 ? State::Fail(ENOSPC) : s->Done(s->real.write(fd, buffer, n));
          },
          .sync = {}};
}

// Where a copy for ever would stop: well beyond all that one press copies.
constexpr qint64 kEndless = 16 * 1024 * 1024;

// What a target holds after a press.
enum class Holds { Nothing, PupilsCopy, Source };

// What stands in the source's place.
enum class Setup {
  DiskFull,
  ReadErrorAfter128KiB,
  FirstReadFailsOverGoodCopy,
  SameFileViaAlias,
  NamedPipe,
  EndlessDevice,
  EmptyDevice
};

// The 18 messages of the button bitmaps, from a text with %1 for the number in the name.
QStringList ButtonMessages(const QString& text) {
  QStringList texts;
  for (int i = 1; i <= 18; ++i) texts << text.arg(i, 3, 10, QLatin1Char('0'));
  return texts;
}

// Opens the pipe for writing after a while, so that a copy stuck in open() comes free and the
// test fails on the reader it freed instead of hanging. An open for writing that does not wait
// finds a reader only where one has the pipe open; the while is long, so that a copy that only
// looked at the pipe has let go of it by then, and one that opened it to read waits for ever.
class PipeRelease {
 public:
  explicit PipeRelease(const QString& path)
      : thread_([this, path = QFile::encodeName(path)](std::stop_token stop) {
          for (int waited = 0; !stop.stop_requested(); waited += 10) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            if (waited < 20000) continue;
            const int fd = ::open(path.constData(), O_WRONLY | O_NONBLOCK);
            if (fd >= 0) {
              ++freed_;
              ::close(fd);
            }
          }
        }) {}
  // Readers it found holding the pipe open.
  int Freed() const { return freed_; }

 private:
  std::atomic<int> freed_ = 0;
  std::jthread thread_;
};
}  // namespace

Q_DECLARE_METATYPE(Holds)
Q_DECLARE_METATYPE(Setup)

class ExerciseFilesTest : public QObject, ExerciseSandbox {
  Q_OBJECT
 private slots:
  void init() { QVERIFY(EnterSandbox()); }
  void cleanup() {
    kp::SetCopyCalls({});
    LeaveSandbox();
  }

  // Every report of the six copy routines, in order and letter for letter: a first press with no
  // folder yet, a second press, a press with a file standing where a folder goes, and one with a
  // source missing.
  void everyRoutinesReports_data() {
    QTest::addColumn<int>("series");
    QTest::addColumn<int>("number");
    QTest::addColumn<int>("sample");       // the sample button pressed first on 4:15, else -1
    QTest::addColumn<QString>("blocked");  // where a file stands for the third press
    QTest::addColumn<QString>("missing");  // the source removed for the fourth press
    QTest::addColumn<QStringList>("first");
    QTest::addColumn<QStringList>("second");
    QTest::addColumn<QStringList>("noFolder");
    QTest::addColumn<QStringList>("noSource");
    const auto created = [](const char* folder) { return QStringLiteral("Папка %1 успешно создана").arg(folder); };
    const auto notMade = [](const char* folder) {
      return QStringLiteral("При создании папки %1 произошла ошибка").arg(folder);
    };
    const auto copied = [](const char* folder) {
      return [folder](const QString& name) {
        return QStringLiteral("Файл  %1 создан в папке %2").arg(name, QLatin1String(folder));
      };
    };
    const auto there = [](const char* folder) {
      return [folder](const QString& name) {
        return QStringLiteral("Файл %1 уже существует в папке %2").arg(name, QLatin1String(folder));
      };
    };
    const auto broken = [](const QString& name) { return QStringLiteral("Ошибка при создании файла ") + name; };
    const QString brokenSingle = QStringLiteral("Ошибка при создании файла");
    const auto each = [](const QStringList& names, const std::function<QString(const QString&)>& message) {
      QStringList texts;
      for (const QString& n : names) texts << message(n);
      return texts;
    };
    const auto with = [](QStringList texts, qsizetype at, const QString& text) {
      texts[at] = text;
      return texts;
    };
    QStringList buttons, gifs{"GIFImage.dcu", "Music.wav"}, visuals;
    for (int i = 1; i <= 18; ++i) buttons << QStringLiteral("button%1.bmp").arg(i, 3, 10, QLatin1Char('0'));
    for (int i = 1; i <= 20; ++i) gifs << QStringLiteral("%1.gif").arg(i, 3, 10, QLatin1Char('0'));
    for (int i = 1; i <= 20; ++i) visuals << QStringLiteral("%1.bmp").arg(i);
    const QStringList three{"GunShot.wav", "Explode.wav", "Crack.wav"};
    const char* root = "DELPHIFILES";
    const QStringList rootMade{created(root)};

    QTest::newRow("CopyExerciseFile (1:03)")
        << 1 << 3 << -1 << "DELPHIFILES"
        << "files/ARROWS.WMF" << QStringList{created(root), copied(root)("ARROWS.WMF")}
        << QStringList{"Этот файл уже существует в папке DELPHIFILES"} << QStringList{notMade(root), brokenSingle}
        << QStringList{created(root), brokenSingle};
    const QStringList threeCopied = each(three, copied(root));
    QTest::newRow("CopyThreeFiles (4:13)")
        << 4 << 13 << -1 << "DELPHIFILES"
        << "files/Explode.wav" << rootMade + threeCopied << each(three, there(root))
        << QStringList{notMade(root)} + each(three, broken) << rootMade + with(threeCopied, 1, broken("Explode.wav"));
    // The button bitmaps are copied again over the earlier copies.
    const QStringList buttonsCopied = each(buttons, copied("DELPHIFILES\\BUTTONS"));
    const QStringList buttonsMade{created(root), created("BUTTONS")};
    QTest::newRow("CopyButtonFiles (3:15)") << 3 << 15 << -1 << "DELPHIFILES/buttons"
                                            << "files/buttons/button007.bmp" << buttonsMade + buttonsCopied
                                            << buttonsCopied << QStringList{notMade("BUTTONS")} + each(buttons, broken)
                                            << buttonsMade + with(buttonsCopied, 6, broken("button007.bmp"));
    // The GIF player's first two files are looked for, its frames copied again.
    const QStringList gifsCopied = each(gifs, copied("DELPHIFILES\\GIF"));
    const QStringList gifMade{created(root), created("GIF")};
    QTest::newRow("CopyGifFiles (3:12)") << 3 << 12 << -1 << "DELPHIFILES/gif"
                                         << "files/gif/Music.wav" << gifMade + gifsCopied
                                         << each(gifs.mid(0, 2), there("DELPHIFILES\\GIF")) + gifsCopied.mid(2)
                                         << QStringList{notMade("GIF")} + each(gifs, broken)
                                         << gifMade + with(gifsCopied, 1, broken("Music.wav"));
    const QStringList visualsCopied = each(visuals, copied("DELPHIFILES\\VISUAL"));
    const QStringList visualMade{created(root), created("VISUAL")};
    QTest::newRow("CopyVisualFiles (4:10)")
        << 4 << 10 << -1 << "DELPHIFILES/visual"
        << "files/visual/20.bmp" << visualMade + visualsCopied << each(visuals, there("DELPHIFILES\\VISUAL"))
        << QStringList{notMade("VISUAL")} + each(visuals, broken)
        << visualMade + with(visualsCopied, 19, broken("20.bmp"));
    QTest::newRow("CopySourceArchive (4:15, Snow)")
        << 4 << 15 << 4 << "DELPHIFILES/source"
        << "files/source/Snow.rar"
        << QStringList{created(root), created("SOURCE"), copied("DELPHIFILES\\SOURCE")("Snow.rar")}
        << QStringList{"Этот файл уже существует в папке DELPHIFILES\\SOURCE"}
        << QStringList{notMade("SOURCE"), brokenSingle} << QStringList{created(root), created("SOURCE"), brokenSingle};
  }
  void everyRoutinesReports() {
    QFETCH(int, series);
    QFETCH(int, number);
    QFETCH(int, sample);
    QFETCH(QString, blocked);
    QFETCH(QString, missing);
    QFETCH(QStringList, first);
    QFETCH(QStringList, second);
    QFETCH(QStringList, noFolder);
    QFETCH(QStringList, noSource);
    const QString target = home_->filePath(QStringLiteral("DELPHIFILES"));
    Tutorial t;
    Pick(series, number);
    if (sample >= 0) Click(Form35->SampleButtons[std::size_t(sample)]);
    QStringList captions;  // of every box, all the application's title
    const auto press = [&] {
      const QStringList messages = Save(t);
      for (const auto& call : t.dialogs.calls)
        if (call.caption != QStringLiteral("Келмора DELPHI")) captions << call.caption;
      return messages;
    };
    QCOMPARE(press(), first);
    QCOMPARE(press(), second);
    QVERIFY(QDir(target).removeRecursively());
    QVERIFY(WriteFile(home_->filePath(blocked), {}));
    QCOMPARE(press(), noFolder);
    QVERIFY(QFileInfo(target).isDir() ? QDir(target).removeRecursively() : QFile::remove(target));
    QVERIFY(tree_->Remove(missing));
    QCOMPARE(press(), noSource);
    QCOMPARE(captions, QStringList());
  }

  void singleFileThenAlreadyThere() {
    Tutorial t;
    Pick(1, 3);
    QCOMPARE(Save(t),
             QStringList({"Папка DELPHIFILES успешно создана", "Файл  ARROWS.WMF создан в папке DELPHIFILES"}));
    QCOMPARE(t.dialogs.calls[0].caption, QStringLiteral("Келмора DELPHI"));
    QCOMPARE(Read(home_->filePath("DELPHIFILES/ARROWS.WMF")), Read(tree_->Path("files/ARROWS.WMF")));
    QCOMPARE(Save(t), QStringList{"Этот файл уже существует в папке DELPHIFILES"});
  }

  void buttonBitmapsAreCopiedAgainEachTime() {
    Tutorial t;
    Pick(3, 15);
    QStringList expected{"Папка DELPHIFILES успешно создана", "Папка BUTTONS успешно создана"};
    for (int i = 1; i <= 18; ++i)
      expected
          << QStringLiteral("Файл  button%1.bmp создан в папке DELPHIFILES\\BUTTONS").arg(i, 3, 10, QLatin1Char('0'));
    QCOMPARE(Save(t), expected);
    QCOMPARE(Save(t), expected.mid(2));
    QVERIFY(QFile::exists(home_->filePath("DELPHIFILES/buttons/button018.bmp")));
  }

  void gifFilesOnASecondPress() {
    Tutorial t;
    Pick(3, 12);
    Save(t);
    QStringList expected{"Файл GIFImage.dcu уже существует в папке DELPHIFILES\\GIF",
                         "Файл Music.wav уже существует в папке DELPHIFILES\\GIF"};
    for (int i = 1; i <= 20; ++i)
      expected << QStringLiteral("Файл  %1.gif создан в папке DELPHIFILES\\GIF").arg(i, 3, 10, QLatin1Char('0'));
    QCOMPARE(Save(t), expected);
  }

  void visualFilesSkipWhatIsThere() {
    const QString mine = home_->filePath("DELPHIFILES/visual/5.bmp");
    QVERIFY(WriteFile(mine, "pupil's own"));
    Tutorial t;
    Pick(4, 10);
    const QStringList messages = Save(t);
    QCOMPARE(messages.size(), 20);
    QCOMPARE(messages[4], QStringLiteral("Файл 5.bmp уже существует в папке DELPHIFILES\\VISUAL"));
    QCOMPARE(messages[5], QStringLiteral("Файл  6.bmp создан в папке DELPHIFILES\\VISUAL"));
    QCOMPARE(Read(mine), QByteArray("pupil's own"));
  }

  void aMissingSourceIsReportedAndTheRestGoesOn() {
    QVERIFY(tree_->Remove("files/STOP.WMF"));
    Tutorial t;
    Pick(1, 9);
    QCOMPARE(Save(t),
             QStringList({"Папка DELPHIFILES успешно создана", "Файл  CAR.WMF создан в папке DELPHIFILES",
                          "Файл  WOMEN.WMF создан в папке DELPHIFILES", "Ошибка при создании файла STOP.WMF"}));
    QVERIFY(!QFile::exists(home_->filePath("DELPHIFILES/STOP.WMF")));
  }

  // A source that cannot be read never empties a copy the pupil already has.
  void aFailedCopyLeavesAnExistingTargetAlone() {
    QVERIFY(tree_->Remove("files/buttons/button001.bmp"));
    const QString mine = home_->filePath("DELPHIFILES/buttons/button001.bmp");
    QVERIFY(WriteFile(mine, "kept"));
    Tutorial t;
    Pick(3, 15);
    QCOMPARE(Save(t).first(), QStringLiteral("Ошибка при создании файла button001.bmp"));
    QCOMPARE(Read(mine), QByteArray("kept"));
  }

  void aFolderThatCannotBeMade() {
    QVERIFY(WriteFile(home_->filePath("DELPHIFILES"), {}));
    Tutorial t;
    Pick(1, 5);
    QCOMPARE(Save(t), QStringList({"При создании папки DELPHIFILES произошла ошибка", "Ошибка при создании файла"}));
  }

  void sampleArchiveOf415() {
    Tutorial t;
    Pick(4, 15);
    Save(t);  // hidden until a sample: nothing
    QVERIFY(t.dialogs.calls.empty());
    Click(Form35->SampleButtons[7]);  // Tetris
    Click(Form35->SpeedButton2);
    QCOMPARE(Messages(t), QStringList({"Папка DELPHIFILES успешно создана", "Папка SOURCE успешно создана",
                                       "Файл  Tetris.rar создан в папке DELPHIFILES\\SOURCE"}));
    QVERIFY(QFile::exists(home_->filePath("DELPHIFILES/source/Tetris.rar")));
    QCOMPARE(Save(t), QStringList{"Этот файл уже существует в папке DELPHIFILES\\SOURCE"});
    // After a visit to the about box the choice is gone: the save copies nothing.
    Form35->Menu()->Find("N9")->Click();
    Click(Form35->Panel10);
    Save(t);
    QVERIFY(t.dialogs.calls.empty());
  }

  void copiesAreByteForByte() {
    QVERIFY(tree_->Write("files/TEST1.txt", QByteArray("\x00\x01\xff\r\n", 5)));
    QVERIFY(tree_->Write("files/TrayIcon.rar", QByteArray()));
    Tutorial t;
    Pick(3, 10);
    Click(Form35->SpeedButton2);
    QCOMPARE(Read(home_->filePath("DELPHIFILES/TEST1.txt")), QByteArray("\x00\x01\xff\r\n", 5));
    Click(Form35->NavPanel);
    t.dialogs.Clear();
    Pick(4, 14);
    Click(Form35->SpeedButton2);
    QCOMPARE(Messages(t), QStringList{"Файл  TrayIcon.rar создан в папке DELPHIFILES"});
    QCOMPARE(Read(home_->filePath("DELPHIFILES/TrayIcon.rar")), QByteArray());
  }

  // A copy that cannot be made whole is reported as failed, leaves nothing behind (so the next
  // press copies it again) and never damages what was there, neither a copy the pupil already
  // has nor the source itself.
  void badDisksAndBadSources_data() {
    QTest::addColumn<int>("series");
    QTest::addColumn<int>("number");
    QTest::addColumn<Setup>("setup");
    QTest::addColumn<bool>("kernelCopy");
    QTest::addColumn<QString>("source");  // in the content tree
    QTest::addColumn<QString>("target");  // in the home folder
    QTest::addColumn<QStringList>("firstPress");
    QTest::addColumn<Holds>("afterFirst");
    QTest::addColumn<QStringList>("secondPress");
    QTest::addColumn<Holds>("afterSecond");
    const QString folder = QStringLiteral("Папка DELPHIFILES успешно создана");
    const QString failed = QStringLiteral("Ошибка при создании файла");
    const QStringList buttons =
        ButtonMessages(QStringLiteral("Файл  button%1.bmp создан в папке DELPHIFILES\\BUTTONS"));
    const QStringList noButtons = ButtonMessages(failed + QStringLiteral(" button%1.bmp"));
    for (const bool kernel : {true, false}) {
      const char* way = kernel ? " (kernel copy)" : " (reads and writes)";
      QTest::addRow("disk full mid-copy%s", way)
          << 1 << 5 << Setup::DiskFull << kernel << "files/PARAL.BMP"
          << "DELPHIFILES/PARAL.BMP" << QStringList{folder, failed} << Holds::Nothing
          << QStringList{"Файл  PARAL.BMP создан в папке DELPHIFILES"} << Holds::Source;
      QTest::addRow("read error after 128 KiB%s", way)
          << 3 << 7 << Setup::ReadErrorAfter128KiB << kernel << "files/cool.avi"
          << "DELPHIFILES/cool.avi" << QStringList{folder, failed} << Holds::Nothing
          << QStringList{"Файл  cool.avi создан в папке DELPHIFILES"} << Holds::Source;
      QTest::addRow("first read fails over a good copy%s", way)
          << 3 << 15 << Setup::FirstReadFailsOverGoodCopy << kernel << "files/buttons/button001.bmp"
          << "DELPHIFILES/buttons/button001.bmp" << QStringList{failed + " button001.bmp"} + buttons.mid(1)
          << Holds::PupilsCopy << buttons << Holds::Source;
      QTest::addRow("same file through an aliasing folder%s", way)
          << 3 << 15 << Setup::SameFileViaAlias << kernel << "files/buttons/button001.bmp"
          << "delphifiles/buttons/button001.bmp" << noButtons << Holds::Source << noButtons << Holds::Source;
      QTest::addRow("named pipe as source%s", way) << 1 << 5 << Setup::NamedPipe << kernel << "files/PARAL.BMP"
                                                   << "DELPHIFILES/PARAL.BMP" << QStringList{folder, failed}
                                                   << Holds::Nothing << QStringList{failed} << Holds::Nothing;
      QTest::addRow("endless device as source%s", way) << 1 << 5 << Setup::EndlessDevice << kernel << "files/PARAL.BMP"
                                                       << "DELPHIFILES/PARAL.BMP" << QStringList{folder, failed}
                                                       << Holds::Nothing << QStringList{failed} << Holds::Nothing;
      QTest::addRow("empty device as source%s", way) << 1 << 5 << Setup::EmptyDevice << kernel << "files/PARAL.BMP"
                                                     << "DELPHIFILES/PARAL.BMP" << QStringList{folder, failed}
                                                     << Holds::Nothing << QStringList{failed} << Holds::Nothing;
    }
  }
  void badDisksAndBadSources() {
    QFETCH(int, series);
    QFETCH(int, number);
    QFETCH(Setup, setup);
    QFETCH(bool, kernelCopy);
    QFETCH(QString, source);
    QFETCH(QString, target);
    QFETCH(QStringList, firstPress);
    QFETCH(Holds, afterFirst);
    QFETCH(QStringList, secondPress);
    QFETCH(Holds, afterSecond);

    const QString sourcePath = tree_->Path(source);
    const QString targetPath = home_->filePath(target);
    const QByteArray pupils("the pupil's good copy");
    Faults faults{.kernelCopy = kernelCopy};
    std::optional<PipeRelease> release;
    switch (setup) {
      case Setup::DiskFull: faults.writeLimit = 16 * 1024; break;
      case Setup::ReadErrorAfter128KiB: {
        QByteArray film(300 * 1024, '\0');
        for (qsizetype i = 0; i < film.size(); ++i) film[i] = char(i * 7 + i / 4096);
        QVERIFY(tree_->Write(source, film));
        faults.readFile = QFileInfo(source).fileName();
        faults.readLimit = 128 * 1024;
        break;
      }
      case Setup::FirstReadFailsOverGoodCopy: {
        QVERIFY(QDir().mkpath(QFileInfo(targetPath).path()));
        QFile mine(targetPath);
        QVERIFY(mine.open(QIODevice::WriteOnly) && mine.write(pupils) == pupils.size());
        faults.readFile = QFileInfo(source).fileName();
        faults.readLimit = 0;
        break;
      }
      case Setup::SameFileViaAlias: QVERIFY(QFile::link(tree_->Path("files"), home_->filePath("delphifiles"))); break;
      case Setup::NamedPipe:
        QVERIFY(tree_->Remove(source));
        QCOMPARE(::mkfifo(QFile::encodeName(sourcePath).constData(), 0644), 0);
        release.emplace(sourcePath);
        break;
      case Setup::EndlessDevice:
        QVERIFY(tree_->Remove(source));
        QVERIFY(QFile::link("/dev/zero", sourcePath));
        faults.writeLimit = kEndless;
        break;
      case Setup::EmptyDevice:
        QVERIFY(tree_->Remove(source));
        QVERIFY(QFile::link("/dev/null", sourcePath));
        break;
    }
    const QByteArray original =
        afterFirst == Holds::Source || afterSecond == Holds::Source ? Read(sourcePath) : QByteArray();
    const auto holds = [&](Holds what) {
      switch (what) {
        case Holds::Nothing: return QByteArray("<missing>");
        case Holds::PupilsCopy: return pupils;
        case Holds::Source: return original;
      }
      return QByteArray();
    };
    // No temporary file stays beside the target.
    const auto leftovers = [&] {
      return QDir(QFileInfo(targetPath).path())
          .entryList(QStringList{".*"}, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    };

    Tutorial t;
    Pick(series, number);
    const auto tally = std::make_shared<CopyTally>();
    kp::SetCopyCalls(FaultyCalls(faults, tally));
    t.dialogs.Clear();
    Click(Form35->SpeedButton2);
    // The press gives up on what it cannot copy whole: a few calls for each of its files (18 at
    // the most), never a source that does not end written on until the disk is full, nor an
    // open() left waiting on a pipe.
    QVERIFY2(tally->calls <= 8 * 18 && tally->written < kEndless,
             qPrintable(QStringLiteral("%1 calls wrote %2 bytes").arg(tally->calls).arg(tally->written)));
    if (release) QCOMPARE(release->Freed(), 0);
    QCOMPARE(Messages(t), firstPress);
    QCOMPARE(Read(targetPath), holds(afterFirst));
    QCOMPARE(leftovers(), QStringList());

    // The disk is mended; the source is as before.
    kp::SetCopyCalls(setup == Setup::EndlessDevice ? FaultyCalls({.writeLimit = kEndless}) : kp::CopyCalls{});
    t.dialogs.Clear();
    Click(Form35->SpeedButton2);
    QCOMPARE(Messages(t), secondPress);
    QCOMPARE(Read(targetPath), holds(afterSecond));
    QCOMPARE(leftovers(), QStringList());
  }

  // A copy killed half-way left a hidden temporary of half the bitmap's size beside the bitmaps;
  // the next save removes it, copies all 18 and leaves the pupil's own hidden file alone.
  void aKilledCopysLeftoverGoesAtTheNextSave() {
    const QString folder = home_->filePath("DELPHIFILES/buttons");
    QVERIFY(QDir().mkpath(folder));
    const QByteArray half = Read(tree_->Path("files/buttons/button007.bmp")).left(300);
    QFile leftover(folder + "/.button007.bmp.5e1f00d2.tmp");
    QVERIFY(leftover.open(QIODevice::WriteOnly) && leftover.write(half) == half.size());
    leftover.close();
    QFile notes(folder + "/.notes.tmp");
    QVERIFY(notes.open(QIODevice::WriteOnly) && notes.write("the pupil's") > 0);
    notes.close();
    Tutorial t;
    Pick(3, 15);
    t.dialogs.Clear();
    Click(Form35->SpeedButton2);
    QCOMPARE(Messages(t), ButtonMessages(QStringLiteral("Файл  button%1.bmp создан в папке DELPHIFILES\\BUTTONS")));
    QStringList expected{".notes.tmp"};
    for (int i = 1; i <= 18; ++i) expected << QStringLiteral("button%1.bmp").arg(i, 3, 10, QLatin1Char('0'));
    QCOMPARE(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name),
             expected);
    QCOMPARE(Read(folder + "/button007.bmp"), Read(tree_->Path("files/buttons/button007.bmp")));
  }

  // The button bitmaps are copied over earlier copies, but not over one the pupil has made
  // read-only: that one is reported as failed and stays as it is, whoever runs the program.
  void aReadOnlyPupilFileIsKept() {
    const QString mine = home_->filePath("DELPHIFILES/buttons/button002.bmp");
    QVERIFY(WriteFile(mine, "the pupil's own button"));
    QCOMPARE(::chmod(QFile::encodeName(mine).constData(), 0444), 0);
    Tutorial t;
    Pick(3, 15);
    QStringList expected = ButtonMessages(QStringLiteral("Файл  button%1.bmp создан в папке DELPHIFILES\\BUTTONS"));
    expected[1] = QStringLiteral("Ошибка при создании файла button002.bmp");
    QCOMPARE(Save(t), expected);
    QCOMPARE(Read(mine), QByteArray("the pupil's own button"));
    QCOMPARE(QFileInfo(mine).permissions() & (QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther),
             QFile::Permissions());
  }

  // The same on a real file system too small for the picture, where the test may mount one.
  void aFullDiskLeavesNothingAndTheNextPressCopies() {
    const QString folder = home_->filePath("DELPHIFILES");
    QVERIFY(QDir().mkpath(folder));
    const QByteArray mountPoint = QFile::encodeName(folder);
    if (::mount("tmpfs", mountPoint.constData(), "tmpfs", 0, "size=16k") != 0)
      QSKIP("no file system can be mounted here");
    auto unmount = qScopeGuard([&] { ::umount2(mountPoint.constData(), MNT_DETACH); });
    Tutorial t;
    Pick(1, 5);
    QCOMPARE(Save(t), QStringList{"Ошибка при создании файла"});
    QCOMPARE(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
             QStringList());
    unmount.dismiss();
    QCOMPARE(::umount2(mountPoint.constData(), MNT_DETACH), 0);  // room again
    QCOMPARE(Save(t), QStringList{"Файл  PARAL.BMP создан в папке DELPHIFILES"});
    QCOMPARE(Read(home_->filePath("DELPHIFILES/PARAL.BMP")), Read(tree_->Path("files/PARAL.BMP")));
  }
};

QTEST_MAIN(ExerciseFilesTest)
#include "tst_exercise_files.moc"
