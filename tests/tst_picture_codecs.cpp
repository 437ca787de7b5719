#include "picture_codecs.h"
#include "pictures.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QMovie>
#include <QTest>

#include <cstdio>
#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <vector>

#include <jpeglib.h>
#include <jerror.h>

using kp::PictureKind;

namespace {

// 32x16: left half red, right half blue.
QByteArray TwoColourJpeg() {
  return EncodeJpeg(32, 16, JCS_RGB, 3, [](int x, int, unsigned char* p) {
    p[0] = x < 16 ? 220 : 30;
    p[1] = 30;
    p[2] = x < 16 ? 30 : 220;
  });
}

// Rewrites the frame size in the SOF marker (baseline, progressive, arithmetic progressive),
// leaving the rest of the file valid.
QByteArray WithJpegSize(QByteArray jpeg, int width, int height) {
  qsizetype sof = jpeg.indexOf("\xFF\xC0");
  if (sof < 0) sof = jpeg.indexOf("\xFF\xC2");
  if (sof < 0) sof = jpeg.indexOf("\xFF\xCA");
  Q_ASSERT(sof > 0);
  jpeg[sof + 5] = char(height >> 8);
  jpeg[sof + 6] = char(height & 0xFF);
  jpeg[sof + 7] = char(width >> 8);
  jpeg[sof + 8] = char(width & 0xFF);
  return jpeg;
}

// Files of a few hundred bytes whose headers claim 100 megapixels, kept under tests/fixtures/jpeg.
QByteArray Fixture(const QString& name) {
  QFile file(QFINDTESTDATA("fixtures/jpeg/" + name));
  if (!file.open(QIODevice::ReadOnly)) qFatal("missing fixture %s", qPrintable(name));
  return file.readAll();
}

// 16x16, progressive: ten scans, the last one a refinement of the luminance.
QByteArray ProgressiveJpeg(J_COLOR_SPACE space = JCS_RGB, int components = 3, JpegOptions options = {}) {
  options.progressive = true;
  return EncodeJpeg(
      16, 16, space, components, [components](int, int, unsigned char* p) { std::fill_n(p, components, 90); }, options);
}

// 16x16, baseline: one scan.
QByteArray BaselineJpeg() {
  return EncodeJpeg(16, 16, JCS_RGB, 3, [](int, int, unsigned char* p) { std::fill_n(p, 3, 90); });
}

// The blocks of one pass over every component of a 4:2:0 colour picture, or of a 4:4:4 one.
qint64 Blocks420(QSize size) {
  const qint64 w = (size.width() + 7) / 8, h = (size.height() + 7) / 8;
  return w * h + 2 * ((size.width() + 15) / 16) * ((size.height() + 15) / 16);
}

// The file's last scan repeated until the file holds `scans` of them; libjpeg only warns
// about a scan that refines nothing.
QByteArray WithScans(const QByteArray& jpeg, int scans) {
  const qsizetype last = jpeg.lastIndexOf("\xFF\xDA");
  const qsizetype end = jpeg.lastIndexOf("\xFF\xD9");
  Q_ASSERT(last > 0 && end > last);
  const int has = int(jpeg.count("\xFF\xDA"));
  return jpeg.left(end) + jpeg.mid(last, end - last).repeated(scans - has) + jpeg.mid(end);
}

// What a camera writes: smooth colour, not flat, so that every block holds data.
QColor PhotoColour(int x, int y, QSize size) {
  return QColor(x * 255 / size.width(), y * 255 / size.height(), 255 - x * 255 / size.width());
}

QByteArray PhotoJpeg(QSize size, bool progressive) {
  return EncodeJpeg(size.width(), size.height(), JCS_RGB, 3,
                    [size](int x, int y, unsigned char* p) {
                      const QColor c = PhotoColour(x, y, size);
                      p[0] = static_cast<unsigned char>(c.red());
                      p[1] = static_cast<unsigned char>(c.green());
                      p[2] = static_cast<unsigned char>(c.blue());
                    },
                    {.progressive = progressive});
}

// A bitmap as Windows programs write it, by hand: a plain info header, `depth` 24 or 8 bits, for
// 8 bits a palette of `colours` entries (0: all 256) whose indices run up to `indices`, rows
// bottom-up or top-down, `gap` bytes between the header and the rows; `cut` bytes left off.
struct HandBmp {
  int width, height, depth, colours = 0, indices = 256;
  bool topDown = false;
  int gap = 0, cut = 0;
  QByteArray Bytes() const {
    const int tableEntries = depth == 8 ? (colours ? colours : 256) : colours;
    const int stride = (width * depth + 31) / 32 * 4;
    const int offset = 54 + 4 * tableEntries + gap;
    QByteArray b;
    const auto u16 = [&b](int v) { b.append(char(v & 0xFF)).append(char(v >> 8 & 0xFF)); };
    const auto u32 = [&](qint64 v) {
      u16(int(v & 0xFFFF));
      u16(int(v >> 16 & 0xFFFF));
    };
    b.append("BM");
    u32(offset + qint64(stride) * height);
    u32(0);
    u32(offset);
    u32(40);
    u32(width);
    u32(topDown ? -height : height);
    u16(1);
    u16(depth);
    u32(0);
    u32(qint64(stride) * height);
    u32(3780);
    u32(2835);
    u32(colours);
    u32(0);
    for (int i = 0; i < tableEntries; ++i)
      b.append(char(i * 3)).append(char(255 - i)).append(char(i * 7)).append(char(0x55));
    b.append(QByteArray(gap, char(0xEE)));
    for (int y = 0; y < height; ++y) {
      QByteArray row(stride, char(0x77));
      for (int x = 0; x < width; ++x) {
        if (depth == 8) {
          row[x] = char((x + 3 * y) % indices);
        } else {
          row[3 * x] = char(x * 40 + y);
          row[3 * x + 1] = char(y * 60);
          row[3 * x + 2] = char(255 - x * 20 - y);
        }
      }
      b.append(row);
    }
    b.chop(cut);
    return b;
  }
};

QByteArray SmallBmp() {
  QImage image(5, 3, QImage::Format_RGB32);
  image.fill(Qt::darkGreen);
  return BmpBytes(image);
}

// GIF89a with a 4-entry palette (0 black, 1 red, 2 blue, 3 white) and one
// full-screen frame per entry of `frameColours`, each a solid palette index.
QByteArray MakeGif(int width, int height, const QList<int>& frameColours) {
  QByteArray gif("GIF89a");
  auto word = [&gif](int v) {
    gif.append(char(v & 0xFF));
    gif.append(char(v >> 8));
  };
  word(width);
  word(height);
  gif.append(char(0x81));  // global table of 2^(1+1) colours
  gif.append('\0');
  gif.append('\0');
  gif.append(QByteArray::fromHex("000000ff00000000ffffffff"));
  for (int colour : frameColours) {
    gif.append(QByteArray::fromHex("21f904000a000000"));  // 0.1 s delay
    gif.append(char(0x2C));
    word(0);
    word(0);
    word(width);
    word(height);
    gif.append('\0');
    gif.append(char(2));  // LZW minimum code size
    // A clear code after every two pixels keeps every code 3 bits wide.
    QList<int> codes{4};
    for (int i = 0; i < width * height; ++i) {
      if (i > 0 && i % 2 == 0) codes.append(4);
      codes.append(colour);
    }
    codes.append(5);
    QByteArray lzw;
    unsigned acc = 0;
    int bits = 0;
    for (int code : codes) {
      acc |= unsigned(code) << bits;
      bits += 3;
      while (bits >= 8) {
        lzw.append(char(acc & 0xFF));
        acc >>= 8;
        bits -= 8;
      }
    }
    if (bits > 0) lzw.append(char(acc & 0xFF));
    for (qsizetype at = 0; at < lzw.size(); at += 255) {
      const QByteArray block = lzw.mid(at, 255);
      gif.append(char(block.size()));
      gif.append(block);
    }
    gif.append('\0');
  }
  gif.append(';');
  return gif;
}

QByteArray RandomBytes() {
  QByteArray bytes;
  quint32 state = 12345;
  for (int i = 0; i < 512; ++i) {
    state = state * 1103515245u + 12345u;
    bytes.append(char(state >> 16));
  }
  bytes[0] = 'x';  // no accidental signature
  return bytes;
}

QString JpegError(int code) { return QStringLiteral("JPEG error #%1").arg(code); }

void CompareColour(const QImage& image, int x, int y, QColor expected, int tolerance) {
  const QColor actual = image.pixelColor(x, y);
  const bool close = qAbs(actual.red() - expected.red()) <= tolerance &&
                     qAbs(actual.green() - expected.green()) <= tolerance &&
                     qAbs(actual.blue() - expected.blue()) <= tolerance;
  if (!close)
    QFAIL(qPrintable(
        QStringLiteral("pixel (%1,%2) is %3, expected about %4").arg(x).arg(y).arg(actual.name(), expected.name())));
}

template <typename T>
QString ErrorOf(const std::expected<T, QString>& result) {
  return result ? QString() : result.error();
}

enum Decoder { Bmp, Jpeg, Gif };

}  // namespace

class TestPictureCodecs : public QObject {
  Q_OBJECT
 private slots:
  void kindForPath_data();
  void kindForPath();
  void decodesBmp();
  void decodesBmpAsQtsReader_data();
  void decodesBmpAsQtsReader();
  void decodesColourJpeg();
  void decodesGrayscaleJpeg();
  void decodesAdobeCmykJpeg();
  void truncatedJpegKeepsDecodedHeader();
  void hostileJpegFailsFast_data();
  void hostileJpegFailsFast();
  void largeJpeg_data();
  void largeJpeg();
  void decodesToFit_data();
  void decodesToFit();
  void scaledToFit_data();
  void scaledToFit();
  void failures_data();
  void failures();
  void probesAnimatedGif_data();
  void probesAnimatedGif();
};

void TestPictureCodecs::kindForPath_data() {
  QTest::addColumn<QString>("path");
  QTest::addColumn<QString>("kind");
  QTest::newRow("upper bmp") << "a.BMP"
                             << "bmp";
  QTest::newRow("mixed jpg") << "x.Jpg"
                             << "jpeg";
  QTest::newRow("upper jpeg") << "y.JPEG"
                              << "jpeg";
  QTest::newRow("gif") << "z.gif"
                       << "gif";
  QTest::newRow("in folder") << "pics/lesson.1/title.Gif"
                             << "gif";
  QTest::newRow("no extension") << "noext"
                                << "";
  QTest::newRow("dot in folder only") << "dir.v1/file"
                                      << "";
  QTest::newRow("backup copy") << "pic.jpg.bak"
                               << "";
  QTest::newRow("trailing dot") << "pic."
                                << "";
  QTest::newRow("other picture") << "pic.png"
                                 << "";
}

void TestPictureCodecs::kindForPath() {
  QFETCH(QString, path);
  QFETCH(QString, kind);
  const auto actual = kp::PictureKindForPath(path);
  QString name;
  if (actual == PictureKind::Bitmap)
    name = "bmp";
  else if (actual == PictureKind::Jpeg)
    name = "jpeg";
  else if (actual == PictureKind::Gif)
    name = "gif";
  QCOMPARE(name, kind);
}

void TestPictureCodecs::decodesBmp() {
  // Odd width so that row padding is exercised; BMP is lossless.
  QImage source(5, 3, QImage::Format_RGB32);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 5; ++x) source.setPixel(x, y, qRgb(x * 50, y * 100, 255 - x * 40));
  const auto decoded = kp::DecodeBmp(BmpBytes(source));
  QVERIFY(decoded.has_value());
  QCOMPARE(decoded->size(), QSize(5, 3));
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 5; ++x) QCOMPARE(decoded->pixel(x, y), source.pixel(x, y));
}

void TestPictureCodecs::decodesBmpAsQtsReader_data() {
  QTest::addColumn<QByteArray>("bmp");
  QTest::newRow("24 bits, odd width") << HandBmp{.width = 5, .height = 3, .depth = 24}.Bytes();
  QTest::newRow("24 bits, one pixel") << HandBmp{.width = 1, .height = 1, .depth = 24}.Bytes();
  QTest::newRow("24 bits, top-down") << HandBmp{.width = 7, .height = 4, .depth = 24, .topDown = true}.Bytes();
  QTest::newRow("24 bits, a gap before the rows") << HandBmp{.width = 6, .height = 2, .depth = 24, .gap = 10}.Bytes();
  QTest::newRow("24 bits, an unused colour table")
      << HandBmp{.width = 3, .height = 3, .depth = 24, .colours = 16}.Bytes();
  QTest::newRow("24 bits, the last row cut short") << HandBmp{.width = 5, .height = 3, .depth = 24, .cut = 4}.Bytes();
  QTest::newRow("8 bits, 256 colours") << HandBmp{.width = 9, .height = 5, .depth = 8}.Bytes();
  QTest::newRow("8 bits, 16 colours")
      << HandBmp{.width = 6, .height = 6, .depth = 8, .colours = 16, .indices = 16}.Bytes();
  QTest::newRow("8 bits, top-down")
      << HandBmp{.width = 4, .height = 3, .depth = 8, .colours = 12, .indices = 12, .topDown = true}.Bytes();
  QTest::newRow("8 bits, an index past the palette")
      << HandBmp{.width = 6, .height = 2, .depth = 8, .colours = 4, .indices = 9}.Bytes();
  QTest::newRow("written by Qt") << SmallBmp();
}

// Whatever the file, the picture and the verdict on a damaged one are those of Qt's own reader.
void TestPictureCodecs::decodesBmpAsQtsReader() {
  QFETCH(QByteArray, bmp);
  QByteArray copy = bmp;
  QBuffer buffer(&copy);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer, "bmp");
  reader.setAutoDetectImageFormat(false);
  QImage expected;
  const bool readable = reader.read(&expected);
  const auto decoded = kp::DecodeBmp(bmp);
  QCOMPARE(decoded.has_value(), readable);
  if (!readable) return;
  QCOMPARE(decoded->size(), expected.size());
  QCOMPARE(decoded->convertToFormat(QImage::Format_ARGB32), expected.convertToFormat(QImage::Format_ARGB32));
  QCOMPARE(decoded->dotsPerMeterX(), expected.dotsPerMeterX());
  QCOMPARE(decoded->dotsPerMeterY(), expected.dotsPerMeterY());
}

void TestPictureCodecs::decodesColourJpeg() {
  const auto decoded = kp::DecodeJpeg(TwoColourJpeg());
  QVERIFY2(decoded.has_value(), qPrintable(ErrorOf(decoded)));
  QCOMPARE(decoded->size(), QSize(32, 16));
  CompareColour(*decoded, 4, 8, QColor(220, 30, 30), 12);
  CompareColour(*decoded, 28, 8, QColor(30, 30, 220), 12);
}

void TestPictureCodecs::decodesGrayscaleJpeg() {
  const QByteArray jpeg =
      EncodeJpeg(16, 16, JCS_GRAYSCALE, 1, [](int, int y, unsigned char* p) { p[0] = y < 8 ? 40 : 200; });
  const auto decoded = kp::DecodeJpeg(jpeg);
  QVERIFY2(decoded.has_value(), qPrintable(ErrorOf(decoded)));
  QCOMPARE(decoded->size(), QSize(16, 16));
  CompareColour(*decoded, 8, 3, QColor(40, 40, 40), 4);
  CompareColour(*decoded, 8, 12, QColor(200, 200, 200), 4);
  const QColor c = decoded->pixelColor(8, 12);
  QVERIFY(c.red() == c.green() && c.green() == c.blue());
}

void TestPictureCodecs::decodesAdobeCmykJpeg() {
  // libjpeg writes the Adobe marker for CMYK; values are stored inverted
  // (255 = no ink), the way Photoshop does it.
  const QByteArray jpeg = EncodeJpeg(16, 16, JCS_CMYK, 4, [](int x, int, unsigned char* p) {
    p[0] = 255;              // no cyan
    p[1] = x < 8 ? 0 : 255;  // full magenta on the left
    p[2] = 0;                // full yellow
    p[3] = 255;              // no black
  });
  const auto decoded = kp::DecodeJpeg(jpeg);
  QVERIFY2(decoded.has_value(), qPrintable(ErrorOf(decoded)));
  QCOMPARE(decoded->size(), QSize(16, 16));
  CompareColour(*decoded, 2, 8, QColor(255, 0, 0), 16);
  CompareColour(*decoded, 13, 8, QColor(255, 255, 0), 16);
}

void TestPictureCodecs::truncatedJpegKeepsDecodedHeader() {
  const QByteArray jpeg = EncodeJpeg(16, 64, JCS_RGB, 3, [](int, int, unsigned char* p) {
    p[0] = 200;
    p[1] = 20;
    p[2] = 20;
  });
  const qsizetype sos = jpeg.indexOf("\xFF\xDA");
  QVERIFY(sos > 0);
  // Cut a few bytes into the scan: the rest of the picture is missing.
  const auto decoded = kp::DecodeJpeg(jpeg.left(sos + 14 + 4));
  QVERIFY2(decoded.has_value(), qPrintable(ErrorOf(decoded)));
  QCOMPARE(decoded->size(), QSize(16, 64));
  CompareColour(*decoded, 8, 60, QColor(128, 128, 128), 2);
}

void TestPictureCodecs::hostileJpegFailsFast_data() {
  QTest::addColumn<QByteArray>("data");
  QTest::addColumn<QSize>("bound");    // empty: DecodeJpeg; else DecodeJpegToFit within it
  QTest::addColumn<QString>("error");  // empty: decodes, at a size a figure can use
  QTest::addColumn<QSize>("size");
  // The work the decoder may do, as it counts it: the blocks of the scans it began. A file that
  // fails fails before its first block; what the bounds let through stays within them.
  QTest::addColumn<qint64>("blocks");

  const QSize none;
  const QByteArray progressive = ProgressiveJpeg();
  QVERIFY(progressive.size() < 700);
  QCOMPARE(int(progressive.count("\xFF\xDA")), 10);
  QTest::newRow("progressive, claims 16384x6103")
      << Fixture("progressive-16384x6103.jpg") << none << JpegError(JERR_IMAGE_TOO_BIG) << QSize() << qint64(0);
  // Two scans, a pass over the picture each, within the work bound; but a multi-scan file keeps
  // all its coefficients, and these would need more memory than any figure.
  const QByteArray twoScans = EncodeJpeg(16, 16, JCS_GRAYSCALE, 1, [](int, int, unsigned char* p) { *p = 90; },
                                         {.scans = {{1, {0}, 0, 0, 0, 0}, {1, {0}, 1, 63, 0, 0}}});
  QTest::newRow("two-scan grey, claims 16384x14000")
      << WithJpegSize(twoScans, 16384, 14000) << none << JpegError(JERR_NO_BACKING_STORE) << QSize() << qint64(0);
  QTest::newRow("progressive, 2000 scans")
      << WithScans(progressive, 2000) << none << JpegError(JERR_BAD_PROGRESSION) << QSize() << qint64(0);
  QTest::newRow("progressive 16x16, 100 scans")
      << WithScans(progressive, 100) << none << QString() << QSize(16, 16) << qint64(1000);
  QTest::newRow("progressive 16x16, 101 scans")
      << WithScans(progressive, 101) << none << JpegError(JERR_BAD_PROGRESSION) << QSize() << qint64(0);
  QTest::newRow("progressive 8192x4096, 10 scans")
      << WithJpegSize(progressive, 8192, 4096) << none << QString() << QSize(4096, 2048) << qint64(4'200'000);
  const QByteArray large = WithJpegSize(progressive, 8192, 8192);
  QTest::newRow("progressive 8192x8192, 10 scans")
      << large << none << JpegError(JERR_IMAGE_TOO_BIG) << QSize() << qint64(0);
  QTest::newRow("progressive 8192x8192, 100 scans")
      << WithScans(large, 100) << none << JpegError(JERR_IMAGE_TOO_BIG) << QSize() << qint64(0);
  // Every scan a pass over the whole picture: 156 million blocks, refused before the first.
  const QByteArray grey = WithJpegSize(ProgressiveJpeg(JCS_GRAYSCALE, 1), 10000, 10000);
  QTest::newRow("grey progressive 10000x10000, 100 scans")
      << WithScans(grey, 100) << none << JpegError(JERR_IMAGE_TOO_BIG) << QSize() << qint64(0);
  const QByteArray arithmetic = WithJpegSize(ProgressiveJpeg(JCS_GRAYSCALE, 1, {.arithmetic = true}), 10000, 10000);
  QTest::newRow("arithmetic grey progressive 10000x10000, 100 scans")
      << WithScans(arithmetic, 100) << none << JpegError(JERR_IMAGE_TOO_BIG) << QSize() << qint64(0);
  // What is missing of a baseline file decodes grey, as for any truncated file.
  QTest::newRow("baseline, claims 16384x6103")
      << Fixture("baseline-16384x6103.jpg") << none << QString() << QSize(4096, 1526) << Blocks420(QSize(16384, 6103));
  // Real photographs, their sizes claimed by small files: a 24-megapixel camera's progressive
  // file of ten scans, in either colour sampling, and a 108-megapixel one, shown in the
  // viewer's largest picture area.
  const QSize area(704, 541);
  QTest::newRow("progressive 6000x4000, 10 scans")
      << WithJpegSize(progressive, 6000, 4000) << area << QString() << QSize(704, 469) << qint64(3'100'000);
  QTest::newRow("progressive 4:4:4 6000x4000, 10 scans")
      << WithJpegSize(ProgressiveJpeg(JCS_RGB, 3, {.fullColour = true}), 6000, 4000) << area << QString()
      << QSize(704, 469) << qint64(5'300'000);
  QTest::newRow("baseline 12000x9000") << WithJpegSize(BaselineJpeg(), 12000, 9000) << area << QString()
                                       << QSize(704, 528) << Blocks420(QSize(12000, 9000));
  QTest::newRow("baseline 12000x12000") << WithJpegSize(BaselineJpeg(), 12000, 12000) << none << QString()
                                        << QSize(6000, 6000) << Blocks420(QSize(12000, 12000));
}

// A crafted file of a few hundred bytes costs the viewer no more than the bound's work, and one
// over it none at all.
void TestPictureCodecs::hostileJpegFailsFast() {
  QFETCH(QByteArray, data);
  QFETCH(QSize, bound);
  QFETCH(QString, error);
  QFETCH(QSize, size);
  QFETCH(qint64, blocks);
  kp::JpegWork work;
  const auto decoded = bound.isEmpty() ? kp::DecodeJpeg(data, &work) : kp::DecodeJpegToFit(data, bound, &work);
  qInfo("%lld bytes: %d scans begun, %lld blocks", qlonglong(data.size()), work.scans, qlonglong(work.blocks));
  QCOMPARE(ErrorOf(decoded), error);
  if (decoded) QCOMPARE(decoded->size(), size);
  QVERIFY2(work.blocks <= blocks, qPrintable(QString::number(work.blocks)));
  QVERIFY(work.blocks <= kp::kMaxJpegWork);
  if (!decoded) QCOMPARE(work.scans, 0);
}

void TestPictureCodecs::largeJpeg_data() {
  QTest::addColumn<QSize>("size");
  QTest::addColumn<bool>("progressive");
  QTest::addColumn<QSize>("decoded");
  QTest::newRow("4000x3000 baseline") << QSize(4000, 3000) << false << QSize(4000, 3000);
  QTest::newRow("4000x3000 progressive") << QSize(4000, 3000) << true << QSize(4000, 3000);
  // Twice as long as any figure area: decoded at half the size.
  QTest::newRow("8200x1000 baseline") << QSize(8200, 1000) << false << QSize(4100, 500);
}

// Honest photos load, at full size while a figure can show every pixel of them.
void TestPictureCodecs::largeJpeg() {
  QFETCH(QSize, size);
  QFETCH(bool, progressive);
  QFETCH(QSize, decoded);
  const auto image = kp::DecodeJpeg(PhotoJpeg(size, progressive));
  QVERIFY2(image.has_value(), qPrintable(ErrorOf(image)));
  QCOMPARE(image->size(), decoded);
  const int scale = size.width() / decoded.width();
  for (const QPoint at : {QPoint(100, 100), QPoint(3000, 800), QPoint(3900, 900)})
    CompareColour(*image, at.x() / scale, at.y() / scale, PhotoColour(at.x(), at.y(), size), 8);
}

void TestPictureCodecs::decodesToFit_data() {
  QTest::addColumn<QSize>("size");
  QTest::addColumn<bool>("progressive");
  QTest::addColumn<QSize>("bound");
  QTest::addColumn<QSize>("decoded");
  QTest::newRow("fits: its own size") << QSize(300, 200) << false << QSize(704, 541) << QSize(300, 200);
  QTest::newRow("as large as the area") << QSize(704, 541) << false << QSize(704, 541) << QSize(704, 541);
  QTest::newRow("twice the area, decoded at half") << QSize(1408, 1082) << false << QSize(704, 541) << QSize(704, 541);
  QTest::newRow("4000x3000 baseline") << QSize(4000, 3000) << false << QSize(704, 541) << QSize(704, 528);
  QTest::newRow("4000x3000 progressive") << QSize(4000, 3000) << true << QSize(704, 541) << QSize(704, 528);
  QTest::newRow("tall into a tall area") << QSize(1000, 2400) << false << QSize(276, 537) << QSize(223, 537);
  QTest::newRow("wide, one side over") << QSize(800, 100) << false << QSize(704, 541) << QSize(704, 88);
}

// A picture larger than its area comes out at the size it is shown at, with its own colours in
// their places.
void TestPictureCodecs::decodesToFit() {
  QFETCH(QSize, size);
  QFETCH(bool, progressive);
  QFETCH(QSize, bound);
  QFETCH(QSize, decoded);
  kp::JpegWork work;
  const auto image = kp::DecodeJpegToFit(PhotoJpeg(size, progressive), bound, &work);
  QVERIFY2(image.has_value(), qPrintable(ErrorOf(image)));
  QCOMPARE(image->size(), decoded);
  QCOMPARE(work.scans, progressive ? 10 : 1);
  const double scale = double(size.width()) / decoded.width();
  for (const QPointF at : {QPointF(0.1, 0.1), QPointF(0.5, 0.5), QPointF(0.9, 0.3), QPointF(0.2, 0.9)}) {
    const QPoint shown(int(at.x() * decoded.width()), int(at.y() * decoded.height()));
    CompareColour(*image, shown.x(), shown.y(), PhotoColour(int(shown.x() * scale), int(shown.y() * scale), size), 8);
  }
}

void TestPictureCodecs::scaledToFit_data() {
  QTest::addColumn<QSize>("picture");
  QTest::addColumn<QSize>("area");
  QTest::addColumn<QSize>("fit");
  QTest::newRow("wide") << QSize(500, 200) << QSize(250, 113) << QSize(250, 100);
  QTest::newRow("wide, height limits") << QSize(500, 400) << QSize(250, 113) << QSize(141, 113);
  QTest::newRow("tall") << QSize(200, 800) << QSize(50, 50) << QSize(12, 50);
  QTest::newRow("tall, width limits") << QSize(300, 400) << QSize(100, 300) << QSize(100, 133);
  QTest::newRow("square takes the height") << QSize(90, 90) << QSize(60, 40) << QSize(40, 40);
  QTest::newRow("smaller grows") << QSize(20, 10) << QSize(50, 50) << QSize(50, 25);
}

// The rounding is the VCL TImage's: the picture area's drawing and the decoder agree on it.
void TestPictureCodecs::scaledToFit() {
  QFETCH(QSize, picture);
  QFETCH(QSize, area);
  QFETCH(QSize, fit);
  QCOMPARE(kp::ScaledToFit(picture, area), fit);
}

void TestPictureCodecs::failures_data() {
  QTest::addColumn<int>("decoder");
  QTest::addColumn<QByteArray>("data");
  QTest::addColumn<QString>("error");

  const QString badBmp = "Bitmap image is not valid";
  const QString badGif = "GIF image is not valid";
  const QByteArray bmp = SmallBmp();
  const QByteArray jpeg = TwoColourJpeg();
  const QByteArray gif = MakeGif(4, 3, {1, 2});
  const QByteArray noise = RandomBytes();

  QTest::newRow("bmp: empty") << int(Bmp) << QByteArray() << badBmp;
  QTest::newRow("bmp: truncated header") << int(Bmp) << bmp.left(20) << badBmp;
  QTest::newRow("bmp: random bytes") << int(Bmp) << noise << badBmp;
  QTest::newRow("bmp: gif bytes") << int(Bmp) << gif << badBmp;
  QTest::newRow("bmp: jpeg bytes") << int(Bmp) << jpeg << badBmp;

  QTest::newRow("jpeg: empty") << int(Jpeg) << QByteArray() << JpegError(JERR_INPUT_EMPTY);
  QTest::newRow("jpeg: only SOI") << int(Jpeg) << jpeg.left(2) << JpegError(JERR_NO_IMAGE);
  QTest::newRow("jpeg: truncated header") << int(Jpeg) << jpeg.left(30) << JpegError(JERR_NO_IMAGE);
  QTest::newRow("jpeg: random bytes") << int(Jpeg) << noise << JpegError(JERR_NO_SOI);
  QTest::newRow("jpeg: gif bytes") << int(Jpeg) << gif << JpegError(JERR_NO_SOI);
  QTest::newRow("jpeg: bmp bytes") << int(Jpeg) << bmp << JpegError(JERR_NO_SOI);
  QTest::newRow("jpeg: 60000x60000") << int(Jpeg) << WithJpegSize(jpeg, 60000, 60000) << JpegError(JERR_IMAGE_TOO_BIG);
  QTest::newRow("jpeg: too wide") << int(Jpeg) << WithJpegSize(jpeg, 20000, 16) << JpegError(JERR_IMAGE_TOO_BIG);
  QTest::newRow("jpeg: too tall") << int(Jpeg) << WithJpegSize(jpeg, 16, 16385) << JpegError(JERR_IMAGE_TOO_BIG);

  QTest::newRow("gif: empty") << int(Gif) << QByteArray() << badGif;
  QTest::newRow("gif: truncated header") << int(Gif) << gif.left(9) << badGif;
  QTest::newRow("gif: no frames") << int(Gif) << MakeGif(4, 3, {}) << badGif;
  QTest::newRow("gif: random bytes") << int(Gif) << noise << badGif;
  QTest::newRow("gif: bmp bytes") << int(Gif) << bmp << badGif;
  QTest::newRow("gif: jpeg bytes") << int(Gif) << jpeg << badGif;
}

void TestPictureCodecs::failures() {
  QFETCH(int, decoder);
  QFETCH(QByteArray, data);
  QFETCH(QString, error);
  QString actual;
  switch (Decoder(decoder)) {
    case Bmp: actual = ErrorOf(kp::DecodeBmp(data)); break;
    case Jpeg: actual = ErrorOf(kp::DecodeJpeg(data)); break;
    case Gif: actual = ErrorOf(kp::ProbeGif(data)); break;
  }
  QCOMPARE(actual, error);
}

void TestPictureCodecs::probesAnimatedGif_data() {
  QTest::addColumn<QList<int>>("colours");
  QTest::newRow("one frame") << QList<int>{1};
  QTest::newRow("two frames") << QList<int>{1, 2};
}

void TestPictureCodecs::probesAnimatedGif() {
  QFETCH(QList<int>, colours);
  QByteArray gif = MakeGif(4, 3, colours);
  const auto info = kp::ProbeGif(gif);
  QVERIFY2(info.has_value(), qPrintable(ErrorOf(info)));
  QCOMPARE(info->size, QSize(4, 3));
  QCOMPARE(info->frameCount, colours.size());

  // What passed the probe plays as the caller will play it.
  QBuffer buffer(&gif);
  QVERIFY(buffer.open(QIODevice::ReadOnly));
  QMovie movie(&buffer, "gif");
  const QList<QColor> palette{Qt::black, Qt::red, Qt::blue, Qt::white};
  for (int i = 0; i < colours.size(); ++i) {
    QVERIFY(movie.jumpToFrame(i));
    QCOMPARE(movie.currentImage().pixelColor(3, 2), palette[colours[i]]);
  }
}

QTEST_MAIN(TestPictureCodecs)
#include "tst_picture_codecs.moc"
