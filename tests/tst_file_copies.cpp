// The layer's file copy on its own: whole copies by either way of moving the bytes, refusals
// that leave everything as it was, and a file system that fills up.
#include "files.h"

#include <QtTest>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
QByteArray Pattern(qsizetype size) {
  QByteArray bytes(size, '\0');
  for (qsizetype i = 0; i < size; ++i) bytes[i] = char(i * 31 + i / 1000);
  return bytes;
}

bool WriteFile(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

QByteArray Read(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Everything in a folder, hidden files included.
QStringList Entries(const QString& folder) {
  return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

// How the bytes move.
enum class Way { Kernel, ReadsAndWrites, KernelGivesUpPartWay, KernelInSmallSteps };

kp::CopyCalls CallsFor(Way way) {
  const kp::CopyCalls real = kp::RealCopyCalls();
  switch (way) {
    case Way::Kernel: return {};
    case Way::ReadsAndWrites:
      return {.copyRange = [](int, int, size_t) -> ssize_t {
        errno = ENOSYS;
        return -1;
      }};
    case Way::KernelGivesUpPartWay:
      // As between two file systems: the first call copies, the next ones cannot.
      return {.copyRange = [real, calls = 0](int from, int to, size_t length) mutable -> ssize_t {
        if (calls++ > 0) {
          errno = EXDEV;
          return -1;
        }
        return real.copyRange(from, to, std::min<size_t>(length, 100 * 1024 + 3));
      }};
    case Way::KernelInSmallSteps:
      return {.copyRange = [real](int from, int to, size_t length) {
        return real.copyRange(from, to, std::min<size_t>(length, 4093));
      }};
  }
  return {};
}
}  // namespace

Q_DECLARE_METATYPE(Way)

class FileCopiesTest : public QObject {
  Q_OBJECT
 private slots:
  void init() { QVERIFY(dir_.emplace().isValid()); }
  void cleanup() {
    kp::SetCopyCalls({});
    dir_.reset();
  }

  void copiesWhole_data() {
    QTest::addColumn<Way>("way");
    QTest::addColumn<int>("size");
    const std::pair<const char*, Way> ways[] = {{"kernel", Way::Kernel},
                                                {"reads and writes", Way::ReadsAndWrites},
                                                {"kernel gives up part-way", Way::KernelGivesUpPartWay},
                                                {"kernel in small steps", Way::KernelInSmallSteps}};
    for (const auto& [name, way] : ways)
      for (const int size : {0, 1, 300 * 1024 + 5, 3 * 1024 * 1024 + 17})
        QTest::addRow("%s, %d bytes", name, size) << way << size;
  }
  void copiesWhole() {
    QFETCH(Way, way);
    QFETCH(int, size);
    const QByteArray bytes = Pattern(size);
    QVERIFY(WriteFile(Path("source.bin"), bytes));
    QVERIFY(WriteFile(Path("target.bin"), QByteArray(5 * 1024 * 1024, 'o')));  // an older, longer copy
    kp::SetCopyCalls(CallsFor(way));
    QVERIFY(kp::CopyFileBytes(Path("source.bin"), Path("target.bin")));
    QCOMPARE(Read(Path("target.bin")), bytes);
    QCOMPARE(Entries(dir_->path()), QStringList({"source.bin", "target.bin"}));
  }

  // Nothing is written and nothing is left behind; the target, where there is one, keeps its bytes.
  void refusals_data() {
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("target");
    QTest::addRow("missing source") << "none.bin"
                                    << "mine.bin";
    QTest::addRow("folder as source") << "DIR"
                                      << "mine.bin";
    QTest::addRow("source is the target") << "mine.bin"
                                          << "mine.bin";
    QTest::addRow("same file through another folder, other letter case") << "DIR/mine.bin"
                                                                         << "LOWER/MINE.BIN";
    QTest::addRow("folder as target") << "DIR/mine.bin"
                                      << "DIR";
    QTest::addRow("missing target folder") << "DIR/mine.bin"
                                           << "none/mine.bin";
  }
  void refusals() {
    QFETCH(QString, source);
    QFETCH(QString, target);
    QVERIFY(WriteFile(Path("mine.bin"), "the pupil's own"));
    QVERIFY(QDir(dir_->path()).mkdir("DIR"));
    QVERIFY(QFile::link(Path("mine.bin"), Path("DIR/mine.bin")));
    QVERIFY(QFile::link(dir_->path(), Path("lower")));  // the whole folder again, under another name
    QVERIFY(!kp::CopyFileBytes(Path(source), Path(target)));
    QCOMPARE(Read(Path("mine.bin")), QByteArray("the pupil's own"));
    QCOMPARE(Entries(dir_->path()), QStringList({"DIR", "lower", "mine.bin"}));
    QCOMPARE(Entries(Path("DIR")), QStringList{"mine.bin"});
  }

  // The copy counts only once it is on the disk: a failing sync keeps the older copy.
  void aFailingSyncKeepsTheOlderCopy() {
    QVERIFY(WriteFile(Path("source.bin"), Pattern(70000)));
    QVERIFY(WriteFile(Path("target.bin"), "older"));
    int syncs = 0;
    kp::SetCopyCalls({.sync = [&syncs](int) {
      ++syncs;
      errno = EIO;
      return -1;
    }});
    QVERIFY(!kp::CopyFileBytes(Path("source.bin"), Path("target.bin")));
    QCOMPARE(syncs, 1);
    QCOMPARE(Read(Path("target.bin")), QByteArray("older"));
    QCOMPARE(Entries(dir_->path()), QStringList({"source.bin", "target.bin"}));
  }

  // A read-only source, as on a read-only medium, gives a copy the pupil can change.
  void aReadOnlySourceGivesAWritableCopy() {
    QVERIFY(WriteFile(Path("source.bin"), "read only"));
    QVERIFY(QFile::setPermissions(Path("source.bin"), QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    const mode_t previous = ::umask(022);
    const bool copied = kp::CopyFileBytes(Path("source.bin"), Path("target.bin"));
    ::umask(previous);
    QVERIFY(copied);
    struct stat info {};
    QCOMPARE(::stat(QFile::encodeName(Path("target.bin")).constData(), &info), 0);
    QCOMPARE(info.st_mode & 0777, mode_t(0644));
  }

  // A copy the pupil has made read-only stays as it is, whoever runs the program: root, who may
  // write any file, as well. Read-only is the owner's missing write permission.
  void aReadOnlyTargetIsLeftAlone_data() {
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("kept");
    QTest::newRow("0400") << 0400 << true;
    QTest::newRow("0444") << 0444 << true;
    QTest::newRow("0466: others may write, its owner not") << 0466 << true;
    QTest::newRow("0644: not read-only") << 0644 << false;
  }
  void aReadOnlyTargetIsLeftAlone() {
    QFETCH(int, mode);
    QFETCH(bool, kept);
    QVERIFY(WriteFile(Path("source.bin"), "new"));
    QVERIFY(WriteFile(Path("target.bin"), "kept"));
    QCOMPARE(::chmod(QFile::encodeName(Path("target.bin")).constData(), mode_t(mode)), 0);
    QCOMPARE(kp::CopyFileBytes(Path("source.bin"), Path("target.bin")), !kept);
    QCOMPARE(Read(Path("target.bin")), QByteArray(kept ? "kept" : "new"));
    QCOMPARE(Entries(dir_->path()), QStringList({"source.bin", "target.bin"}));
  }

  // A copy killed half-way (a power cut, a kill) leaves its hidden temporary. The next copy into
  // that folder removes such leftovers, and only those: the pupil's own hidden files, names that
  // merely look alike, a folder or a link of that name, and the temporary of a copy still at
  // work (which holds a lock on it) all stay.
  void leftoversOfKilledCopiesGo() {
    QVERIFY(WriteFile(Path("source.bin"), Pattern(70000)));
    QVERIFY(QDir(dir_->path()).mkdir("DIR"));
    const QStringList leftovers{".PARAL.BMP.0123abcd.tmp", ".source.bin.ffffffff.tmp", ".a b.00000000.tmp"};
    for (const QString& name : leftovers) QVERIFY(WriteFile(Path("DIR/" + name), Pattern(35000)));
    const QStringList pupils{".notes.tmp",
                             ".PARAL.BMP.0123abc.tmp",
                             ".PARAL.BMP.0123ABCD.tmp",
                             ".PARAL.BMP.0123abcd.tmp~",
                             "PARAL.BMP.0123abcd.tmp",
                             "..0123abcd.tmp"};
    for (const QString& name : pupils) QVERIFY(WriteFile(Path("DIR/" + name), "the pupil's"));
    QVERIFY(QDir(Path("DIR")).mkdir(".folder.0123abcd.tmp"));
    QVERIFY(WriteFile(Path("elsewhere.bin"), "not in the folder"));
    QVERIFY(QFile::link(Path("elsewhere.bin"), Path("DIR/.link.0123abcd.tmp")));
    QVERIFY(WriteFile(Path("DIR/.busy.bin.89abcdef.tmp"), "half of a copy at work"));
    const int busy = ::open(QFile::encodeName(Path("DIR/.busy.bin.89abcdef.tmp")).constData(), O_RDONLY | O_CLOEXEC);
    QVERIFY(busy >= 0);
    const auto release = qScopeGuard([busy] { ::close(busy); });
    QCOMPARE(::flock(busy, LOCK_EX), 0);

    QVERIFY(kp::CopyFileBytes(Path("source.bin"), Path("DIR/target.bin")));
    QStringList expected = pupils;
    expected << ".folder.0123abcd.tmp"
             << ".link.0123abcd.tmp"
             << ".busy.bin.89abcdef.tmp"
             << "target.bin";
    expected.sort();
    QCOMPARE(Entries(Path("DIR")), expected);
    QCOMPARE(Read(Path("DIR/target.bin")), Pattern(70000));
    QCOMPARE(Read(Path("elsewhere.bin")), QByteArray("not in the folder"));
    // Once that copy is gone, its temporary is a leftover too.
    ::flock(busy, LOCK_UN);
    QVERIFY(kp::CopyFileBytes(Path("source.bin"), Path("DIR/target.bin")));
    expected.removeAll(".busy.bin.89abcdef.tmp");
    QCOMPARE(Entries(Path("DIR")), expected);
  }

  // A real file system too small for the file, where the test may mount one.
  void aSmallFileSystemFillsUp() {
    QVERIFY(QDir(dir_->path()).mkdir("small"));
    const QByteArray mountPoint = QFile::encodeName(Path("small"));
    if (::mount("tmpfs", mountPoint.constData(), "tmpfs", 0, "size=16k") != 0)
      QSKIP("no file system can be mounted here");
    const auto unmount = qScopeGuard([&] { ::umount2(mountPoint.constData(), MNT_DETACH); });
    QVERIFY(WriteFile(Path("PARAL.BMP"), Pattern(57654)));
    QVERIFY(WriteFile(Path("small.bmp"), Pattern(4000)));
    for (const Way way : {Way::Kernel, Way::ReadsAndWrites}) {
      kp::SetCopyCalls(CallsFor(way));
      QVERIFY(!kp::CopyFileBytes(Path("PARAL.BMP"), Path("small/PARAL.BMP")));
      QCOMPARE(Entries(Path("small")), QStringList());
      QVERIFY(kp::CopyFileBytes(Path("small.bmp"), Path("small/small.bmp")));
      QCOMPARE(Read(Path("small/small.bmp")), Pattern(4000));
      QVERIFY(QFile::remove(Path("small/small.bmp")));
    }
  }

 private:
  QString Path(const QString& name) const { return dir_->filePath(name); }
  std::optional<QTemporaryDir> dir_;
};

QTEST_MAIN(FileCopiesTest)
#include "tst_file_copies.moc"
