// The sample content tree the build writes: every file the program's tables name, and Vostrel
// where exercise 2:11 starts it.
#include "codepages.h"
#include "content_catalogue.h"
#include "harness.h"
#include "paths.h"
#include "rtf_reader.h"

#include <QFileInfo>
#include <QTextDocument>
#include <QtTest>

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
