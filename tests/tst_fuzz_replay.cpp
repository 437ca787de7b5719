// Replays what the fuzz targets found, and their seeds, through the same entry points, so that
// a fixed fault stays fixed without running the fuzzer. A broken promise fails its own case with
// the entry point's reason; a sanitizer report still ends the suite.
#include "entries.h"

#include <QDir>
#include <QFile>
#include <QTest>

// The fuzzer counts an allocation past its RSS limit (2 GB) as a finding even when the memory
// is never touched; under AddressSanitizer the replay refuses the same allocation, so such a
// finding fails here too. Options given in ASAN_OPTIONS still come first.
extern "C" const char* __asan_default_options() { return "max_allocation_size_mb=2048"; }

namespace {

QString FuzzDir() { return QStringLiteral(KELMORA_FUZZ_DIR); }

QString Name(const kfuzz::Target& target) {
  return QString::fromUtf8(target.name.data(), qsizetype(target.name.size()));
}

struct BrokenPromise {
  QString what;
};

QStringList Inputs(const QString& folder) { return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name); }

}  // namespace

class TestFuzzReplay : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    kfuzz::SetFailureHandler([](const char* what) { throw BrokenPromise{QString::fromUtf8(what)}; });
  }

  void cleanupTestCase() { kfuzz::SetFailureHandler(nullptr); }

  // Every finding is replayed; the seeds cover each format's features (CMYK and progressive
  // JPEG, RLE bitmaps, extensible and ADPCM WAV, deep RTF nesting, \bin, \u overflow, \pict...).
  void replay_data() {
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("file");
    for (const kfuzz::Target& target : kfuzz::kTargets) {
      const QString name = Name(target);
      for (const char* kind : {"findings", "seeds"}) {
        const QString folder = QStringLiteral("%1/%2/%3").arg(FuzzDir(), QLatin1String(kind), name);
        for (const QString& file : Inputs(folder))
          QTest::newRow(qPrintable(QStringLiteral("%1/%2/%3").arg(name, QLatin1String(kind), file)))
              << name << folder + u'/' + file;
      }
    }
  }

  void replay() {
    QFETCH(QString, target);
    QFETCH(QString, file);
    const kfuzz::Target* entry = kfuzz::FindTarget(target.toStdString());
    QVERIFY(entry);
    QFile input(file);
    QVERIFY2(input.open(QIODevice::ReadOnly), qPrintable(file));
    const QByteArray data = input.readAll();
    try {
      QCOMPARE(entry->entry(reinterpret_cast<const std::uint8_t*>(data.constData()), std::size_t(data.size())), 0);
    } catch (const BrokenPromise& broken) {
      QFAIL(qPrintable(broken.what));
    }
  }

  // The replay is only as good as its inputs: a moved folder must not pass as an empty one.
  void everyTargetHasSeeds_data() {
    QTest::addColumn<QString>("target");
    for (const kfuzz::Target& target : kfuzz::kTargets) QTest::newRow(target.name.data()) << Name(target);
  }

  void everyTargetHasSeeds() {
    QFETCH(QString, target);
    QVERIFY2(Inputs(QStringLiteral("%1/seeds/%2").arg(FuzzDir(), target)).size() >= 10, qPrintable(target));
  }
};

QTEST_MAIN(TestFuzzReplay)
#include "tst_fuzz_replay.moc"
