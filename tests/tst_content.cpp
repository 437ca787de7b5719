#include "codepages.h"
#include "content_writers.h"
#include "picture_codecs.h"

#include <QBuffer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImageReader>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <set>

namespace {

std::uint32_t U32(const QByteArray& b, int at) {
  std::uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(b[at + i]);
  return v;
}

std::uint16_t U16(const QByteArray& b, int at) {
  return std::uint16_t(static_cast<unsigned char>(b[at]) | (static_cast<unsigned char>(b[at + 1]) << 8));
}

std::int16_t Sample(const QByteArray& wave, qsizetype index) { return std::int16_t(U16(wave, int(44 + 2 * index))); }

QByteArray ReadAll(const QString& fileName) {
  QFile file(fileName);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// QVERIFY2 builds its message even when the check passes, so error() must not be called blindly.
template <typename T>
QByteArray Why(const std::expected<T, QString>& result) {
  return result ? QByteArray() : result.error().toLocal8Bit();
}

// Relative path -> bytes of every file under root.
QMap<QString, QByteArray> Snapshot(const QString& root) {
  QMap<QString, QByteArray> files;
  QDirIterator it(root, QDir::Files, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString name = it.next();
    files.insert(QDir(root).relativeFilePath(name), ReadAll(name));
  }
  return files;
}

const std::vector<ContentFile> kSampleTree = {
    {"xmages\\logo\\logo.bmp", ContentKind::Bitmap, "Келмора DELPHI"},
    {"xmages\\small.bmp", ContentKind::Bitmap, "Кнопка"},
    {"xmages\\anim\\flag.gif", ContentKind::AnimatedGif, "Флаг"},
    {"xmages\\anim\\disc.gif", ContentKind::AnimatedGif, "Диск"},
    {"sound/ding.wav", ContentKind::Wave, "Звонок"},
    {"doc\\topic\\logoS.rtf", ContentKind::Rtf, "Первая программа"},
    {"doc\\photo.jpg", ContentKind::Jpeg, "Фотография"},
    {"doc\\example\\Unit1.pas", ContentKind::Listing, "Счётчик нажатий"},
    {"doc\\topic\\logoS.rtf", ContentKind::Rtf, "Первая программа"},  // listed twice
};

}  // namespace

class TestContent : public QObject {
  Q_OBJECT

 private slots:
  void pathMapping_data() {
    QTest::addColumn<QString>("windows");
    QTest::addColumn<QString>("local");
    QTest::newRow("backslashes") << "doc\\topic\\logoS.rtf"
                                 << "doc/topic/logoS.rtf";
    QTest::newRow("forward slashes") << "sound/ding.wav"
                                     << "sound/ding.wav";
    QTest::newRow("mixed, case kept") << "xmages\\Logo/LOGO.bmp"
                                      << "xmages/Logo/LOGO.bmp";
    QTest::newRow("doubled and dot") << "doc\\\\.\\a.rtf"
                                     << "doc/a.rtf";
  }
  void pathMapping() {
    QFETCH(QString, windows);
    QFETCH(QString, local);
    const auto mapped = kc::LocalContentPath(windows);
    QVERIFY2(mapped.has_value(), Why(mapped).constData());
    QCOMPARE(*mapped, local);
  }

  void pathOutsideTreeRefused_data() {
    QTest::addColumn<QString>("windows");
    QTest::newRow("parent") << "..\\x.bmp";
    QTest::newRow("inner parent") << "doc\\..\\..\\x.bmp";
    QTest::newRow("drive") << "C:\\x.bmp";
    QTest::newRow("root") << "\\x.bmp";
    QTest::newRow("unix root") << "/etc/x.bmp";
    QTest::newRow("empty") << "";
  }
  void pathOutsideTreeRefused() {
    QFETCH(QString, windows);
    QVERIFY(!kc::LocalContentPath(windows).has_value());
  }

  void bitmap_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QSize>("size");
    QTest::newRow("logo") << "xmages\\logo\\logo.bmp" << QSize(417, 369);
    QTest::newRow("delphi, name case ignored") << "xmages\\DELPHI.BMP" << QSize(137, 169);
    QTest::newRow("borland, odd row padding") << "xmages\\borland.bmp" << QSize(169, 97);
    QTest::newRow("other") << "xmages\\other.bmp" << QSize(160, 120);
  }
  void bitmap() {
    QFETCH(QString, path);
    QFETCH(QSize, size);
    const QByteArray bmp = kc::MakeBitmap(path, QStringLiteral("Образец рисунка"));
    const int stride = (size.width() * 3 + 3) & ~3;
    QVERIFY(bmp.startsWith("BM"));
    QCOMPARE(U32(bmp, 2), std::uint32_t(bmp.size()));
    QCOMPARE(U32(bmp, 10), 54u);
    QCOMPARE(U32(bmp, 14), 40u);
    QCOMPARE(int(U32(bmp, 18)), size.width());
    QCOMPARE(int(U32(bmp, 22)), size.height());  // positive: bottom-up
    QCOMPARE(U16(bmp, 26), 1);
    QCOMPARE(U16(bmp, 28), 24);
    QCOMPARE(U32(bmp, 30), 0u);
    QCOMPARE(bmp.size(), 54 + stride * size.height());

    const QImage image = QImage::fromData(bmp, "BMP");
    QCOMPARE(image.size(), size);
    QCOMPARE(image.pixel(0, size.height() - 1) & 0xffffff, kc::kBitmapBackground & 0xffffff);
    // The program's own decoder sees the same picture.
    const auto decoded = kp::DecodeBmp(bmp);
    QVERIFY2(decoded.has_value(), Why(decoded).constData());
    QCOMPARE(decoded->convertToFormat(QImage::Format_RGB32), image.convertToFormat(QImage::Format_RGB32));

    // A picture, not a flat field: most of it is drawn, and in several colours.
    int drawn = 0;
    std::set<QRgb> colours;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x) {
        const QRgb px = image.pixel(x, y) & 0xffffff;
        colours.insert(px);
        drawn += px != (kc::kBitmapBackground & 0xffffff);
      }
    QVERIFY2(drawn > image.width() * image.height() / 2, qPrintable(QString::number(drawn)));
    QVERIFY(colours.size() > 50);
  }

  void bitmapShowsTitle() {
    const QByteArray a = kc::MakeBitmap(u"x.bmp", QStringLiteral("Форма"));
    const QByteArray b = kc::MakeBitmap(u"x.bmp", QStringLiteral("Кнопка"));
    QCOMPARE(a.size(), b.size());
    QVERIFY(a != b);
  }

  // A title such as "   Виды операторов" is drawn centred as if it had no leading blanks.
  void titleBlanksDoNotShiftIt() {
    const QString title = QStringLiteral("Виды операторов языка Object Pascal");
    const QString indented = QStringLiteral("   ") + title;
    QCOMPARE(kc::MakeBitmap(u"x.bmp", indented), kc::MakeBitmap(u"x.bmp", title));
    const auto jpeg = kc::MakeJpeg(u"x.jpg", indented, QSize(200, 120));
    const auto plain = kc::MakeJpeg(u"x.jpg", title, QSize(200, 120));
    QVERIFY(jpeg.has_value() && plain.has_value());
    QCOMPARE(*jpeg, *plain);
  }

  void animatedGif_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("side");
    QTest::newRow("flag") << "xmages\\flag.gif" << 33;
    QTest::newRow("smile") << "xmages\\smile.gif" << 25;
    QTest::newRow("wink") << "xmages\\Wink.GIF" << 25;
    QTest::newRow("disc") << "xmages\\disc.gif" << 21;
    QTest::newRow("other") << "xmages\\other.gif" << 33;
  }
  void animatedGif() {
    QFETCH(QString, path);
    QFETCH(int, side);
    const auto gif = kc::MakeAnimatedGif(path);
    QVERIFY2(gif.has_value(), Why(gif).constData());
    QVERIFY(gif->startsWith("GIF89a"));
    QVERIFY(gif->contains("NETSCAPE2.0"));

    QByteArray bytes = *gif;
    QBuffer buffer(&bytes);
    QImageReader reader(&buffer, "gif");
    QVERIFY(reader.canRead());
    QCOMPARE(reader.size(), QSize(side, side));
    QVERIFY2(reader.imageCount() >= 6 && reader.imageCount() <= 10, qPrintable(QString::number(reader.imageCount())));
    QList<QImage> frames;
    for (QImage frame = reader.read(); !frame.isNull(); frame = reader.read())
      frames << frame.convertToFormat(QImage::Format_ARGB32);
    QCOMPARE(frames.size(), reader.imageCount());
    QCOMPARE(reader.loopCount(), -1);  // forever

    const QImage& first = frames.front();
    QCOMPARE(first.size(), QSize(side, side));
    QCOMPARE(qAlpha(first.pixel(0, 0)), 0);  // corners show the page
    int opaque = 0;
    for (int y = 0; y < side; ++y)
      for (int x = 0; x < side; ++x) opaque += qAlpha(first.pixel(x, y)) == 255;
    QVERIFY2(opaque > side * side / 4, qPrintable(QString::number(opaque)));
    QVERIFY(std::any_of(frames.begin() + 1, frames.end(), [&](const QImage& f) { return f != first; }));

    const auto probed = kp::ProbeGif(*gif);
    QVERIFY2(probed.has_value(), Why(probed).constData());
    QCOMPARE(probed->size, QSize(side, side));
    QCOMPARE(probed->frameCount, int(frames.size()));
  }

  // Every spot that shows a decoration, with the image's size on its screen: the picture must
  // fit each of them whole, as a centring spot cuts what is larger and another shows only the
  // top-left part.
  void decorationFitsEverySpot_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QSize>("spot");
    const QString flag = QStringLiteral("xmages\\logo\\flag.gif");
    const QString smile = QStringLiteral("xmages\\logo\\smile.gif");
    const QString wink = QStringLiteral("xmages\\logo\\wink.gif");
    const QString disc = QStringLiteral("xmages\\logo\\disc.gif");
    QTest::newRow("chooser flag") << flag << QSize(33, 33);
    QTest::newRow("chooser smile") << smile << QSize(33, 33);
    QTest::newRow("component reference flag") << flag << QSize(33, 33);
    QTest::newRow("component reference smile") << smile << QSize(33, 33);
    QTest::newRow("environment flag") << flag << QSize(33, 41);
    QTest::newRow("environment smile") << smile << QSize(33, 33);
    QTest::newRow("environment marker") << wink << QSize(25, 25);
    QTest::newRow("language flag") << flag << QSize(33, 33);
    QTest::newRow("language smile") << smile << QSize(33, 33);
    QTest::newRow("reference books flag") << flag << QSize(33, 33);
    QTest::newRow("reference books smile") << smile << QSize(33, 33);
    QTest::newRow("reference books marker") << wink << QSize(25, 25);
    QTest::newRow("exercise smile corner") << smile << QSize(25, 25);
    QTest::newRow("exercise wink corner") << wink << QSize(25, 25);
    QTest::newRow("exercise figure box flag") << flag << QSize(33, 33);
    QTest::newRow("exercise flag beside the save button") << flag << QSize(33, 33);
    QTest::newRow("start screen disc") << disc << QSize(21, 21);
  }
  void decorationFitsEverySpot() {
    QFETCH(QString, path);
    QFETCH(QSize, spot);
    const auto gif = kc::MakeAnimatedGif(path);
    QVERIFY2(gif.has_value(), Why(gif).constData());
    const auto probed = kp::ProbeGif(*gif);
    QVERIFY2(probed.has_value(), Why(probed).constData());
    QVERIFY2(probed->size.width() <= spot.width() && probed->size.height() <= spot.height(),
             qPrintable(QStringLiteral("%1 x %2").arg(probed->size.width()).arg(probed->size.height())));
  }

  void wave_data() {
    QTest::addColumn<QString>("path");
    QTest::newRow("notify") << "sound/notify.wav";
    QTest::newRow("ding") << "sound/ding.wav";
    QTest::newRow("rec") << "sound/rec.wav";
    QTest::newRow("other") << "sound/other.wav";
  }
  void wave() {
    QFETCH(QString, path);
    const QByteArray wav = kc::MakeWave(path);
    QVERIFY(wav.size() > 44);
    QCOMPARE(wav.left(4), QByteArray("RIFF"));
    QCOMPARE(U32(wav, 4), std::uint32_t(wav.size() - 8));
    QCOMPARE(wav.mid(8, 8), QByteArray("WAVEfmt "));
    QCOMPARE(U32(wav, 16), 16u);
    QCOMPARE(U16(wav, 20), 1);  // PCM
    QCOMPARE(U16(wav, 22), 1);  // mono
    QCOMPARE(U32(wav, 24), 22050u);
    QCOMPARE(U32(wav, 28), 44100u);
    QCOMPARE(U16(wav, 32), 2);
    QCOMPARE(U16(wav, 34), 16);
    QCOMPARE(wav.mid(36, 4), QByteArray("data"));
    QCOMPARE(U32(wav, 40), std::uint32_t(wav.size() - 44));

    const qsizetype samples = (wav.size() - 44) / 2;
    const double seconds = double(samples) / 22050;
    QVERIFY2(seconds >= 0.2 && seconds <= 0.6, qPrintable(QString::number(seconds)));
    int peak = 0;
    for (qsizetype i = 0; i < samples; ++i) peak = std::max(peak, std::abs(int(Sample(wav, i))));
    QVERIFY2(peak > 8000 && peak < 32767, qPrintable(QString::number(peak)));  // audible, unclipped
    QVERIFY(std::abs(int(Sample(wav, samples - 1))) < 100);                    // faded out
  }

  void wavesDiffer() {
    const QByteArray notify = kc::MakeWave(u"sound/notify.wav");
    const QByteArray ding = kc::MakeWave(u"sound/ding.wav");
    const QByteArray rec = kc::MakeWave(u"sound/rec.wav");
    QVERIFY(notify != ding && ding != rec && notify != rec);
  }

  void rtf_data() {
    QTest::addColumn<QString>("title");
    QTest::addColumn<QByteArray>("expected");
    QTest::newRow("cyrillic") << QStringLiteral("Привет") << QByteArray("\\'cf\\'f0\\'e8\\'e2\\'e5\\'f2");
    QTest::newRow("yo and quotes") << QStringLiteral("«Ёлка»") << QByteArray("\\'ab\\'a8\\'eb\\'ea\\'e0\\'bb");
    QTest::newRow("rtf specials") << QStringLiteral("{a}\\b") << QByteArray("\\{a\\}\\\\b");
    QTest::newRow("outside cp1251") << QStringLiteral("α") << QByteArray("\\u945?");
  }
  void rtf() {
    QFETCH(QString, title);
    QFETCH(QByteArray, expected);
    const QByteArray rtf = kc::MakeRtf(title);
    QVERIFY(rtf.startsWith("{\\rtf1\\ansi\\ansicpg1251\\deff0\\deflang1049{\\fonttbl"));
    QVERIFY(rtf.contains("\\fcharset204"));
    QVERIFY(rtf.contains("\\fs28 " + expected + "\\par"));
    QVERIFY(std::all_of(rtf.begin(), rtf.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }));
    int depth = 0;
    for (qsizetype i = 0; i < rtf.size(); ++i) {
      if (rtf[i] == '\\')
        ++i;
      else if (rtf[i] == '{')
        ++depth;
      else if (rtf[i] == '}' && --depth == 0)
        QCOMPARE(rtf.mid(i + 1), QByteArray("\r\n"));
      QVERIFY(depth >= 0);
    }
    QCOMPARE(depth, 0);
  }

  void rtfBodyIsRussian() {
    const QByteArray rtf = kc::MakeRtf(QStringLiteral("Тема"));
    QByteArray escaped;
    for (const char c : kp::EncodeCodePage(1251, u"образец статьи"))
      escaped += c == ' ' ? QByteArray(" ") : "\\'" + QByteArray(1, c).toHex();
    QVERIFY(rtf.contains(escaped));
  }

  void listing() {
    const QString title = QStringLiteral("Счётчик нажатий");
    const QByteArray pas = kc::MakeListing(u"doc\\example\\Unit1.pas", title);
    QVERIFY(pas.startsWith("unit Unit1;\r\n"));
    QVERIFY(pas.endsWith("end.\r\n"));
    QVERIFY(pas.contains(kp::EncodeCodePage(1251, title)));
    QVERIFY(!pas.contains(title.toUtf8()));
    QVERIFY(!pas.contains('?'));  // every character fitted cp1251
    QCOMPARE(pas.count("\r\n"), pas.count('\n'));
    QVERIFY(kc::MakeListing(u"2nd-form.pas", title).startsWith("unit U2nd_form;"));
  }

  void jpeg() {
    const auto jpg = kc::MakeJpeg(u"doc\\photo.jpg", QStringLiteral("Фотография"));
    QVERIFY2(jpg.has_value(), Why(jpg).constData());
    QVERIFY(jpg->startsWith("\xff\xd8"));
    const auto decoded = kp::DecodeJpeg(*jpg);
    QVERIFY2(decoded.has_value(), Why(decoded).constData());
    QCOMPARE(decoded->size(), QSize(240, 180));
  }

  void tree() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const kc::TreeReport report = kc::WriteContentTree(kSampleTree, dir.path());
    QVERIFY2(report.errors.isEmpty(), qPrintable(report.errors.join(u'\n')));
    QCOMPARE(report.written, int(kSampleTree.size()) - 1);  // the repeated path once

    const QMap<QString, QByteArray> files = Snapshot(dir.path());
    QCOMPARE(files.size(), int(kSampleTree.size()) - 1);
    QVERIFY(files.contains("doc/topic/logoS.rtf"));
    QVERIFY(files.value("doc/topic/logoS.rtf").startsWith("{\\rtf1"));
    QVERIFY(files.value("xmages/logo/logo.bmp").startsWith("BM"));
    QVERIFY(files.value("sound/ding.wav").startsWith("RIFF"));
    QVERIFY(files.value("doc/example/Unit1.pas").startsWith("unit Unit1;"));
  }

  void treeIsDeterministic() {
    QTemporaryDir first, second;
    QVERIFY(first.isValid() && second.isValid());
    QVERIFY(kc::WriteContentTree(kSampleTree, first.path()).errors.isEmpty());
    QVERIFY(kc::WriteContentTree(kSampleTree, second.path()).errors.isEmpty());
    const auto a = Snapshot(first.path()), b = Snapshot(second.path());
    QCOMPARE(a.keys(), b.keys());
    for (const QString& name : a.keys()) QVERIFY2(a.value(name) == b.value(name), qPrintable(name));

    // A second run over the same tree leaves every file alone.
    const kc::TreeReport again = kc::WriteContentTree(kSampleTree, first.path());
    QCOMPARE(again.written, 0);
    QCOMPARE(again.unchanged, a.size());
  }

  void changedFileIsRewritten() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const std::vector<ContentFile> one = {{"sound\\rec.wav", ContentKind::Wave, "Щелчок"}};
    QVERIFY(kc::WriteContentTree(one, dir.path()).errors.isEmpty());
    const QString fileName = dir.filePath("sound/rec.wav");
    const QByteArray good = ReadAll(fileName);
    QFile file(fileName);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("broken");
    file.close();
    QCOMPARE(kc::WriteContentTree(one, dir.path()).written, 1);
    QCOMPARE(ReadAll(fileName), good);
  }

  void unknownKindSkipped() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const std::vector<ContentFile> files = {{"doc\\odd.xyz", static_cast<ContentKind>(99), "?"},
                                            {"doc\\a.rtf", ContentKind::Rtf, "А"}};
    const kc::TreeReport report = kc::WriteContentTree(files, dir.path());
    QVERIFY(report.errors.isEmpty());
    QCOMPARE(report.written, 1);
    QCOMPARE(report.warnings.size(), 1);
    QVERIFY(report.warnings.front().contains("doc\\odd.xyz"));
    QVERIFY(!QFile::exists(dir.filePath("doc/odd.xyz")));
  }

  void unwritableFileReported() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QFile blocker(dir.filePath("doc"));  // a file where a folder must go
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const std::vector<ContentFile> files = {{"doc\\topic\\a.rtf", ContentKind::Rtf, "А"},
                                            {"sound\\ding.wav", ContentKind::Wave, "Звонок"}};
    const kc::TreeReport report = kc::WriteContentTree(files, dir.path());
    QCOMPARE(report.errors.size(), 1);
    QVERIFY2(report.errors.front().contains(QDir::toNativeSeparators(dir.filePath("doc/topic/a.rtf"))),
             qPrintable(report.errors.front()));
    QCOMPARE(report.written, 1);  // the rest of the tree is still written
    QVERIFY(QFile::exists(dir.filePath("sound/ding.wav")));
  }

  void pathOutsideTreeReported() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const kc::TreeReport report = kc::WriteContentTree({{"..\\escape.rtf", ContentKind::Rtf, "А"}}, dir.path());
    QCOMPARE(report.errors.size(), 1);
    QVERIFY(report.errors.front().contains("..\\escape.rtf"));
    QVERIFY(!QFile::exists(QDir(dir.path()).absoluteFilePath("../escape.rtf")));
  }
};

QTEST_MAIN(TestContent)
#include "tst_content.moc"
