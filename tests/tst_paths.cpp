// Content paths in any letter case: the name as written is tried first, and a folder is listed
// at most once while it stays unchanged, counted in listings and entries read rather than timed.
#include "KelLogo.h"
#include "harness.h"
#include "paths.h"

#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

// Listings and entries read while it lives.
class ListingCounter {
 public:
  ListingCounter() : start_(kp::FolderListingsRead()) {}
  qint64 listings() const { return kp::FolderListingsRead().listings - start_.listings; }
  qint64 entries() const { return kp::FolderListingsRead().entries - start_.entries; }

 private:
  kp::FolderListingWork start_;
};

// Gives the folder a modification time long past, as a tree copied from an old disc has: a
// listing of a folder changed in the last moments is not trusted to stay as read.
bool Settle(const QString& folder) {
  const timespec times[2] = {{.tv_sec = 1'000'000'000, .tv_nsec = 0}, {.tv_sec = 1'000'000'000, .tv_nsec = 0}};
  return ::utimensat(AT_FDCWD, QFile::encodeName(folder).constData(), times, 0) == 0;
}

// A folder made the working directory while it lives.
class Folder : public QTemporaryDir {
 public:
  Folder() : previous_(QDir::currentPath()) { QDir::setCurrent(path()); }
  ~Folder() { QDir::setCurrent(previous_); }

 private:
  QString previous_;
};

}  // namespace

class TstPaths : public QObject {
  Q_OBJECT

 private slots:
  void exactNameIsNotListed() {
    Folder folder;
    QVERIFY(WriteFile(u"Doc/Topic/Logo.RTF"_s, "x"));
    QVERIFY(Settle(u"Doc/Topic"_s));
    const ListingCounter counter;
    QCOMPARE(kp::ResolveContentPath(u"Doc\\Topic\\Logo.RTF"_s), u"Doc/Topic/Logo.RTF"_s);
    QCOMPARE(counter.listings(), 0);
    // a name not there as written is looked for in the listing, read once
    QCOMPARE(kp::ResolveContentPath(u"Doc/Topic/missing.rtf"_s), u"Doc/Topic/missing.rtf"_s);
    QCOMPARE(kp::ResolveContentPath(u"Doc/Topic/missing.rtf"_s), u"Doc/Topic/missing.rtf"_s);
    QCOMPARE(counter.listings(), 1);
  }

  void listedOnceWhileUnchanged() {
    Folder folder;
    for (int i = 0; i < 100; ++i) QVERIFY(WriteFile(u"PICTURES/PIC%1.BMP"_s.arg(i), "x"));
    QVERIFY(Settle(u"."_s) && Settle(u"PICTURES"_s));
    const ListingCounter counter;
    for (int round = 0; round < 3; ++round)
      for (int i = 0; i < 100; ++i)
        QCOMPARE(kp::ResolveContentPath(u"pictures\\pic%1.bmp"_s.arg(i)), u"PICTURES/PIC%1.BMP"_s.arg(i));
    QCOMPARE(kp::ResolveContentPath(u"pictures\\none.bmp"_s), u"PICTURES/none.bmp"_s);
    QCOMPARE(counter.listings(), 2);  // the working folder and PICTURES, once each
    QCOMPARE(counter.entries(), 1 + 100);
  }

  // A folder that changes is listed anew: a file added, one renamed, the folder replaced.
  void changedFolderIsListedAgain() {
    Folder folder;
    QVERIFY(WriteFile(u"SOUND/DING.WAV"_s, "x"));
    QVERIFY(Settle(u"SOUND"_s));
    QCOMPARE(kp::ResolveContentPath(u"SOUND/ding.wav"_s), u"SOUND/DING.WAV"_s);
    QVERIFY(WriteFile(u"SOUND/NOTIFY.WAV"_s, "x"));
    QCOMPARE(kp::ResolveContentPath(u"SOUND/notify.wav"_s), u"SOUND/NOTIFY.WAV"_s);
    QVERIFY(QFile::rename(u"SOUND/DING.WAV"_s, u"SOUND/Ding.Wav"_s));
    QCOMPARE(kp::ResolveContentPath(u"SOUND/ding.wav"_s), u"SOUND/Ding.Wav"_s);
    QVERIFY(QDir(u"SOUND"_s).removeRecursively());
    QVERIFY(WriteFile(u"SOUND/REC.WAV"_s, "x"));
    QVERIFY(Settle(u"SOUND"_s));
    QCOMPARE(kp::ResolveContentPath(u"SOUND/ding.wav"_s), u"SOUND/ding.wav"_s);
    QCOMPARE(kp::ResolveContentPath(u"SOUND/rec.wav"_s), u"SOUND/REC.WAV"_s);
  }

  // Of names that differ only in letter case, the one written wins, else the first in code order.
  void namesInBothCases() {
    Folder folder;
    QVERIFY(WriteFile(u"pair/a.txt"_s, "lower"));
    QVERIFY(WriteFile(u"pair/A.txt"_s, "upper"));
    QCOMPARE(kp::ResolveContentPath(u"pair\\a.txt"_s), u"pair/a.txt"_s);
    QCOMPARE(kp::ResolveContentPath(u"pair\\A.TXT"_s), u"pair/A.txt"_s);
  }

  // The sample tree copied with upper-case names, as from a CD, and 200,000 more entries in its
  // top folder: the tutorial starts as in the sample tree, listing each folder it opens a file
  // in once, the 200,000 entries read once; started again in the unchanged tree it lists none.
  void startUpInATreeOfOtherLetterCase() {
    Folder folder;
    const QDir source(GeneratedTree());
    QVERIFY(source.exists());
    QDirIterator it(source.path(), QDir::Files, QDirIterator::Subdirectories);
    qint64 files = 0;
    while (it.hasNext()) {
      const QString file = it.next();
      const QString target = source.relativeFilePath(file).toUpper();
      QVERIFY(QDir().mkpath(QFileInfo(target).path()));
      QVERIFY(QFile::link(QFileInfo(file).absoluteFilePath(), target));
      ++files;
    }
    constexpr int kEntries = 200'000;
    for (int i = 0; i < kEntries; ++i)
      QVERIFY(::symlink("nowhere", QFile::encodeName(u"ENTRY%1"_s.arg(i)).constData()) == 0);
    QDirIterator folders(u"."_s, QDir::Dirs | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    qint64 tree = 1;
    while (folders.hasNext()) {
      QVERIFY(Settle(folders.next()));
      ++tree;
    }
    QVERIFY(Settle(u"."_s));

    const ListingCounter counter;
    {
      Tutorial t;
      QCOMPARE(t.dialogs.Errors(), QStringList());
      QVERIFY(Form1->Visible());
    }
    QVERIFY2(counter.listings() > 0 && counter.listings() <= tree, qPrintable(QString::number(counter.listings())));
    QVERIFY2(counter.entries() <= kEntries + files + tree, qPrintable(QString::number(counter.entries())));
    const ListingCounter again;
    {
      Tutorial t;
      QCOMPARE(t.dialogs.Errors(), QStringList());
    }
    QCOMPARE(again.listings(), 0);
  }
};

QTEST_MAIN(TstPaths)
#include "tst_paths.moc"
