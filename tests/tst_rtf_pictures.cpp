// The pictures WordPad and Word write into articles: metafiles (WMF, EMF), the bitmap older
// WordPad wraps in a metafile, the picture of an embedded object, and the empty frame that
// keeps the place of a picture that cannot be drawn. Each is read at the article view's width
// and looked at as the pupil sees it: its size and its pixels.
#include "metafile.h"
#include "picture_codecs.h"
#include "rtf_reader.h"

#include <QFile>
#include <QFont>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextImageFormat>

#include <functional>

using namespace Qt::StringLiterals;

namespace {

// The article view is 465 pixels wide; its text, within the bevel and margins, 433.
constexpr qreal kViewTextWidth = 433;

QByteArray Fixture(const QString& name) {
  QFile file(QFINDTESTDATA(u"fixtures/rtf/"_s + name));
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

struct ShownImage {
  QImage image;
  QSizeF shown;
};

// The pictures of the document, in order, as a view of that text width would lay them out
// (none: as on a page of any width).
QList<ShownImage> Read(const QByteArray& rtf, QTextDocument& doc, qreal width = kViewTextWidth) {
  doc.setTextWidth(width);
  const kp::RtfResult result = kp::ReadRtf(rtf, doc, QFont(u"DejaVu Sans"_s, 10));
  if (!result.ok) qWarning("%s", qPrintable(result.error));
  QList<ShownImage> images;
  for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
    for (auto it = block.begin(); !it.atEnd(); ++it) {
      const QTextCharFormat f = it.fragment().charFormat();
      if (!f.isImageFormat()) continue;
      const QTextImageFormat image = f.toImageFormat();
      images += {doc.resource(QTextDocument::ImageResource, QUrl(image.name())).value<QImage>(),
                 QSizeF(image.width(), image.height())};
    }
  }
  return images;
}

// The colour the pupil sees at (x, y) of the picture as shown, however large it was decoded.
QColor Seen(const ShownImage& image, qreal x, qreal y) {
  const int ix = int(x * image.image.width() / image.shown.width());
  const int iy = int(y * image.image.height() / image.shown.height());
  return image.image.pixelColor(ix, iy);
}

bool Near(const QColor& a, const QColor& b) {
  return a.alpha() == 255 && std::abs(a.red() - b.red()) <= 8 && std::abs(a.green() - b.green()) <= 8 &&
         std::abs(a.blue() - b.blue()) <= 8;
}

// An empty frame: a thin grey line round a transparent inside, from a few pixels.
bool IsFrame(const ShownImage& image) {
  const QImage& i = image.image;
  return qint64(i.width()) * i.height() <= 512 * 512 && i.pixelColor(0, 0).alpha() > 0 &&
         i.pixelColor(i.width() / 2, i.height() / 2).alpha() == 0;
}

QByteArray Le16(int v) { return QByteArray(1, char(v & 0xff)) + char((v >> 8) & 0xff); }
QByteArray Le32(qint64 v) { return Le16(int(v & 0xffff)) + Le16(int((v >> 16) & 0xffff)); }

QByteArray WmfRecord(int function, const QByteArray& params = {}) {
  return Le32(3 + params.size() / 2) + Le16(function) + params;
}

// A WMF of these records and its end, the header claiming `maxRecord` words for the largest.
QByteArray Wmf(const QByteArray& records, qint64 maxRecord = 64, int objects = 4) {
  const QByteArray body = records + WmfRecord(0);
  return Le16(1) + Le16(9) + Le16(0x300) + Le32(9 + body.size() / 2) + Le16(objects) + Le32(maxRecord) + Le16(0) + body;
}

QByteArray Repeated(const QByteArray& record, int times) {
  QByteArray out;
  out.reserve(record.size() * times);
  for (int i = 0; i < times; ++i) out += record;
  return out;
}

QByteArray Emf(const QByteArray& records, int recordCount) {
  QByteArray header = Le32(1) + Le32(88);
  for (int v : {0, 0, 99, 99, 0, 0, 2645, 2645}) header += Le32(v);
  header += Le32(0x464D4520) + Le32(0x10000) + Le32(0) + Le32(recordCount) + Le16(1) + Le16(0) + Le32(0) + Le32(0) +
            Le32(0) + Le32(1024) + Le32(768) + Le32(270) + Le32(203);
  const QByteArray eof = Le32(14) + Le32(20) + Le32(0) + Le32(16) + Le32(20);
  QByteArray out = header + records + eof;
  const QByteArray total = Le32(out.size());
  out.replace(48, 4, total);
  return out;
}

// EXTTEXTOUTW: TEXT at (10, 40), each character 8 units on.
QByteArray EmfText(const QString& text) {
  QByteArray chars;
  for (QChar c : text) chars += Le16(c.unicode());
  const int n = int(text.size());
  const int offString = 8 + 16 + 12 + 40;
  QByteArray body = Le32(0) + Le32(0) + Le32(100) + Le32(80) + Le32(1) + Le32(0x3f800000) + Le32(0x3f800000);
  body += Le32(10) + Le32(40) + Le32(n) + Le32(offString) + Le32(0) + Le32(0) + Le32(0) + Le32(0) + Le32(0) +
          Le32(offString + chars.size());
  body += chars;
  for (int i = 0; i < n; ++i) body += Le32(8);
  while (body.size() % 4) body += '\0';
  return Le32(84) + Le32(8 + body.size()) + body;
}

// The data of the first picture after `words` in the RTF.
QByteArray PictData(const QByteArray& rtf, const char* words) {
  const qsizetype start = rtf.indexOf(words) + qsizetype(qstrlen(words));
  return QByteArray::fromHex(rtf.mid(start, rtf.indexOf('}', start) - start).trimmed());
}

QByteArray Pict(const char* words, const QByteArray& data) {
  return "{\\pict" + QByteArray(words) + " " + data.toHex() + "}";
}

}  // namespace

class TstRtfPictures : public QObject {
  Q_OBJECT

 private slots:
  void wmfAtItsGoalSize();
  void emfAtItsGoalSize();
  void wordpadBitmapAtItsGoalSize();
  void undrawablePicturesKeepTheirPlace();
  void objectShowsItsResult();
  void metafileOverTheBudgetIsAFrame();
  void emfNamingAFileIsAFrame();
  void hostileMetafilesAreFrames_data();
  void hostileMetafilesAreFrames();
};

void TstRtfPictures::wmfAtItsGoalSize() {
  QTextDocument doc;
  const QList<ShownImage> images = Read(Fixture(u"metafile-wmf.rtf"_s), doc);
  QCOMPARE(doc.toPlainText(), u"Before \uFFFC after.\n\uFFFC"_s);
  QCOMPARE(images.size(), 2);
  // 1500 x 750 twips: the left half red, the right half blue
  QCOMPARE(images[0].shown, QSizeF(100, 50));
  QCOMPARE(images[0].image.size(), QSize(100, 50));
  QVERIFY2(Near(Seen(images[0], 25, 25), Qt::red), qPrintable(Seen(images[0], 25, 25).name(QColor::HexArgb)));
  QVERIFY2(Near(Seen(images[0], 75, 25), Qt::blue), qPrintable(Seen(images[0], 75, 25).name(QColor::HexArgb)));
  // the metafile's window is the picture: the ellipse in its middle keeps its margins
  QCOMPARE(images[1].shown, QSizeF(100, 100));
  QVERIFY(Near(Seen(images[1], 50, 50), QColor(0, 160, 0)));
  QCOMPARE(Seen(images[1], 10, 10).alpha(), 0);
  QCOMPARE(Seen(images[1], 50, 20).alpha(), 0);
  QVERIFY(Near(Seen(images[1], 50, 30), QColor(0, 160, 0)));

  // written without its end record, as some writers leave it out: drawn all the same
  const QByteArray wmf = PictData(Fixture(u"metafile-wmf.rtf"_s), "\\pichgoal750");
  QVERIFY(wmf.endsWith(QByteArray("\x03\0\0\0\0\0", 6)));
  const std::expected<QImage, QString> drawn = kp::DrawMetafile(kp::MetafileKind::Wmf, wmf.chopped(6), QSize(100, 50));
  QVERIFY2(drawn, qPrintable(drawn.error()));
  QVERIFY(Near(drawn->pixelColor(75, 25), Qt::blue));
}

void TstRtfPictures::emfAtItsGoalSize() {
  QTextDocument doc;
  const QList<ShownImage> images = Read(Fixture(u"metafile-emf.rtf"_s), doc);
  QCOMPARE(doc.toPlainText(), u"Before \uFFFC after."_s);
  QCOMPARE(images.size(), 1);
  QCOMPARE(images[0].shown, QSizeF(90, 60));
  QCOMPARE(images[0].image.size(), QSize(90, 60));
  QVERIFY2(Near(Seen(images[0], 30, 30), QColor(0, 160, 0)), qPrintable(Seen(images[0], 30, 30).name(QColor::HexArgb)));
  QVERIFY2(Near(Seen(images[0], 80, 30), QColor(255, 128, 0)),
           qPrintable(Seen(images[0], 80, 30).name(QColor::HexArgb)));
}

// Older WordPad stores a pasted bitmap as a metafile of one StretchDIB record: it shows as the
// bitmap, decoded by the BMP reader without the metafile player.
void TstRtfPictures::wordpadBitmapAtItsGoalSize() {
  QTextDocument doc;
  const QList<ShownImage> images = Read(Fixture(u"metafile-wordpad-dib.rtf"_s), doc);
  QCOMPARE(images.size(), 1);
  QCOMPARE(images[0].shown, QSizeF(80, 40));
  QCOMPARE(images[0].image.size(), QSize(4, 2));  // never larger than it was drawn
  QVERIFY(Near(Seen(images[0], 10, 10), Qt::yellow));
  QVERIFY(Near(Seen(images[0], 50, 10), Qt::magenta));
  QVERIFY(Near(Seen(images[0], 70, 30), Qt::black));
  QVERIFY(Near(Seen(images[0], 50, 30), Qt::magenta));

  // the same picture drawn alone: the player never ran (it asked for no memory)
  const QByteArray wmf = PictData(Fixture(u"metafile-wordpad-dib.rtf"_s), "\\pichgoal600");
  kp::MetafileWork work;
  const std::expected<QImage, QString> drawn = kp::DrawMetafile(kp::MetafileKind::Wmf, wmf, QSize(80, 40), 1252, &work);
  QVERIFY(drawn);
  QCOMPARE(drawn->size(), QSize(4, 2));
  QCOMPARE(work.blocks, 0);
  QCOMPARE(work.bitmapPixels, 8);
  const std::optional<QByteArray> bmp = kp::WmfLoneBitmap(wmf);
  QVERIFY(bmp);
  QCOMPARE(kp::DecodeBmp(*bmp).value_or(QImage()).pixelColor(3, 1), QColor(Qt::black));
}

void TstRtfPictures::undrawablePicturesKeepTheirPlace() {
  QTextDocument doc;
  const QList<ShownImage> images = Read(Fixture(u"metafile-undrawable.rtf"_s), doc);
  QCOMPARE(doc.toPlainText(), u"a\uFFFCb\uFFFCc"_s);
  QCOMPARE(images.size(), 2);
  QCOMPARE(images[0].shown, QSizeF(100, 50));  // a QuickDraw picture
  QVERIFY(IsFrame(images[0]));
  QCOMPARE(images[1].shown, QSizeF(60, 40));  // a metafile cut short
  QVERIFY(IsFrame(images[1]));

  // the line with the frames is as tall as the larger one: the text stays where it was put
  QTextDocument empty;
  Read("{\\rtf1\\ansi abc\\par}", empty);
  QVERIFY(doc.size().height() >= empty.size().height() + 50 - 20);
}

void TstRtfPictures::objectShowsItsResult() {
  QTextDocument doc;
  const QList<ShownImage> images = Read(Fixture(u"object-result.rtf"_s), doc);
  QCOMPARE(doc.toPlainText(), u"Before \uFFFC after."_s);
  QCOMPARE(images.size(), 1);
  QCOMPARE(images[0].shown, QSizeF(100, 50));
  QVERIFY(Near(Seen(images[0], 25, 25), Qt::red));
  QVERIFY(Near(Seen(images[0], 75, 25), Qt::blue));
}

void TstRtfPictures::metafileOverTheBudgetIsAFrame() {
  // a metafile claiming 16384 x 16384 pixels, more than the pictures of a document may cost
  const QByteArray rtf =
      Fixture(u"metafile-wmf.rtf"_s).replace("\\picwgoal1500\\pichgoal750", "\\picwgoal245760\\pichgoal245760");
  QTextDocument page;
  const QList<ShownImage> claimed = Read(rtf, page, -1);  // in no view: at the size it claims
  QCOMPARE(claimed.size(), 2);
  QCOMPARE(claimed[0].shown, QSizeF(16384, 16384));
  QVERIFY(IsFrame(claimed[0]));

  // in the view it is as wide as the view, less its margins, and drawn
  QTextDocument view;
  const QList<ShownImage> images = Read(rtf, view);
  QCOMPARE(images.size(), 2);
  QCOMPARE(images[0].shown, QSizeF(kViewTextWidth - 8, kViewTextWidth - 8));
  QVERIFY(Near(Seen(images[0], 100, 100), Qt::red));
  QVERIFY(Near(Seen(images[0], 300, 100), Qt::blue));
}

// An EMF whose text closes the converter's CDATA and adds an image of a file on the pupil's
// disk: it is not drawn, and the file is not shown.
void TstRtfPictures::emfNamingAFileIsAFrame() {
  QTemporaryDir dir;
  QImage red(100, 80, QImage::Format_RGB32);
  red.fill(Qt::red);
  const QString file = dir.filePath(u"red.png"_s);
  QVERIFY(red.save(file));
  const QByteArray emf = Emf(
      EmfText(u"]]></text><image x=\"0\" y=\"0\" width=\"100\" height=\"80\" xlink:href=\"%1\"/><text><![CDATA["_s.arg(
          file)),
      3);
  const std::expected<QImage, QString> drawn = kp::DrawMetafile(kp::MetafileKind::Emf, emf, QSize(100, 80));
  QVERIFY2(!drawn, "an EMF naming a file was drawn");
  QVERIFY2(drawn.error().contains(u"outside"_s), qPrintable(drawn.error()));

  // the same text in an EMF that names nothing is drawn
  QVERIFY(kp::DrawMetafile(kp::MetafileKind::Emf, Emf(EmfText(u"<b>&\"x"_s), 3), QSize(100, 80)));
}

// Metafiles made to cost: each is refused by a bound the drawing counts, and shows as a frame.
void TstRtfPictures::hostileMetafilesAreFrames_data() {
  QTest::addColumn<int>("kind");
  QTest::addColumn<QByteArray>("data");
  QTest::addColumn<QSize>("size");
  QTest::addColumn<QString>("why");  // the bound that refused it

  const QByteArray setBkMode = WmfRecord(0x0102, Le16(1));
  const QByteArray rect = WmfRecord(0x041B, Le16(100) + Le16(100) + Le16(0) + Le16(0));
  QTest::newRow("records beyond the bound")
      << 0 << Wmf(Repeated(setBkMode, int(kp::kMaxMetafileRecords) + 10)) << QSize(10, 10) << u"records"_s;
  QTest::newRow("records over a large picture") << 0 << Wmf(Repeated(rect, 20000)) << QSize(1000, 1000) << u"records"_s;
  // the player would set aside the largest record's size, 8 GB, before reading one
  QTest::newRow("header claiming an 8 GB record") << 0 << Wmf(rect, 0xFFFFFFFFLL) << QSize(50, 50) << u"memory"_s;
  // each SaveDC keeps a copy of the device context
  QTest::newRow("device contexts saved without end")
      << 0 << Wmf(Repeated(WmfRecord(0x001E), 40000) + rect) << QSize(50, 50) << u"memory"_s;
  // each cut out of the clipping region splits the rectangles it is made of, and the player
  // builds the region anew at each
  QByteArray cuts;
  for (int i = 0; i < 60000; ++i) {
    const int x = int(qint64(i) * 7919 % 990), y = int(qint64(i) * 104729 % 990);
    cuts += WmfRecord(0x0415, Le16(y + 3) + Le16(x + 3) + Le16(y) + Le16(x));
  }
  QTest::newRow("clipping region of 60000 holes")
      << 0 << Wmf(WmfRecord(0x020C, Le16(1000) + Le16(1000)) + cuts + rect) << QSize(50, 50) << u"memory"_s;
  // a bitmap whose header claims 60000 x 60000 pixels
  QByteArray dib = Le32(40) + Le32(60000) + Le32(60000) + Le16(1) + Le16(24) + Le32(0) + Le32(0) + Le32(0) + Le32(0) +
                   Le32(0) + Le32(0) + QByteArray(64, '\0');
  const QByteArray stretchDib = WmfRecord(0x0F43, Le32(0xCC0020) + Le16(0) + Le16(2) + Le16(2) + Le16(0) + Le16(0) +
                                                      Le16(2) + Le16(2) + Le16(0) + Le16(0) + dib);
  QTest::newRow("bitmap claiming 3.6 gigapixels") << 0 << Wmf(stretchDib, 200) << QSize(50, 50) << u"bitmap"_s;
  QTest::newRow("bitmap claiming 3.6 gigapixels, with a drawing")
      << 0 << Wmf(rect + stretchDib, 200) << QSize(50, 50) << u"bitmap"_s;
  QTest::newRow("record running past the end")
      << 0 << Wmf(WmfRecord(0x041B, Le16(1))).chopped(4) + "\xff\xff\xff\x7f" << QSize(50, 50) << u"damaged"_s;
  QTest::newRow("not a metafile") << 0 << QByteArray(300, '\x41') << QSize(50, 50) << u"damaged"_s;
  const QByteArray emfRect = Le32(43) + Le32(24) + Le32(0) + Le32(0) + Le32(50) + Le32(50);
  QTest::newRow("EMF records beyond the bound")
      << 1 << Emf(Repeated(emfRect, int(kp::kMaxMetafileRecords) + 10), int(kp::kMaxMetafileRecords) + 12)
      << QSize(10, 10) << u"records"_s;
  QTest::newRow("EMF record of a wrong size")
      << 1 << Emf(Le32(43) + Le32(7) + QByteArray(16, '\0'), 3) << QSize(50, 50) << u"damaged"_s;
  QTest::newRow("EMF cut short") << 1 << Emf(emfRect, 3).left(120) << QSize(50, 50) << u"damaged"_s;
}

void TstRtfPictures::hostileMetafilesAreFrames() {
  QFETCH(int, kind);
  QFETCH(QByteArray, data);
  QFETCH(QSize, size);
  QFETCH(QString, why);
  kp::MetafileWork work;
  const std::expected<QImage, QString> drawn =
      kp::DrawMetafile(kind ? kp::MetafileKind::Emf : kp::MetafileKind::Wmf, data, size, 1252, &work);
  QVERIFY2(!drawn, "drawn all the same");
  QVERIFY2(drawn.error().contains(why), qPrintable(drawn.error()));
  // what it took, within the bounds
  QVERIFY2(work.records <= 2 * kp::kMaxMetafileRecords + 2, qPrintable(QString::number(work.records)));
  QVERIFY(work.peakMemory <= kp::kMaxWmfMemory);
  QVERIFY(work.searched <= kp::kMaxWmfSearch + kp::kMaxWmfBlocks);
  QVERIFY(work.allocated <= kp::kMaxWmfAllocated);
  QVERIFY(work.blocks <= 4 * qint64(data.size()) + 64);
  QVERIFY(work.bitmapPixels <= kp::kMaxMetafileBitmapPixels);
  if (why == u"records"_s) QVERIFY2(work.blocks == 0, "the player was started");

  // in an article: a frame at the size given, and the text around it
  const QByteArray rtf =
      "{\\rtf1 a" +
      Pict(kind ? "\\emfblip\\picwgoal750\\pichgoal750" : "\\wmetafile8\\picwgoal750\\pichgoal750", data) + "b}";
  QTextDocument doc;
  const QList<ShownImage> images = Read(rtf, doc);
  QCOMPARE(doc.toPlainText(), u"a\uFFFCb"_s);
  QCOMPARE(images.size(), 1);
  QCOMPARE(images[0].shown, QSizeF(50, 50));
  QVERIFY(IsFrame(images[0]));
}

QTEST_MAIN(TstRtfPictures)
#include "tst_rtf_pictures.moc"
