// The sample content tree the build writes: every file the program's tables name, and Vostrel
// where exercise 2:11 starts it.
#include "codepages.h"
#include "content_catalogue.h"
#include "harness.h"
#include "paths.h"
#include "rtf_reader.h"

#include <QDirIterator>
#include <QFileInfo>
#include <QTextDocument>
#include <QtTest>
#include <sys/stat.h>

namespace {
// Every entry below ROOT, links not followed: its path, its kind, and what a link names.
QStringList Entries(const QString& root) {
  QStringList entries;
  QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                  QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QFileInfo info(it.next());
    const QString path = QDir(root).relativeFilePath(info.filePath());
    entries << (info.isSymLink() ? path + QStringLiteral(" -> ") + info.symLinkTarget()
                : info.isDir()   ? path + QLatin1Char('/')
                                 : path);
  }
  entries.sort();
  return entries;
}
}  // namespace

class SampleTreeTest : public QObject {
  Q_OBJECT
 private slots:
  void everyCatalogueFileIsThere() {
    const QString previous = QDir::currentPath();
    QVERIFY(QDir::setCurrent(GeneratedTree()));
    const auto files = ContentCatalogue();
    QVERIFY(files.size() >= 17);
    for (const ContentFile& file : files) {
      const QFileInfo info(kp::ResolveContentPath(QString::fromUtf8(file.path)));
      QVERIFY2(info.isFile() && info.size() > 0, file.path);
    }
    QDir::setCurrent(previous);
  }

  // The suites' content trees share one folder: whatever a test did to it, the next tree is the
  // generated one again, and the generated tree itself is never touched.
  void everyTreeStartsAsTheBuildMadeIt() {
    const QStringList generated = Entries(GeneratedTree());
    QStringList linked;
    for (const QString& entry : generated)
      linked << (entry.endsWith(QLatin1Char('/')) ? entry
                                                  : entry + QStringLiteral(" -> ") + GeneratedTree() + '/' + entry);
    QString root;
    {
      ContentTree tree;
      QVERIFY(tree.Ok());
      root = tree.Root();
      QCOMPARE(QDir::currentPath(), root);
      QCOMPARE(Entries(root), linked);
      QVERIFY(tree.Remove("sound/ding.wav"));
      QVERIFY(tree.Write("doc/topic/logoS.rtf", "{\\rtf1 damaged}"));
      QVERIFY(tree.Write("new/folder/file.txt", "new"));
      QVERIFY(QFile::rename(tree.Path("xmages/logo"), tree.Path("xmages/LOGO")));
      QVERIFY(tree.Remove("doc/topic/jazik/jaz01.rtf"));
      QVERIFY(QDir().mkpath(tree.Path("doc/topic/jazik/jaz01.rtf/inside")));
      QVERIFY(QFile::link("/dev/zero", tree.Path("files/STOP.WMF.zero")));
      QCOMPARE(::chmod(QFile::encodeName(tree.Path("doc/upr")).constData(), 0), 0);
      QVERIFY(Entries(root) != linked);
    }
    ContentTree again;
    QVERIFY(again.Ok());
    QCOMPARE(again.Root(), root);
    QCOMPARE(Entries(root), linked);
    QCOMPARE(Entries(GeneratedTree()), generated);
    {
      ContentTree another;  // while the first lives: a folder of its own
      QVERIFY(another.Ok());
      QVERIFY(another.Root() != root);
      QCOMPARE(Entries(another.Root()), linked);
    }
  }

  void welcomeTextsAreRussianRtf() {
    QFile file(GeneratedTree() + "/doc/topic/logoS.rtf");
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    QVERIFY(bytes.startsWith("{\\rtf1\\ansi\\ansicpg1251"));
    QTextDocument doc;
    QVERIFY(kp::ReadRtf(bytes, doc, QFont()).ok);
    QVERIFY(doc.toPlainText().contains(QStringLiteral("Справочники по среде Delphi")));
  }

  void vostrelStandsWhereItsExerciseStartsIt() {
    const QFileInfo program(GeneratedTree() + "/programs/prog2/upr11/Vostrel.exe");
    QVERIFY(program.isFile());
    QVERIFY(program.isExecutable());
    QFile listing(GeneratedTree() + "/programs/prog2/upr11/Unit1.pas");
    QVERIFY(listing.open(QIODevice::ReadOnly));
    const QByteArray bytes = listing.readAll();
    QVERIFY(bytes.startsWith("unit Unit1;\r\n"));
    QVERIFY(!bytes.contains("\n\n"));  // every line ends in CR LF
    const QString text = kp::DecodeCodePage(1251, bytes);
    QVERIFY(text.contains(QStringLiteral("{ сумма на главной диагонали }")));
    QVERIFY(text.contains(QStringLiteral("StringGrid1.Cells[i, j] := IntToStr(Round(Sin(Random(101)) * 100));")));
    QVERIFY(text.trimmed().endsWith(QStringLiteral("end.")));
  }
};

QTEST_MAIN(SampleTreeTest)
#include "tst_sample_tree.moc"
