#include "codepages.h"
#include "content_writers.h"
#include "controls.h"
#include "fonts.h"
#include "patience.h"
#include "rtf_reader.h"

#include <QBuffer>
#include <QFile>
#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
#include <QImage>
#include <QRandomGenerator>
#include <QAbstractTextDocumentLayout>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextImageFormat>
#include <QTextTable>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <limits>

using namespace Qt::StringLiterals;

namespace {

QFont TestFont() {
  QFont font(u"DejaVu Sans"_s);
  font.setPointSize(10);
  return font;
}

kp::RtfResult Load(const QByteArray& rtf, QTextDocument& doc, kp::RtfWork* work = nullptr) {
  return kp::ReadRtf(rtf, doc, TestFont(), work);
}

// What the reader counts, by name, to hold each count to a bound.
struct Counted {
  const char* name;
  qint64 kp::RtfWork::*count;
};
// clang-format off
constexpr Counted kCounted[] = {
    {"tokens", &kp::RtfWork::tokens},           {"scanned", &kp::RtfWork::scanned},
    {"pieces", &kp::RtfWork::pieces},           {"blocks", &kp::RtfWork::blocks},
    {"charFormats", &kp::RtfWork::charFormats}, {"blockFormats", &kp::RtfWork::blockFormats},
    {"tableSteps", &kp::RtfWork::tableSteps},
};
// clang-format on

qint64 FormatCount(const QTextDocument& doc) { return doc.allFormats().size(); }

// All the reader's steps, with the formats of the document, whose store Qt searches whenever a
// format is set: a reading that does not end, or goes quadratic, shows in this number.
qint64 Steps(const kp::RtfWork& work, const QTextDocument& doc) {
  qint64 steps = FormatCount(doc);
  for (const Counted& c : kCounted) steps += work.*c.count;
  return steps;
}

QString Described(const kp::RtfWork& work) {
  QStringList parts;
  for (const Counted& c : kCounted) parts += u"%1 %2"_s.arg(QLatin1StringView(c.name)).arg(work.*c.count);
  return parts.join(u", "_s);
}

// However malformed, an input costs the reader a few steps for each of its bytes.
bool WithinSteps(const kp::RtfWork& work, const QTextDocument& doc, qsizetype bytes) {
  return Steps(work, doc) <= 16 * qint64(bytes) + 256;
}

// Format of the character at `pos`.
QTextCharFormat FormatAt(QTextDocument& doc, int pos) {
  QTextCursor cursor(&doc);
  cursor.setPosition(pos + 1);
  return cursor.charFormat();
}

// A byte string that may hold NULs.
template <size_t N>
QByteArray Bytes(const char (&s)[N]) {
  return QByteArray(s, N - 1);
}

// Loads the RTF and compares the document's plain text.
void ReadsAs(const QByteArray& rtf, const QString& text) {
  QTextDocument doc;
  const kp::RtfResult result = Load(rtf, doc);
  QVERIFY2(result.ok, qPrintable(result.error));
  QCOMPARE(doc.toPlainText(), text);
}

QByteArray PngHex(const QImage& image) {
  QByteArray png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return png.toHex();
}

QByteArray Fixture(const QString& name) {
  QFile file(QFINDTESTDATA(u"fixtures/rtf/"_s + name));
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QString FrameOutline(QTextFrame::iterator it);

// A table as text: rows between '/', cells between '|', each cell's paragraphs between
// newlines, a nested table in brackets; a cell that spans others is written once.
QString TableOutline(QTextTable* table) {
  QStringList rows;
  for (int r = 0; r < table->rows(); ++r) {
    QStringList cells;
    for (int c = 0; c < table->columns(); ++c) {
      const QTextTableCell cell = table->cellAt(r, c);
      if (cell.row() == r && cell.column() == c) cells += FrameOutline(cell.begin());
    }
    rows += cells.join(u'|');
  }
  return rows.join(u'/');
}

QString FrameOutline(QTextFrame::iterator it) {
  QStringList parts;
  for (; !it.atEnd(); ++it) {
    if (auto* table = qobject_cast<QTextTable*>(it.currentFrame()))
      parts += u'[' + TableOutline(table) + u']';
    else if (it.currentBlock().isValid())
      parts += it.currentBlock().text();
  }
  return parts.join(u'\n');
}

// The document's paragraphs and tables, as a pupil reads them.
QString Outline(QTextDocument& doc) { return FrameOutline(doc.rootFrame()->begin()); }

QList<QTextTable*> Tables(QTextFrame* frame) {
  QList<QTextTable*> tables;
  for (QTextFrame* child : frame->childFrames()) {
    if (auto* table = qobject_cast<QTextTable*>(child)) tables += table;
  }
  return tables;
}

// The images of the document's pictures, in order, with the size each is shown at.
struct ShownImage {
  QImage image;
  QSizeF shown;
};
QList<ShownImage> Images(QTextDocument& doc) {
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

qint64 Pixels(const QImage& image) { return qint64(image.width()) * image.height(); }

// A PNG whose header claims a size its data does not hold.
QByteArray PngClaiming(int width, int height) {
  QImage image(1, 1, QImage::Format_RGB32);
  image.fill(Qt::red);
  QByteArray png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  // IHDR's width and height follow the signature and the chunk's length and type
  for (int i = 0; i < 4; ++i) {
    png[16 + i] = char(width >> (24 - 8 * i));
    png[20 + i] = char(height >> (24 - 8 * i));
  }
  quint32 crc = 0xFFFFFFFF;
  for (int i = 12; i < 29; ++i) {
    crc ^= uchar(png[i]);
    for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320 & (0 - (crc & 1)));
  }
  crc ^= 0xFFFFFFFF;
  for (int i = 0; i < 4; ++i) png[29 + i] = char(crc >> (24 - 8 * i));
  return png;
}

// The Delphi TRichEdit of a Russian Windows writes files like this.
const QByteArray kDelphiRtf =
    R"({\rtf1\ansi\ansicpg1251\deff0\deflang1049{\fonttbl{\f0\fnil\fcharset204{\*\fname Arial;}Arial CYR;})"
    R"({\f1\fswiss\fcharset0 Arial;}}{\colortbl ;\red128\green0\blue0;}\viewkind4\uc1\pard\cf1\lang1049\b\f0\fs24 )"
    R"(\'cf\'f0\'e8\'e2\'e5\'f2\par\cf0\b0\f1\fs20 Hello\par})";

}  // namespace

class TstRtf : public QObject {
  Q_OBJECT

 private slots:
  void plainText_data();
  void plainText();
  void nonBreakingCharacters();
  void delphiRussianFile();
  void characterFormats_data();
  void characterFormats();
  void runWidthFollowsItsFace_data();
  void runWidthFollowsItsFace();
  void backgroundColour();
  void paragraphFormats_data();
  void paragraphFormats();
  void hyperlinkField();
  void tables_data();
  void tables();
  void tableCellParagraphs_data();
  void tableCellParagraphs();
  void tableGrid();
  void tableBordersAndShading();
  void tableCellsKeepFieldsAndPictures();
  void brokenTablesKeepTheirText_data();
  void brokenTablesKeepTheirText();
  void pngPicture();
  void picturesAtTheSizeShown_data();
  void picturesAtTheSizeShown();
  void picturesWithinTheBudget();
  void pictureTooLargeToDecodeIsAFrame();
  void picturesNoWiderThanTheirCell();
  void pictureAlternatives();
  void replacesContent();
  void loadIsOneChangeFromEmpty();
  void viewDrawsItsTopBeforeLayingOutTheRest();
  void notRtfLeavesDocumentAlone();
  void robustness_data();
  void robustness();
  void randomInput();
  void largeDocumentIsLinear();
  void manyFontsAreBounded();
  void workGrowsLinearly_data();
  void workGrowsLinearly();
  void looksLikeRtf_data();
  void looksLikeRtf();
  void readsAs_data();
  void readsAs();
  void wordReportShapes();

  void decodeBytes_data();
  void decodeBytes();
  void cp1251RoundTrip();
  void cp866RoundTrip();
  void everyByteRoundTrips_data();
  void everyByteRoundTrips();
  void encodeUnmappable();
  void charsetCodePages_data();
  void charsetCodePages();
  void doubleByteCodePages_data();
  void doubleByteCodePages();
  void doubleByteBrokenPairs();
};

void TstRtf::plainText_data() {
  QTest::addColumn<QByteArray>("rtf");
  QTest::addColumn<QString>("text");

  QTest::newRow("ascii") << QByteArray(R"({\rtf1\ansi Hello, world})") << u"Hello, world"_s;
  QTest::newRow("one space after a control word is its delimiter")
      << QByteArray(R"({\rtf1 \b bold\b0  plain})") << u"bold plain"_s;
  QTest::newRow("cp1251 hex through ansicpg")
      << QByteArray(R"({\rtf1\ansi\ansicpg1251 \'cf\'f0\'e8\'e2\'e5\'f2})") << u"Привет"_s;
  QTest::newRow("cp1251 raw 8-bit bytes")
      << QByteArray("{\\rtf1\\ansi\\ansicpg1251 \xCF\xF0\xE8\xE2\xE5\xF2}") << u"Привет"_s;
  QTest::newRow("font charset 204 beats ansicpg1252")
      << QByteArray(R"({\rtf1\ansi\ansicpg1252{\fonttbl{\f0\fcharset204 Arial;}}\f0 \'cf\'f0\'e8\'e2\'e5\'f2})")
      << u"Привет"_s;
  QTest::newRow("font charset 0 is Western even under ansicpg1251")
      << QByteArray(
             R"({\rtf1\ansi\ansicpg1251{\fonttbl{\f0\fcharset0 Arial;}{\f1\fcharset204 Arial;}}\f0 caf\'e9 \f1\'e4\'e0})")
      << u"café да"_s;
  QTest::newRow("default charset falls back to ansicpg")
      << QByteArray(R"({\rtf1\ansi\ansicpg1251{\fonttbl{\f0\fcharset1 Arial;}}\f0\'e4\'e0})") << u"да"_s;
  QTest::newRow("deff font without any \\f")
      << QByteArray(R"({\rtf1\ansi\deff1{\fonttbl{\f0\fcharset0 A;}{\f1\fcharset204 B;}}\'e4\'e0})") << u"да"_s;
  QTest::newRow("OEM charset is cp866")
      << QByteArray(R"({\rtf1{\fonttbl{\f0\fcharset255 Terminal;}}\f0\'8f\'e0\'a8\'a2\'a5\'e2})") << u"Привет"_s;
  QTest::newRow("\\u with \\uc1 drops one fallback char")
      << QByteArray(R"({\rtf1\uc1\u1055?\u1088?\u1080?})") << u"При"_s;
  QTest::newRow("\\u with \\'xx fallback")
      << QByteArray(R"({\rtf1\ansi\ansicpg1251\uc1\u1055\'cf\u1088\'f0})") << u"Пр"_s;
  QTest::newRow("\\uc0 has no fallback") << QByteArray(R"({\rtf1\uc0\u1055\u1088 x})") << u"Прx"_s;
  QTest::newRow("\\uc2") << QByteArray(R"({\rtf1\uc2\u1055\'cf\'cfA})") << u"ПA"_s;
  QTest::newRow("\\uc is restored when its group ends")
      << QByteArray(R"({\rtf1\uc1{\uc2\u1055??}\u1088?A})") << u"ПрA"_s;
  QTest::newRow("fallback skipping stops at a group end") << QByteArray(R"({\rtf1 {\uc3\u1055 a}b})") << u"Пb"_s;
  QTest::newRow("a control word counts as one fallback char") << QByteArray(R"({\rtf1\uc1\u1055\tab x})") << u"Пx"_s;
  QTest::newRow("negative \\u is a 16-bit value") << QByteArray(R"({\rtf1\u-255?})") << u"！"_s;
  QTest::newRow("surrogate pair in two \\u") << QByteArray(R"({\rtf1\uc1\u-10179?\u-8704?})") << u"😀"_s;
  QTest::newRow("escaped braces and backslash") << QByteArray(R"({\rtf1 a\{b\}c\\d})") << u"a{b}c\\d"_s;
  QTest::newRow("\\par and \\line") << QByteArray(R"({\rtf1 one\par two\line three})") << u"one\ntwo\nthree"_s;
  QTest::newRow("a final \\par adds no empty paragraph") << QByteArray(R"({\rtf1 one\par})") << u"one"_s;
  QTest::newRow("two final \\par leave one empty paragraph") << QByteArray(R"({\rtf1 one\par\par})") << u"one\n"_s;
  QTest::newRow("empty paragraph in the middle") << QByteArray(R"({\rtf1 a\par\par b})") << u"a\n\nb"_s;
  QTest::newRow("\\tab") << QByteArray(R"({\rtf1 a\tab b})") << u"a\tb"_s;
  QTest::newRow("line breaks in the source are not text") << QByteArray("{\\rtf1 ab\r\ncd\n}") << u"abcd"_s;
  QTest::newRow("backslash-newline is a paragraph") << QByteArray("{\\rtf1 ab\\\ncd}") << u"ab\ncd"_s;
  QTest::newRow("typographic characters")
      << QByteArray(R"({\rtf1 \emdash\endash\bullet\lquote\rquote\ldblquote\rdblquote})") << u"—–•‘’“”"_s;
  QTest::newRow("font and colour tables do not leak") << kDelphiRtf << u"Привет\nHello"_s;
  QTest::newRow("generator") << QByteArray(R"({\rtf1{\*\generator Riched20 10.0.19041;}text})") << u"text"_s;
  QTest::newRow("info") << QByteArray(R"({\rtf1{\info{\title Title}{\author Me}}body})") << u"body"_s;
  QTest::newRow("stylesheet") << QByteArray(R"({\rtf1{\stylesheet{\s0 Normal;}{\s1 heading 1;}}body})") << u"body"_s;
  QTest::newRow("unknown starred destination")
      << QByteArray(R"({\rtf1 a{\*\kelmoraextra hidden {nested}}b})") << u"ab"_s;
  QTest::newRow("unknown control word") << QByteArray(R"({\rtf1 a\kelmoraword12 b})") << u"ab"_s;
  // damaged, it keeps its place (1 x 1 mm) as an empty frame
  QTest::newRow("metafile picture") << QByteArray(R"({\rtf1 a{\pict\wmetafile8\picw100\pich100 0100090000}b})")
                                    << u"a\uFFFCb"_s;
  QTest::newRow("\\bin data may hold braces") << QByteArray(R"({\rtf1 a{\pict\wmetafile8\bin4 {}\}}b})") << u"ab"_s;
  QTest::newRow("header and footer") << QByteArray(R"({\rtf1{\header head}{\footer foot}body})") << u"body"_s;
  QTest::newRow("field keeps its result")
      << QByteArray(R"({\rtf1{\field{\*\fldinst HYPERLINK "http://example.com"}{\fldrslt site}}})") << u"site"_s;
  QTest::newRow("hidden text") << QByteArray(R"({\rtf1 a{\v secret}b})") << u"ab"_s;
  QTest::newRow("table cells") << QByteArray(R"({\rtf1\trowd\cellx1000\cellx2000 A\cell B\cell\row C})")
                               << u"A\tB\nC"_s;
  QTest::newRow("empty table cell") << QByteArray(R"({\rtf1 A\cell\cell C\cell\row})") << u"A\t\tC"_s;
  QTest::newRow("RichEdit bullet in the Symbol font")
      << QByteArray(R"({\rtf1{\fonttbl{\f0\fcharset0 Arial;}{\f1\fcharset2 Symbol;}})"
                    R"({\pntext\f1\'b7\tab}{\*\pn\pnlvlblt\pnf1{\pntxtb\'b7}}\f0 item})")
      << u"•\titem"_s;
  QTest::newRow("Symbol character written as \\u in the private use area")
      << QByteArray(R"({\rtf1{\fonttbl{\f1\fcharset2 Symbol;}}\f1\u-3913?\u-3999?})") << u"•α"_s;
  QTest::newRow("\\upr reads its Unicode copy")
      << QByteArray(R"({\rtf1{\upr{ansi}{\*\ud{\u1044?\u1072?}}}})") << u"Да"_s;
  QTest::newRow("garbage after the root group") << QByteArray(R"({\rtf1 doc}trailing {\b junk})") << u"doc"_s;
  QTest::newRow("NUL bytes") << Bytes("{\\rtf1 a\0b\\'00c}") << u"abc"_s;
}

void TstRtf::plainText() {
  QFETCH(QByteArray, rtf);
  QFETCH(QString, text);
  QTextDocument doc;
  const kp::RtfResult result = Load(rtf, doc);
  QVERIFY2(result.ok, qPrintable(result.error));
  QCOMPARE(result.error, QString());
  QCOMPARE(doc.toPlainText(), text);
}

void TstRtf::nonBreakingCharacters() {
  QTextDocument doc;
  QVERIFY(Load(R"({\rtf1 a\~b\-c\_d})", doc).ok);
  QCOMPARE(doc.toRawText(), u"a\u00A0b\u00ADc\u2011d"_s);
}

void TstRtf::delphiRussianFile() {
  QTextDocument doc;
  QVERIFY(Load(kDelphiRtf, doc).ok);
  QCOMPARE(doc.blockCount(), 2);
  QCOMPARE(doc.firstBlock().text(), u"Привет"_s);
  for (int i = 0; i < 6; ++i) {
    const QTextCharFormat f = FormatAt(doc, i);
    QCOMPARE(f.fontWeight(), int(QFont::Bold));
    QCOMPARE(f.foreground().color(), QColor(128, 0, 0));
    QCOMPARE(f.fontPointSize(), 12.0);
    // Arial CYR, behind it Arial, drawn by its local twin alone.
    QCOMPARE(f.fontFamilies().toStringList(), QStringList{u"Liberation Sans"_s});
  }
  const int hello = doc.lastBlock().position();
  const QTextCharFormat f = FormatAt(doc, hello);
  QCOMPARE(f.fontWeight(), int(QFont::Normal));
  QVERIFY(!f.hasProperty(QTextFormat::ForegroundBrush));
  QCOMPARE(f.fontPointSize(), 10.0);
}

void TstRtf::characterFormats_data() {
  // Each document reads "aXb"; the columns describe the X.
  QTest::addColumn<QByteArray>("rtf");
  QTest::addColumn<bool>("bold");
  QTest::addColumn<bool>("italic");
  QTest::addColumn<bool>("underline");
  QTest::addColumn<bool>("strike");
  QTest::addColumn<double>("points");
  QTest::addColumn<QColor>("color");

  const QColor none;
  QTest::newRow("plain text uses the default size")
      << QByteArray(R"({\rtf1 aXb})") << false << false << false << false << 10.0 << none;
  QTest::newRow("bold group") << QByteArray(R"({\rtf1 a{\b X}b})") << true << false << false << false << 10.0 << none;
  QTest::newRow("\\b0 ends bold") << QByteArray(R"({\rtf1\b a\b0 X\b b})") << false << false << false << false << 10.0
                                  << none;
  QTest::newRow("italic") << QByteArray(R"({\rtf1 a\i X\i0 b})") << false << true << false << false << 10.0 << none;
  QTest::newRow("underline") << QByteArray(R"({\rtf1 a\ul X\ulnone b})") << false << false << true << false << 10.0
                             << none;
  QTest::newRow("\\ul0 ends underline") << QByteArray(R"({\rtf1\ul a\ul0 X\ul b})") << false << false << false << false
                                        << 10.0 << none;
  QTest::newRow("strike") << QByteArray(R"({\rtf1 a\strike X\strike0 b})") << false << false << false << true << 10.0
                          << none;
  QTest::newRow("half points") << QByteArray(R"({\rtf1 a\fs36 X\fs20 b})") << false << false << false << false << 18.0
                               << none;
  QTest::newRow("odd half points") << QByteArray(R"({\rtf1 a\fs21 X\fs20 b})") << false << false << false << false
                                   << 10.5 << none;
  QTest::newRow("colour table index")
      << QByteArray(R"({\rtf1{\colortbl;\red255\green0\blue0;\red0\green0\blue255;}a\cf2 X\cf0 b})") << false << false
      << false << false << 10.0 << QColor(0, 0, 255);
  QTest::newRow("\\plain resets") << QByteArray(R"({\rtf1\b\i\ul\strike\fs40 a\plain Xb})") << false << false << false
                                  << false << 10.0 << none;
  QTest::newRow("closing a group restores")
      << QByteArray(R"({\rtf1 {\b\i\ul\fs40 a}X{\b b}})") << false << false << false << false << 10.0 << none;
  QTest::newRow("everything at once") << QByteArray(
                                             R"({\rtf1{\colortbl;\red0\green128\blue0;}a{\b\i\ul\strike\fs28\cf1 X}b})")
                                      << true << true << true << true << 14.0 << QColor(0, 128, 0);
}

void TstRtf::characterFormats() {
  QFETCH(QByteArray, rtf);
  QFETCH(bool, bold);
  QFETCH(bool, italic);
  QFETCH(bool, underline);
  QFETCH(bool, strike);
  QFETCH(double, points);
  QFETCH(QColor, color);

  QTextDocument doc;
  QVERIFY(Load(rtf, doc).ok);
  QCOMPARE(doc.toPlainText(), u"aXb"_s);
  const QTextCharFormat f = FormatAt(doc, 1);
  QCOMPARE(f.fontWeight() >= QFont::Bold, bold);
  QCOMPARE(f.fontItalic(), italic);
  QCOMPARE(f.fontUnderline(), underline);
  QCOMPARE(f.fontStrikeOut(), strike);
  QCOMPARE(f.fontPointSize(), points);
  if (color.isValid())
    QCOMPARE(f.foreground().color(), color);
  else
    QVERIFY(!f.hasProperty(QTextFormat::ForegroundBrush));
}

void TstRtf::runWidthFollowsItsFace_data() {
  // Each document reads "aXb" in the view's own font, narrowed for MS Sans Serif; the
  // columns describe the X as it is drawn.
  QTest::addColumn<QByteArray>("rtf");
  QTest::addColumn<int>("stretch");
  QTest::addColumn<QString>("family");  // empty: whatever the machine substitutes

  const auto font = [](const char* table) {
    return QByteArray(R"({\rtf1\ansi\deff0{\fonttbl)") + table + R"(}a\f1 X\f0 b})";
  };
  QTest::newRow("Arial") << font(R"({\f0 Tahoma;}{\f1\fswiss Arial;})") << 100 << u"Liberation Sans"_s;
  QTest::newRow("Times New Roman") << font(R"({\f0 Tahoma;}{\f1\froman Times New Roman;})") << 100
                                   << u"Liberation Serif"_s;
  QTest::newRow("Courier New") << font(R"({\f0 Tahoma;}{\f1\fmodern Courier New;})") << 100 << u"Liberation Mono"_s;
  QTest::newRow("Arial CYR behind \\fname Arial")
      << font(R"({\f0 Tahoma;}{\f1\fcharset204{\*\fname Arial;}Arial CYR;})") << 100 << u"Liberation Sans"_s;
  QTest::newRow("MS Sans Serif keeps its narrowing")
      << font(R"({\f0 Tahoma;}{\f1 MS Sans Serif;})") << 92 << u"Liberation Sans"_s;
  QTest::newRow("a face without a twin") << font(R"({\f0 Arial;}{\f1 Tahoma;})") << 100 << QString();
  QTest::newRow("no font table: the view's own font") << QByteArray(R"({\rtf1 aXb})") << 92 << u"Liberation Sans"_s;
}

void TstRtf::runWidthFollowsItsFace() {
  QFETCH(QByteArray, rtf);
  QFETCH(int, stretch);
  QFETCH(QString, family);

  const QFont view = MakeFont(FontSpec{});
  QTextDocument doc;
  doc.setDefaultFont(view);
  QVERIFY(kp::ReadRtf(rtf, doc, view).ok);
  QCOMPARE(doc.toPlainText(), u"aXb"_s);
  const QFont run = FormatAt(doc, 1).font().resolve(doc.defaultFont());
  QCOMPARE(run.stretch(), stretch);
  if (!family.isEmpty()) QCOMPARE(QFontInfo(run).family(), family);
}

void TstRtf::backgroundColour() {
  QTextDocument doc;
  QVERIFY(Load(R"({\rtf1{\colortbl;\red255\green255\blue0;}a\highlight1 X\highlight0 b})", doc).ok);
  QCOMPARE(FormatAt(doc, 1).background().color(), QColor(255, 255, 0));
  QVERIFY(!FormatAt(doc, 2).hasProperty(QTextFormat::BackgroundBrush));
}

void TstRtf::paragraphFormats_data() {
  QTest::addColumn<QByteArray>("rtf");
  QTest::addColumn<int>("block");
  QTest::addColumn<int>("alignment");
  QTest::addColumn<double>("left");
  QTest::addColumn<double>("indent");
  QTest::addColumn<double>("right");

  const int left = Qt::AlignLeft;
  QTest::newRow("\\qc") << QByteArray(R"({\rtf1\qc centred\par\pard left})") << 0 << int(Qt::AlignHCenter) << 0.0 << 0.0
                        << 0.0;
  QTest::newRow("\\pard resets") << QByteArray(R"({\rtf1\qc centred\par\pard left})") << 1 << left << 0.0 << 0.0 << 0.0;
  QTest::newRow("\\qr") << QByteArray(R"({\rtf1\qr right})") << 0 << int(Qt::AlignRight) << 0.0 << 0.0 << 0.0;
  QTest::newRow("\\qj") << QByteArray(R"({\rtf1\qj justified})") << 0 << int(Qt::AlignJustify) << 0.0 << 0.0 << 0.0;
  QTest::newRow("properties in force at \\par")
      << QByteArray(R"({\rtf1 text\qr\par next})") << 0 << int(Qt::AlignRight) << 0.0 << 0.0 << 0.0;
  QTest::newRow("paragraph state is restored with its group")
      << QByteArray(R"({\rtf1{\qc a\par}b})") << 1 << left << 0.0 << 0.0 << 0.0;
  QTest::newRow("indents in twips") << QByteArray(R"({\rtf1\li720\fi-360\ri180 text})") << 0 << left << 48.0 << -24.0
                                    << 12.0;
  QTest::newRow("\\lin and \\rin of a left-to-right paragraph")
      << QByteArray(R"({\rtf1\ltrpar\lin720\rin360\fi-360 text})") << 0 << left << 48.0 << -24.0 << 24.0;
  QTest::newRow("empty paragraph keeps its format")
      << QByteArray(R"({\rtf1 a\par\qc\par b})") << 1 << int(Qt::AlignHCenter) << 0.0 << 0.0 << 0.0;
}

void TstRtf::paragraphFormats() {
  QFETCH(QByteArray, rtf);
  QFETCH(int, block);
  QFETCH(int, alignment);
  QFETCH(double, left);
  QFETCH(double, indent);
  QFETCH(double, right);

  QTextDocument doc;
  QVERIFY(Load(rtf, doc).ok);
  const QTextBlockFormat f = doc.findBlockByNumber(block).blockFormat();
  QCOMPARE(int(f.alignment() & Qt::AlignHorizontal_Mask), alignment);
  QCOMPARE(f.leftMargin(), left);
  QCOMPARE(f.textIndent(), indent);
  QCOMPARE(f.rightMargin(), right);
}

void TstRtf::hyperlinkField() {
  QTextDocument doc;
  // a raw string of its own: moc reads this file and cannot follow one split across a macro's lines
  const QByteArray rtf =
      R"({\rtf1{\field{\*\fldinst{HYPERLINK "https://example.org/a" \o "tip"}}{\fldrslt{\ul link}}} after})";
  QVERIFY(Load(rtf, doc).ok);
  QCOMPARE(doc.toPlainText(), u"link after"_s);
  const QTextCharFormat link = FormatAt(doc, 0);
  QVERIFY(link.isAnchor());
  QCOMPARE(link.anchorHref(), u"https://example.org/a"_s);
  QVERIFY(link.fontUnderline());
  QVERIFY(!FormatAt(doc, 6).isAnchor());
}

// Tables as Word writes them, from the format's own examples: what a pupil reads, in order.
void TstRtf::tables_data() {
  QTest::addColumn<QString>("fixture");
  QTest::addColumn<QString>("outline");

  QTest::newRow("simple table") << u"table-simple.rtf"_s
                                << u"Таблица типов:\n[Тип|Размер|Диапазон/Byte|1|0..255/Integer|2|-32768..32767]\n"
                                   u"После таблицы."_s;
  QTest::newRow("merged cells") << u"table-merged.rtf"_s
                                << u"Merged cells\n[Across two|C/Down two|x|y/z|w/One wide cell]\nAfter"_s;
  QTest::newRow("nested table") << u"table-nested.rtf"_s << u"Before\n[Outer A\n[n1|n2/n3|n4]\n|Outer B]\nAfter"_s;
  QTest::newRow("alignment in cells")
      << u"table-cell-alignment.rtf"_s
      << u"Alignment in cells\n[centred|right|indented|first\nsecond, justified]\nAfter"_s;
}

void TstRtf::tables() {
  QFETCH(QString, fixture);
  QFETCH(QString, outline);
  QTextDocument doc;
  const kp::RtfResult result = Load(Fixture(fixture), doc);
  QVERIFY2(result.ok && result.error.isEmpty(), qPrintable(result.error));
  QCOMPARE(Outline(doc), outline);
}

void TstRtf::tableCellParagraphs_data() {
  // Each cell's paragraphs keep their own properties; the paragraph that ends a row, here
  // right-aligned, restyles none of them.
  QTest::addColumn<QString>("fixture");
  QTest::addColumn<int>("row");
  QTest::addColumn<int>("column");
  QTest::addColumn<int>("paragraph");
  QTest::addColumn<int>("alignment");
  QTest::addColumn<double>("left");

  const QString cells = u"table-cell-alignment.rtf"_s;
  QTest::newRow("centred") << cells << 0 << 0 << 0 << int(Qt::AlignHCenter) << 0.0;
  QTest::newRow("right") << cells << 0 << 1 << 0 << int(Qt::AlignRight) << 0.0;
  QTest::newRow("indented") << cells << 0 << 2 << 0 << int(Qt::AlignLeft) << 24.0;
  QTest::newRow("first of two") << cells << 0 << 3 << 0 << int(Qt::AlignHCenter) << 0.0;
  QTest::newRow("second of two") << cells << 0 << 3 << 1 << int(Qt::AlignJustify) << 0.0;
  QTest::newRow("merged across") << u"table-merged.rtf"_s << 0 << 0 << 0 << int(Qt::AlignHCenter) << 0.0;
  QTest::newRow("next to it, after \\pard") << u"table-merged.rtf"_s << 0 << 2 << 0 << int(Qt::AlignLeft) << 0.0;
}

void TstRtf::tableCellParagraphs() {
  QFETCH(QString, fixture);
  QFETCH(int, row);
  QFETCH(int, column);
  QFETCH(int, paragraph);
  QFETCH(int, alignment);
  QFETCH(double, left);

  QTextDocument doc;
  QVERIFY(Load(Fixture(fixture), doc).ok);
  const QList<QTextTable*> tables = Tables(doc.rootFrame());
  QCOMPARE(tables.size(), 1);
  QTextBlock block = doc.findBlock(tables[0]->cellAt(row, column).firstPosition());
  for (int i = 0; i < paragraph; ++i) block = block.next();
  const QTextBlockFormat f = block.blockFormat();
  QCOMPARE(int(f.alignment() & Qt::AlignHorizontal_Mask), alignment);
  QCOMPARE(f.leftMargin(), left);
  QCOMPARE(int(doc.lastBlock().blockFormat().alignment() & Qt::AlignHorizontal_Mask), int(Qt::AlignLeft));
}

void TstRtf::tableGrid() {
  QTextDocument doc;
  QVERIFY(Load(Fixture(u"table-simple.rtf"_s), doc).ok);
  QTextTable* simple = Tables(doc.rootFrame()).value(0);
  QVERIFY(simple);
  // columns from the cells' right edges (\cellx), in twips from the row's left (\trleft), in
  // whole pixels
  const QList<QTextLength> widths = simple->format().columnWidthConstraints();
  QCOMPARE(widths.size(), 3);
  QVERIFY(qAbs(widths[0].rawValue() - 2108 / 15.0) < 1);
  QVERIFY(qAbs(widths[1].rawValue() - 2500 / 15.0) < 1);
  QVERIFY(qAbs(widths[2].rawValue() - 2500 / 15.0) < 1);

  // in a view narrower than the table, its columns narrow in proportion, leaving room for the
  // halves of its outer lines that Qt draws outside the cells (1 and 2 pixels wide: one each)
  QTextDocument narrow;
  narrow.setTextWidth(300);
  QVERIFY(Load(Fixture(u"table-simple.rtf"_s), narrow).ok);
  const QList<QTextLength> fitted = Tables(narrow.rootFrame()).value(0)->format().columnWidthConstraints();
  QCOMPARE(fitted.size(), 3);
  const qreal sum = fitted[0].rawValue() + fitted[1].rawValue() + fitted[2].rawValue();
  QVERIFY2(sum <= 300 - 2 * narrow.documentMargin() - 2 && sum >= 300 - 2 * narrow.documentMargin() - 3,
           qPrintable(QString::number(sum)));
  QVERIFY(qAbs(fitted[1].rawValue() - fitted[2].rawValue()) <= 1);
  QVERIFY(fitted[0].rawValue() < fitted[1].rawValue());

  QVERIFY(Load(Fixture(u"table-merged.rtf"_s), doc).ok);
  QTextTable* merged = Tables(doc.rootFrame()).value(0);
  QVERIFY(merged);
  QCOMPARE(merged->rows(), 4);
  QCOMPARE(merged->columns(), 3);
  QCOMPARE(merged->cellAt(0, 0).columnSpan(), 2);  // \clmgf, \clmrg
  QCOMPARE(merged->cellAt(1, 0).rowSpan(), 2);     // \clvmgf, \clvmrg
  QCOMPARE(merged->cellAt(3, 0).columnSpan(), 3);  // one cell as wide as the three above it
  QCOMPARE(merged->cellAt(1, 1).rowSpan(), 1);

  QVERIFY(Load(Fixture(u"table-cell-alignment.rtf"_s), doc).ok);
  QTextTable* cells = Tables(doc.rootFrame()).value(0);
  QVERIFY(cells);
  QCOMPARE(cells->cellAt(0, 1).format().verticalAlignment(), QTextCharFormat::AlignMiddle);  // \clvertalc
  QCOMPARE(cells->cellAt(0, 0).format().verticalAlignment(), QTextCharFormat::AlignNormal);

  QVERIFY(Load(Fixture(u"table-nested.rtf"_s), doc).ok);
  QTextTable* outer = Tables(doc.rootFrame()).value(0);
  QVERIFY(outer);
  const QList<QTextTable*> inner = Tables(outer);
  QCOMPARE(inner.size(), 1);
  QCOMPARE(inner[0]->rows(), 2);
  QCOMPARE(inner[0]->columns(), 2);
  QCOMPARE(outer->cellAt(inner[0]->firstPosition()).column(), 0);  // in the first outer cell
}

void TstRtf::tableBordersAndShading() {
  QTextDocument doc;
  QVERIFY(Load(Fixture(u"table-simple.rtf"_s), doc).ok);
  QTextTable* table = Tables(doc.rootFrame()).value(0);
  QVERIFY(table);
  const QTextTableCellFormat head = table->cellAt(0, 0).format().toTableCellFormat();
  QCOMPARE(head.background().color(), QColor(217, 217, 217));  // \clcbpat
  for (qreal width : {head.topBorder(), head.leftBorder(), head.bottomBorder(), head.rightBorder()})
    QCOMPARE(width, 1.0);  // \brdrs\brdrw10: half a point, one pixel at the least
  QCOMPARE(head.topBorderStyle(), QTextFrameFormat::BorderStyle_Solid);
  QCOMPARE(head.topBorderBrush().color(), QColor(Qt::black));
  const QTextTableCellFormat last = table->cellAt(0, 2).format().toTableCellFormat();
  QCOMPARE(last.rightBorder(), 2.0);                             // \brdrw30
  QCOMPARE(last.rightBorderBrush().color(), QColor(0, 0, 255));  // \brdrcf3
  const QTextTableCellFormat body = table->cellAt(1, 0).format().toTableCellFormat();
  QVERIFY(!body.hasProperty(QTextFormat::BackgroundBrush));
  QCOMPARE(body.bottomBorder(), 1.0);
}

void TstRtf::tableCellsKeepFieldsAndPictures() {
  QImage image(2, 2, QImage::Format_RGB32);
  image.fill(Qt::green);
  const QByteArray rtf = R"({\rtf1\trowd\cellx2000\cellx4000\pard\intbl)"
                         R"({\field{\*\fldinst HYPERLINK "https://example.org/"}{\fldrslt{\ul link}}}\cell)"
                         R"({\pict\pngblip )" +
                         PngHex(image) + R"(}\cell\row})";
  QTextDocument doc;
  QVERIFY(Load(rtf, doc).ok);
  QCOMPARE(Outline(doc), u"\n[link|\uFFFC]\n"_s);
  QTextTable* table = Tables(doc.rootFrame()).value(0);
  QVERIFY(table);
  QCOMPARE(FormatAt(doc, table->cellAt(0, 0).firstPosition()).anchorHref(), u"https://example.org/"_s);
  QVERIFY(FormatAt(doc, table->cellAt(0, 1).firstPosition()).isImageFormat());
}

void TstRtf::brokenTablesKeepTheirText_data() {
  // A row that cannot be built is written flat, its cells between tabs: never lost.
  QTest::addColumn<QByteArray>("rtf");
  QTest::addColumn<QString>("outline");

  QTest::newRow("no row end before the document ends")
      << QByteArray(R"({\rtf1\trowd\cellx1000\cellx2000\pard\intbl A\cell B\cell})") << u"A\tB\n"_s;
  QTest::newRow("more cells than definitions")
      << QByteArray(R"({\rtf1\trowd\cellx1000\pard\intbl A\cell B\cell\row\pard After})") << u"A\tB\nAfter"_s;
  QTest::newRow("no definitions") << QByteArray(R"({\rtf1\pard\intbl A\cell B\cell\row\pard After})")
                                  << u"A\tB\nAfter"_s;
  QTest::newRow("a paragraph leaves the table before its row ends")
      << QByteArray(R"({\rtf1\trowd\cellx1000\cellx2000\pard\intbl A\cell B\pard After})") << u"A\tB\nAfter"_s;
  QTest::newRow("a sound row, then a broken one")
      << QByteArray(R"({\rtf1\trowd\cellx1000\pard\intbl A\cell\row\pard\intbl B\cell C\cell\row\pard After})")
      << u"\n[A]\nB\tC\nAfter"_s;
  QTest::newRow("nested cells without their row end")
      << QByteArray(R"({\rtf1\trowd\cellx3000\pard\intbl\itap2 x\nestcell y\nestcell\pard\intbl\itap1\cell\row})")
      << u"\n[x\ty\n]\n"_s;
  // rows nested deeper than tables are laid out are paragraphs, here of no table's cell
  QTest::newRow("nested deeper than tables go")
      << QByteArray(R"({\rtf1\pard\intbl\itap99 deep\nestcell{\*\nesttableprops\trowd\cellx100\nestrow}\pard after})")
      << u"deep\nafter"_s;
}

void TstRtf::brokenTablesKeepTheirText() {
  QFETCH(QByteArray, rtf);
  QFETCH(QString, outline);
  QTextDocument doc;
  QVERIFY(Load(rtf, doc).ok);
  QCOMPARE(Outline(doc), outline);
}

void TstRtf::pngPicture() {
  QImage image(3, 2, QImage::Format_RGB32);
  image.fill(Qt::red);
  QTextDocument doc;
  const QByteArray rtf = "{\\rtf1 a{\\pict\\pngblip\\picw3\\pich2\\picwgoal90\\pichgoal60\n" + PngHex(image) + "\n}b}";
  QVERIFY(Load(rtf, doc).ok);
  QCOMPARE(doc.toPlainText(), u"a\uFFFCb"_s);
  const QTextCharFormat f = FormatAt(doc, 1);
  QVERIFY(f.isImageFormat());
  const QTextImageFormat imageFormat = f.toImageFormat();
  QCOMPARE(imageFormat.width(), 6.0);  // 90 twips at 96 dpi
  QCOMPARE(imageFormat.height(), 4.0);
  const QImage stored = doc.resource(QTextDocument::ImageResource, QUrl(imageFormat.name())).value<QImage>();
  QCOMPARE(stored.size(), QSize(3, 2));
  QCOMPARE(stored.pixelColor(1, 1), QColor(Qt::red));

  QVERIFY(Load("{\\rtf1 a{\\pict\\pngblip 89504e470d0a1a0a0000}b}", doc).ok);
  QCOMPARE(doc.toPlainText(), u"ab"_s);
}

void TstRtf::picturesAtTheSizeShown_data() {
  // Each document holds one picture; it is decoded at the size it is shown, never larger than
  // it was drawn, and shown at most as wide as the view.
  QTest::addColumn<QByteArray>("picture");  // the \pict group's words and data
  QTest::addColumn<int>("viewWidth");       // 0: a document without a text width
  QTest::addColumn<QSizeF>("shown");
  QTest::addColumn<QSize>("decoded");

  QImage wide(200, 100, QImage::Format_RGB32);
  wide.fill(Qt::blue);
  const QByteArray png = PngHex(wide);
  QImage big(1000, 500, QImage::Format_RGB32);
  big.fill(Qt::blue);
  const QByteArray bigPng = PngHex(big);
  const QByteArray jpeg = kc::MakeJpeg(u"x.jpg", u"x"_s, QSize(800, 400)).value().toHex();

  QTest::newRow("drawn larger than shown")
      << ("\\pngblip\\picwgoal1500\\pichgoal750 " + png) << 0 << QSizeF(100, 50) << QSize(100, 50);
  QTest::newRow("shown larger than drawn")
      << ("\\pngblip\\picwgoal6000\\pichgoal3000 " + png) << 0 << QSizeF(400, 200) << QSize(200, 100);
  QTest::newRow("scaled down") << ("\\pngblip\\picscalex50\\picscaley25 " + png) << 0 << QSizeF(100, 25)
                               << QSize(100, 25);
  QTest::newRow("as drawn") << ("\\pngblip " + png) << 0 << QSizeF(200, 100) << QSize(200, 100);
  QTest::newRow("wider than the view") << ("\\pngblip " + bigPng) << 408 << QSizeF(400, 200) << QSize(400, 200);
  QTest::newRow("JPEG drawn larger than shown")
      << ("\\jpegblip\\picwgoal3000\\pichgoal1500 " + jpeg) << 0 << QSizeF(200, 100) << QSize(200, 100);
  QTest::newRow("JPEG wider than the view") << ("\\jpegblip " + jpeg) << 208 << QSizeF(200, 100) << QSize(200, 100);
  // A 108-megapixel photograph, its size claimed by a small file: more pixels than any figure
  // may decode to at full size, shown as wide as the view all the same.
  QByteArray photograph = kc::MakeJpeg(u"x.jpg", u"x"_s, QSize(16, 12)).value();
  const qsizetype frame = photograph.indexOf("\xFF\xC0");
  QVERIFY(frame > 0);
  for (const auto& [at, value] : {std::pair{frame + 5, 9000}, std::pair{frame + 7, 12000}}) {
    photograph[at] = char(value >> 8);
    photograph[at + 1] = char(value & 0xFF);
  }
  QTest::newRow("JPEG of 12000 x 9000 in a view")
      << ("\\jpegblip " + photograph.toHex()) << 408 << QSizeF(400, 300) << QSize(400, 300);
}

void TstRtf::picturesAtTheSizeShown() {
  QFETCH(QByteArray, picture);
  QFETCH(int, viewWidth);
  QFETCH(QSizeF, shown);
  QFETCH(QSize, decoded);

  QTextDocument doc;
  if (viewWidth > 0) doc.setTextWidth(viewWidth);  // as the article view lays it out: less its margins of 4
  QVERIFY(Load("{\\rtf1 a{\\pict" + picture + "}b}", doc).ok);
  QCOMPARE(doc.toPlainText(), u"a\uFFFCb"_s);
  const QList<ShownImage> images = Images(doc);
  QCOMPARE(images.size(), 1);
  QCOMPARE(images[0].shown, shown);
  QCOMPARE(images[0].image.size(), decoded);
  // the picture itself, not the empty frame of one that could not be decoded
  QCOMPARE(images[0].image.pixelColor(decoded.width() / 2, decoded.height() / 2).alpha(), 255);
}

// Ten large pictures, as in a file whose pictures took over a gigabyte once decoded at their
// full size: decoded within the document's budget, the rest drawn as frames, all text read.
void TstRtf::picturesWithinTheBudget() {
  QImage large(1500, 1500, QImage::Format_RGB32);
  large.fill(Qt::darkGreen);
  const QByteArray png = PngHex(large);
  QByteArray rtf = "{\\rtf1\\ansi ";
  for (int i = 0; i < 10; ++i)
    rtf += "Picture " + QByteArray::number(i) + "\\par{\\pict\\pngblip\\picw1500\\pich1500 " + png + "}\\par\n";
  rtf += "The end.}";

  // in no view: each is shown as drawn, and only the first seven fit the budget
  QTextDocument doc;
  QVERIFY(Load(rtf, doc).ok);
  QVERIFY(doc.toPlainText().endsWith(u"Picture 9\n\uFFFC\nThe end."_s));
  QList<ShownImage> images = Images(doc);
  QCOMPARE(images.size(), 10);
  qint64 decoded = 0;
  for (int i = 0; i < 10; ++i) {
    QCOMPARE(images[i].shown, QSizeF(1500, 1500));
    const bool whole = i < kp::kRtfPicturePixels / (1500 * 1500);
    if (whole) {
      QCOMPARE(images[i].image.size(), QSize(1500, 1500));
      QCOMPARE(images[i].image.pixelColor(700, 700), QColor(Qt::darkGreen));
      decoded += Pixels(images[i].image);
    } else {  // a frame: drawn at the picture's size, from a few pixels, empty inside
      QVERIFY(Pixels(images[i].image) <= 512 * 512);
      QCOMPARE(images[i].image.pixelColor(images[i].image.width() / 2, images[i].image.height() / 2).alpha(), 0);
      QVERIFY(images[i].image.pixelColor(0, 0).alpha() > 0);
    }
  }
  QVERIFY(decoded <= kp::kRtfPicturePixels);

  // in a view 400 wide, all ten decoded as wide as it, less its margins
  QTextDocument view;
  view.setTextWidth(400);
  QVERIFY(Load(rtf, view).ok);
  images = Images(view);
  QCOMPARE(images.size(), 10);
  for (const ShownImage& image : images) {
    QCOMPARE(image.shown, QSizeF(392, 392));
    QCOMPARE(image.image.size(), QSize(392, 392));
  }
}

// A picture is shown no wider than its cell, in proportion. Wider, each line of a word broken
// across a narrow cell would be as tall as the picture, the cell taller than Qt's layout can
// measure, and the view would never finish laying the article out.
void TstRtf::picturesNoWiderThanTheirCell() {
  QImage image(400, 200, QImage::Format_RGB32);
  image.fill(Qt::blue);
  QTextDocument doc;
  QVERIFY(Load("{\\rtf1\\trowd\\cellx1500\\cellx3000\\pard\\intbl{\\pict\\pngblip " + PngHex(image) +
                   "}\\cell b\\cell\\row}",
               doc)
              .ok);
  QCOMPARE(Images(doc).size(), 1);
  QCOMPARE(Images(doc)[0].shown, QSizeF(98, 49));  // the first cell's 100 less its padding

  // a column one twip wide, a word of 512 letters and a picture claiming 40000 x 40000
  const QByteArray word(512, 'a');
  QTextDocument narrow;
  QVERIFY(Load("{\\rtf1\\trowd\\pard\\intbl " + word + "{\\pict\\pngblip " + PngClaiming(40000, 40000).toHex() +
                   "}\\cell\\cellx1\\row}",
               narrow)
              .ok);
  QCOMPARE(Images(narrow).size(), 1);
  QVERIFY(Images(narrow)[0].shown.width() <= 1);
  narrow.setTextWidth(600);
  // a line a letter, none of them taller than a line of text
  const qreal height = narrow.documentLayout()->documentSize().height();
  QVERIFY2(height < 512 * 40, qPrintable(QString::number(height)));
}

void TstRtf::pictureTooLargeToDecodeIsAFrame() {
  // a header claiming 30000 x 30000: too large to decode, drawn as a frame no larger than a
  // picture can be shown, and the text goes on
  QTextDocument doc;
  QVERIFY(Load("{\\rtf1 a{\\pict\\pngblip " + PngClaiming(30000, 30000).toHex() + "}b\\par c}", doc).ok);
  QCOMPARE(doc.toPlainText(), u"a\uFFFCb\nc"_s);
  const QList<ShownImage> images = Images(doc);
  QCOMPARE(images.size(), 1);
  QCOMPARE(images[0].shown, QSizeF(16384, 16384));
  QVERIFY(Pixels(images[0].image) <= 512 * 512);

  // within a view it is as wide as the view, its decoding too large all the same
  QTextDocument view;
  view.setTextWidth(308);
  QVERIFY(Load("{\\rtf1 a{\\pict\\pngblip " + PngClaiming(30000, 15000).toHex() + "}b}", view).ok);
  QCOMPARE(Images(view).value(0).shown, QSizeF(300, 150));
  QVERIFY(Pixels(Images(view).value(0).image) <= 512 * 512);
}

void TstRtf::pictureAlternatives() {
  // Word writes the PNG for new readers and a metafile for old ones; only one picture shows.
  QImage image(2, 2, QImage::Format_RGB32);
  image.fill(Qt::blue);
  const QByteArray rtf = "{\\rtf1 a{\\*\\shppict{\\pict{\\*\\picprop{\\sp{\\sn x}{\\sv 1}}}\\pngblip " + PngHex(image) +
                         "}}{\\nonshppict{\\pict\\wmetafile8 0100}}b}";
  QTextDocument doc;
  QVERIFY(Load(rtf, doc).ok);
  QCOMPARE(doc.toPlainText(), u"a\uFFFCb"_s);
  QVERIFY(FormatAt(doc, 1).isImageFormat());
}

void TstRtf::replacesContent() {
  QTextDocument doc;
  doc.setPlainText(u"old text\nmore"_s);
  QVERIFY(Load(R"({\rtf1 new})", doc).ok);
  QCOMPARE(doc.toPlainText(), u"new"_s);
  QCOMPARE(doc.blockCount(), 1);
  QVERIFY(doc.isUndoRedoEnabled());
  QVERIFY(!doc.isUndoAvailable());
}

void TstRtf::loadIsOneChangeFromEmpty() {
  // A view lays out only what it shows first, the rest when idle, when the new text comes as
  // one change into an emptied document (as setHtml gives it); any other change is laid out
  // whole before the text is drawn.
  QTextDocument doc;
  doc.setPlainText(u"old text\nmore"_s);
  doc.documentLayout();  // as in a view
  QList<QList<int>> changes;
  connect(&doc, &QTextDocument::contentsChange, [&changes](int from, int removed, int added) {
    changes.append({from, removed, added});
  });
  QVERIFY(Load(R"({\rtf1\ansi\pard\qc{\b Title}\par\pard\li360 one\par two})", doc).ok);
  QCOMPARE(doc.toPlainText(), u"Title\none\ntwo"_s);
  QVERIFY(!changes.isEmpty());
  QCOMPARE(changes.last(), (QList<int>{0, 0, doc.characterCount()}));
}

// An article view shows its first screen as soon as the text is in: the caret waits at the top,
// and what lies below is laid out when the view is idle, as for Qt's own rich text.
void TstRtf::viewDrawsItsTopBeforeLayingOutTheRest() {
  QTemporaryDir dir;
  QVERIFY(dir.isValid());
  QByteArray rtf = R"({\rtf1\ansi\ansicpg1251{\fonttbl{\f0\fswiss Arial;}}\f0\fs20 )";
  for (int i = 0; i < 3000; ++i)
    rtf += "\\pard \\'cf\\'e0\\'f0\\'e0\\'e3\\'f0\\'e0\\'f4 " + QByteArray::number(i) + " {\\b bold} text\\par\n";
  rtf += "}";
  const QString path = dir.filePath(u"article.rtf"_s);
  QFile file(path);
  QVERIFY(file.open(QIODevice::WriteOnly) && file.write(rtf) == rtf.size());
  file.close();

  TRichEdit view(nullptr, {.name = "RichEdit1", .left = 0, .top = 0, .width = 465, .height = 321, .text = ""});
  view.show();
  QVERIFY(QTest::qWaitForWindowExposed(&view, kPatience));
  for (int load = 0; load < 2; ++load) {  // a second article replaces the first the same way
    view.LoadFromFile(path);
    view.viewport()->repaint();
    QCOMPARE(view.textCursor().position(), 0);
    QVERIFY(!view.textCursor().hasSelection());
    QCOMPARE(view.verticalScrollBar()->value(), 0);
    QVERIFY(view.document()->firstBlock().layout()->lineCount() > 0);
    QCOMPARE(view.document()->lastBlock().previous().layout()->lineCount(), 0);
    QTRY_VERIFY_WITH_TIMEOUT(view.document()->lastBlock().previous().layout()->lineCount() > 0, kPatience);
  }
}

void TstRtf::notRtfLeavesDocumentAlone() {
  QTextDocument doc;
  doc.setPlainText(u"keep"_s);
  const kp::RtfResult result = Load("just text", doc);
  QVERIFY(!result.ok);
  QVERIFY(!result.error.isEmpty());
  QCOMPARE(doc.toPlainText(), u"keep"_s);
}

void TstRtf::robustness_data() {
  QTest::addColumn<QByteArray>("data");
  QTest::addColumn<bool>("ok");
  QTest::addColumn<QString>("text");  // a null string: any text will do

  const QString any;
  const auto repeat = [](char c, int n) { return QByteArray(n, c); };

  QTest::newRow("empty") << QByteArray() << false << any;
  QTest::newRow("only braces") << QByteArray("}}}}") << false << any;
  QTest::newRow("header only") << QByteArray("{\\rtf1") << true << u""_s;
  QTest::newRow("truncated in text") << QByteArray("{\\rtf1 Hello wor") << true << u"Hello wor"_s;
  QTest::newRow("truncated in \\'xx") << QByteArray("{\\rtf1 a\\'c") << true << u"a"_s;
  QTest::newRow("truncated after a backslash") << QByteArray("{\\rtf1 a\\") << true << u"a"_s;
  QTest::newRow("truncated in a parameter") << QByteArray("{\\rtf1 a\\fs2") << true << u"a"_s;
  QTest::newRow("truncated after \\*") << QByteArray("{\\rtf1 a{\\*") << true << u"a"_s;
  QTest::newRow("truncated picture") << QByteArray("{\\rtf1 a{\\pict\\pngblip 89504e47") << true << u"a"_s;
  QTest::newRow("unbalanced closing braces") << QByteArray("{\\rtf1 a}}}}}") << true << u"a"_s;
  QTest::newRow("100000 nested groups") << (QByteArray("{\\rtf1 ") + repeat('{', 100000) + "x" + repeat('}', 100000) +
                                            "y}")
                                        << true << u"xy"_s;
  QTest::newRow("formatting undone past the depth cap")
      << (QByteArray("{\\rtf1 {\\b ") + repeat('{', 5000) + repeat('}', 5000) + "}z}") << true << u"z"_s;
  QTest::newRow("100000 unclosed groups") << (QByteArray("{\\rtf1 ") + repeat('{', 100000) + "x") << true << u"x"_s;
  QTest::newRow("huge \\bin") << QByteArray("{\\rtf1 a\\bin999999999 bbbb}") << true << u"a"_s;
  QTest::newRow("negative \\bin") << QByteArray("{\\rtf1 a\\bin-5 b}") << true << u"ab"_s;
  QTest::newRow("huge negative \\u") << QByteArray("{\\rtf1\\u-3999999999?x}") << true << u"\uFFFDx"_s;
  QTest::newRow("huge positive \\u") << QByteArray("{\\rtf1\\u99999999999999999999?x}") << true << u"\uFFFDx"_s;
  QTest::newRow("lone surrogates") << QByteArray("{\\rtf1\\u-10179?x\\u-8704?}") << true << u"\uFFFDx\uFFFD"_s;
  QTest::newRow("\\u0 and control characters") << QByteArray("{\\rtf1\\u0?\\u10?\\u13?\\u8233?x}") << true << u"\nx"_s;
  QTest::newRow("huge parameters")
      << QByteArray("{\\rtf1\\fs999999999\\li-999999999\\fi999999999\\cf99999999\\f99999999\\uc99999999 a}") << true
      << u"a"_s;
  QTest::newRow("100000-digit parameter")
      << (QByteArray("{\\rtf1\\fs") + repeat('9', 100000) + " x}") << true << u"x"_s;
  QTest::newRow("1000-letter control word") << (QByteArray("{\\rtf1 \\") + repeat('a', 1000) + " x}") << true << u"x"_s;
  QTest::newRow("font table without names")
      << QByteArray("{\\rtf1{\\fonttbl{\\f0}{\\f1\\fcharset204}}\\f1\\'e4}") << true << u"д"_s;
  QTest::newRow("colour table garbage") << QByteArray("{\\rtf1{\\colortbl\\red999\\green-5;;;}\\cf1 a\\cf3 b\\cf-1 c}")
                                        << true << u"abc"_s;
  QTest::newRow("NUL bytes everywhere") << Bytes("{\\rtf1\0 a\0\\b\0 b\0}") << true << any;
  QTest::newRow("nested \\pict") << QByteArray("{\\rtf1 a{\\pict\\pngblip{\\pict\\jpegblip ff}00}b}") << true
                                 << u"ab"_s;
}

void TstRtf::robustness() {
  QFETCH(QByteArray, data);
  QFETCH(bool, ok);
  QFETCH(QString, text);

  QTextDocument doc;
  kp::RtfWork work;
  const kp::RtfResult result = Load(data, doc, &work);
  QVERIFY2(WithinSteps(work, doc, data.size()),
           qPrintable(u"%1 bytes took %2 steps: %3"_s.arg(data.size()).arg(Steps(work, doc)).arg(Described(work))));
  QCOMPARE(result.ok, ok);
  if (!text.isNull()) QCOMPARE(doc.toPlainText(), text);
}

void TstRtf::randomInput() {
  // Fixed seed: a failure here is reproducible.
  QRandomGenerator rng(20240917);
  static const char kAlphabet[] = "{}\\\\\\'abcdefuinrtlpq0123456789-;* \r\n";
  for (int round = 0; round < 50; ++round) {
    const int size = int(rng.bounded(4000));
    QByteArray data = round % 2 ? QByteArray("{\\rtf1 ") : QByteArray();
    for (int i = 0; i < size; ++i) {
      if (round % 2 && rng.bounded(4) != 0)
        data.append(kAlphabet[rng.bounded(int(sizeof(kAlphabet) - 1))]);
      else
        data.append(char(rng.bounded(256)));
    }
    QTextDocument doc;
    kp::RtfWork work;
    const kp::RtfResult result = Load(data, doc, &work);
    QVERIFY2(WithinSteps(work, doc, data.size()), qPrintable(u"round %1: %2 bytes took %3 steps: %4"_s.arg(round)
                                                                 .arg(data.size())
                                                                 .arg(Steps(work, doc))
                                                                 .arg(Described(work))));
    QCOMPARE(result.ok, kp::LooksLikeRtf(data));
  }
}

void TstRtf::largeDocumentIsLinear() {
  QByteArray rtf = kDelphiRtf.left(kDelphiRtf.indexOf("\\viewkind4"));
  const QByteArray paragraph =
      R"(\pard\li360{\b\'cf\'f0\'e8\'e2\'e5\'f2}, {\i world} \cf1 text\cf0\u1046?\tab end of a longer line of plain text\par)"
      "\r\n";
  int paragraphs = 0;
  while (rtf.size() < 1024 * 1024) {
    rtf += paragraph;
    ++paragraphs;
  }
  rtf += "}";

  QTextDocument doc;
  kp::RtfWork work;
  QVERIFY(Load(rtf, doc, &work).ok);
  // A reader that is quadratic anywhere goes over a megabyte's bytes many times, or hands the
  // document more for each paragraph the more there are, or makes formats for each.
  const QString described = Described(work) + u", formats %1"_s.arg(FormatCount(doc));
  QVERIFY2(work.tokens <= rtf.size() / 2, qPrintable(described));
  QVERIFY2(work.scanned >= rtf.size() && work.scanned <= 6 * rtf.size(), qPrintable(described));
  QVERIFY2(work.pieces <= 8 * paragraphs && work.blocks <= 2 * paragraphs + 8, qPrintable(described));
  QVERIFY2(work.charFormats <= 8 && work.blockFormats <= 2 && FormatCount(doc) <= 16, qPrintable(described));
  QCOMPARE(work.tableSteps, 0);
  QCOMPARE(doc.blockCount(), paragraphs);
  QCOMPARE(doc.lastBlock().text(), u"Привет, world textЖ\tend of a longer line of plain text"_s);
}

// A font table of thousands of faces that this machine does not have, each drawing one letter:
// each face is looked up once, and every run is drawn in one installed family, so that Qt never
// searches the installed fonts for a substitute and the faces cost the document no formats.
// Faces beyond the limit are drawn in the view's font.
void TstRtf::manyFontsAreBounded() {
  const auto document = [](int fonts) {
    QByteArray rtf = "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl";
    for (int i = 0; i < fonts; ++i)
      rtf += "{\\f" + QByteArray::number(i) + (i == fonts - 1 ? "\\fcharset204" : "") + " Face" +
             QByteArray::number(i) + ";}";
    rtf += "}";
    for (int i = 0; i < fonts - 1; ++i) rtf += "\\f" + QByteArray::number(i) + " x";
    return rtf + "\\f" + QByteArray::number(fonts - 1) + " \\'e4\\'e0}";
  };
  const auto charFormats = [](const QTextDocument& doc) {
    const QList<QTextFormat> formats = doc.allFormats();
    return std::count_if(formats.begin(), formats.end(), [](const QTextFormat& f) { return f.isCharFormat(); });
  };
  QTextDocument few;
  QTextDocument some;
  QTextDocument many;
  const qint64 before = FaceLookups();
  QVERIFY(Load(document(2000), few).ok);
  QVERIFY(FaceLookups() - before <= 2000);
  QVERIFY(Load(document(6000), some).ok);
  QVERIFY(Load(document(12000), many).ok);
  QVERIFY(FaceLookups() - before <= kp::kRtfMaxFaces);  // each name once, of those drawn
  QVERIFY(charFormats(some) <= 8);
  QVERIFY(charFormats(few) <= charFormats(some));  // beyond the limit, the view's font besides
  QCOMPARE(charFormats(many), charFormats(some));

  QCOMPARE(many.characterCount(), 12001 + 1);
  QVERIFY(many.toPlainText().endsWith(u"xxда"_s));  // the last face's text in its own code page
  QStringList installed;
  for (const QString& family : QFontDatabase::families()) installed << family.toCaseFolded();
  for (int at : {0, 1999, kp::kRtfMaxFaces - 1}) {
    const QStringList families = FormatAt(many, at).fontFamilies().toStringList();
    QCOMPARE(families.size(), 1);
    QVERIFY2(installed.contains(families.front().toCaseFolded()), qPrintable(families.front()));
  }
  QCOMPARE(FormatAt(many, kp::kRtfMaxFaces).fontFamilies().toStringList(), TestFont().families());
  QCOMPARE(FormatAt(many, 12000).fontFamilies().toStringList(), TestFont().families());
}

void TstRtf::workGrowsLinearly_data() {
  // Documents made of one unit written many times over.
  QTest::addColumn<QByteArray>("unit");
  QTest::addColumn<bool>("formatsFixed");  // the document's formats do not grow with it

  QTest::newRow("paragraphs") << QByteArray("{\\b x}\\par\n\\'e4\\'e0\\par\n") << true;
  QTest::newRow("one paragraph of bytes and characters") << QByteArray("\\'e4\\'e0 \\u1046?x\\~") << true;
  QTest::newRow("runs of alternating formats") << QByteArray("{\\b x}{\\i\\cf1 y}z\\line ") << true;
  QTest::newRow("paragraphs of alternating formats")
      << QByteArray("\\pard\\qc\\li360 a\\par\\pard\\sb120 b\\par\n") << true;
  QTest::newRow("table rows with merged cells")
      << QByteArray("\\trowd\\cellx1000\\clmgf\\cellx2000\\clmrg\\cellx3000\\intbl a\\cell b\\cell c\\cell\\row\n")
      << true;
  QTest::newRow("rows of other edges each")
      << QByteArray("\\trowd\\cellx1000\\intbl a\\cell\\row\\trowd\\cellx1500\\intbl b\\cell\\row\n") << true;
  QTest::newRow("rows written flat") << QByteArray("\\intbl a\\cell b\\cell\\row\n") << true;
  QTest::newRow("nested tables")
      << QByteArray(
             "\\trowd\\cellx4000\\pard\\intbl\\itap2 x\\nestcell{\\*\\nesttableprops\\trowd\\cellx2000\\nestrow}"
             "\\itap1\\cell\\row\n")
      << false;  // each table is a frame of its own
  QTest::newRow("pictures") << QByteArray("{\\pict\\pngblip\\picwgoal15\\pichgoal15 " +
                                          PngHex(QImage(1, 1, QImage::Format_RGB32)) + "}\n")
                            << false;  // each picture's format names it
}

// Four times the units take at most four times each counted step (and a few more), where a
// step repeated over what came before takes sixteen; formats are made once for each state.
void TstRtf::workGrowsLinearly() {
  QFETCH(QByteArray, unit);
  QFETCH(bool, formatsFixed);
  const auto read = [&](int n, QTextDocument& doc, kp::RtfWork& work) {
    const QByteArray rtf = "{\\rtf1\\ansi\\ansicpg1251 " + unit.repeated(n) + "}";
    QVERIFY(Load(rtf, doc, &work).ok);
    QVERIFY2(work.scanned >= rtf.size(), qPrintable(Described(work)));  // every byte is read
  };
  constexpr int kUnits = 500;
  QTextDocument small;
  QTextDocument large;
  kp::RtfWork few;
  kp::RtfWork many;
  read(kUnits, small, few);
  read(4 * kUnits, large, many);
  const QString described = u"%1 units: %2, formats %3; four times as many: %4, formats %5"_s.arg(kUnits)
                                .arg(Described(few))
                                .arg(FormatCount(small))
                                .arg(Described(many))
                                .arg(FormatCount(large));
  QVERIFY2(few.tokens >= kUnits, qPrintable(described));
  for (const Counted& c : kCounted)
    QVERIFY2(many.*c.count <= 4 * (few.*c.count) + 64,
             qPrintable(u"%1 in %2"_s.arg(QLatin1StringView(c.name), described)));
  QVERIFY2(FormatCount(large) <= 4 * FormatCount(small) + 64, qPrintable(described));
  QVERIFY2(many.charFormats == few.charFormats && many.blockFormats == few.blockFormats, qPrintable(described));
  if (formatsFixed) QVERIFY2(FormatCount(large) == FormatCount(small), qPrintable(described));
}

void TstRtf::looksLikeRtf_data() {
  QTest::addColumn<QByteArray>("data");
  QTest::addColumn<bool>("rtf");

  QTest::newRow("plain header") << QByteArray("{\\rtf1\\ansi}") << true;
  QTest::newRow("bare {\\rtf") << QByteArray("{\\rtf") << true;
  QTest::newRow("leading white space") << QByteArray(" \t\r\n{\\rtf1}") << true;
  QTest::newRow("UTF-8 BOM") << QByteArray("\xEF\xBB\xBF{\\rtf1}") << true;
  QTest::newRow("empty") << QByteArray() << false;
  QTest::newRow("short") << QByteArray("{\\rt") << false;
  QTest::newRow("plain text") << QByteArray("rtf1 hello") << false;
  QTest::newRow("upper case") << QByteArray("{\\RTF1}") << false;
  QTest::newRow("space inside") << QByteArray("{ \\rtf1}") << false;
  QTest::newRow("NUL first") << Bytes("\0{\\rtf1}") << false;
}

void TstRtf::looksLikeRtf() {
  QFETCH(QByteArray, data);
  QFETCH(bool, rtf);
  QCOMPARE(kp::LooksLikeRtf(data), rtf);
}

namespace {

// The bytes drawn in a font of that charset.
QByteArray InFontOfCharset(int charset, const char* bytes) {
  return "{\\rtf1\\ansi\\ansicpg1252{\\fonttbl{\\f0\\fcharset" + QByteArray::number(charset) + " Face;}}\\f0 " + bytes +
         "}";
}

void DoubleByteTextRows() {
  QTest::newRow("double-byte: 932 through ansicpg")
      << QByteArray(R"({\rtf1\ansi\ansicpg932 \'93\'fa\'96\'7b})") << u"日本"_s;
  QTest::newRow("double-byte: 932 through fcharset128")
      << QByteArray(R"({\rtf1\ansi\ansicpg1252{\fonttbl{\f0\fcharset128 MS Mincho;}}\f0 \'82\'a0\'82\'a2})")
      << u"あい"_s;
  QTest::newRow("double-byte: 932 trail byte written raw") << QByteArray(R"({\rtf1\ansicpg932 \'83A})") << u"ア"_s;
  QTest::newRow("double-byte: 932 trail byte written as an escaped backslash")
      << QByteArray(R"({\rtf1\ansicpg932 \'83\\})") << u"ソ"_s;
  QTest::newRow("double-byte: 932 trail byte written as an escaped brace")
      << QByteArray(R"({\rtf1\ansicpg932 \'96\{})") << u"本"_s;
  QTest::newRow("double-byte: 932 raw lead and trail bytes")
      << QByteArray("{\\rtf1\\ansicpg932 \x82\xa0\x82\xa2}") << u"あい"_s;
  QTest::newRow("double-byte: 932 raw pair whose trail byte is a backslash")
      << QByteArray("{\\rtf1\\ansicpg932 \x95\\\x8e\xa6}") << u"表示"_s;
  QTest::newRow("double-byte: 950 raw pair whose trail byte is a backslash")
      << QByteArray("{\\rtf1\\ansicpg950 \xa5\\\xa4\xa4}") << u"功中"_s;
  QTest::newRow("double-byte: raw lead byte at the end of the data")
      << QByteArray("{\\rtf1\\ansicpg932 a\x95") << u"a\uFFFD"_s;
  QTest::newRow("double-byte: 936 through ansicpg")
      << QByteArray(R"({\rtf1\ansi\ansicpg936 \'c4\'e3\'ba\'c3})") << u"你好"_s;
  QTest::newRow("double-byte: 936 through fcharset134")
      << QByteArray(R"({\rtf1\ansi{\fonttbl{\f0\fcharset134 SimSun;}}\f0 \'c4\'e3\'ba\'c3})") << u"你好"_s;
  QTest::newRow("double-byte: 949 through ansicpg")
      << QByteArray(R"({\rtf1\ansi\ansicpg949 \'c7\'d1\'b1\'b9})") << u"한국"_s;
  QTest::newRow("double-byte: 949 through fcharset129")
      << QByteArray(R"({\rtf1\ansi{\fonttbl{\f0\fcharset129 Gulim;}}\f0 \'c7\'d1\'b1\'b9})") << u"한국"_s;
  QTest::newRow("double-byte: 950 through ansicpg")
      << QByteArray(R"({\rtf1\ansi\ansicpg950 \'a4\'a4\'a4\'e5})") << u"中文"_s;
  QTest::newRow("double-byte: 950 through fcharset136")
      << QByteArray(R"({\rtf1\ansi{\fonttbl{\f0\fcharset136 MingLiU;}}\f0 \'a4\'a4\'a5\\})") << u"中功"_s;
  QTest::newRow("double-byte: ASCII between pairs")
      << QByteArray(R"({\rtf1\ansicpg936 a\'c4\'e3 b\'ba\'c3c})") << u"a你 b好c"_s;
  QTest::newRow("double-byte: Russian and Japanese fonts side by side")
      << QByteArray(R"({\rtf1\ansi\ansicpg1251{\fonttbl{\f0\fcharset204 Arial;}{\f1\fcharset128 MS Gothic;}})"
                    R"(\f0\'e4\'e0 \f1\'93\'fa\f0  \'e4\'e0})")
      << u"да 日 да"_s;
  QTest::newRow("double-byte: \\uc2 skips a double-byte fallback")
      << QByteArray(R"({\rtf1\ansicpg932\uc2\u26085\'93\'fa\u26412\'96\'7b!})") << u"日本!"_s;
  QTest::newRow("double-byte: \\uc2 skips a raw Shift-JIS fallback")
      << QByteArray("{\\rtf1\\ansicpg932\\uc2\\u26085 \x93\xfa\\u26412 \x96\x7b!}") << u"日本!"_s;
  QTest::newRow("double-byte: raw fallback right after the parameter")
      << QByteArray("{\\rtf1\\ansicpg932\\uc2\\u26085\x93\xfa x}") << u"日 x"_s;
  QTest::newRow("double-byte: raw fallback whose trail byte is a backslash")
      << QByteArray("{\\rtf1\\ansicpg932\\uc2\\u34920 \x95\\ x}") << u"表 x"_s;
  QTest::newRow("double-byte: raw fallback in a Japanese font")
      << QByteArray("{\\rtf1{\\fonttbl{\\f0\\fcharset128 MS Mincho;}}\\f0\\uc2\\u26085 \x93\xfa\\u34920 \x95\\x}")
      << u"日表x"_s;
  QTest::newRow("double-byte: raw fallback across a line break")
      << QByteArray("{\\rtf1\\ansicpg932\\uc2\\u26085 \x93\r\n\xfax}") << u"日x"_s;
  QTest::newRow("double-byte: raw fallback ends with its group")
      << QByteArray("{\\rtf1\\ansicpg932{\\uc2\\u26085 \x93\xfa}x}") << u"日x"_s;
  QTest::newRow("double-byte: \\uc1 ASCII fallback in a double-byte document")
      << QByteArray(R"({\rtf1\ansicpg936\uc1\u1046?\'c4\'e3})") << u"Ж你"_s;
  QTest::newRow("double-byte: lone lead byte at the end") << QByteArray(R"({\rtf1\ansicpg932 a\'82})") << u"a\uFFFD"_s;
  QTest::newRow("double-byte: lone lead byte before a group")
      << QByteArray(R"({\rtf1\ansicpg932 a\'82{\b b}c})") << u"a\uFFFDbc"_s;
  QTest::newRow("double-byte: lone lead byte before \\par")
      << QByteArray(R"({\rtf1\ansicpg932 \'82\par b})") << u"\uFFFD\nb"_s;
  QTest::newRow("double-byte: lead byte before a space") << QByteArray(R"({\rtf1\ansicpg949 \'c7 b})") << u"\uFFFD b"_s;
  QTest::newRow("double-byte: lead byte before \\u")
      << QByteArray(R"({\rtf1\ansicpg950 \'a4\u1046?x})") << u"\uFFFDЖx"_s;
  QTest::newRow("double-byte: lead byte before a font change")
      << QByteArray(R"({\rtf1{\fonttbl{\f0\fcharset128 A;}{\f1\fcharset204 B;}}\f0\'82\f1\'e4})") << u"\uFFFDд"_s;
}

void ShapeRows() {
  QTest::newRow("shape: properties in \\shpinst")
      << QByteArray(R"({\rtf1 a{\shp{\shpinst\shpleft0{\sp{\sn fFilled}{\sv 0}}{\sp{\sn shapeType}{\sv 202}}}}b})")
      << u"ab"_s;
  QTest::newRow("shape: properties in \\*\\shpinst")
      << QByteArray(R"({\rtf1 a{\shp{\*\shpinst{\sp{\sn fFilled}{\sv 0}}}}b})") << u"ab"_s;
  QTest::newRow("shape: properties right in \\shp")
      << QByteArray(R"({\rtf1 a{\shp{\sp{\sn fLine}{\sv 1}}}b})") << u"ab"_s;
  QTest::newRow("shape: group shape") << QByteArray(R"({\rtf1 a{\*\shpgrp{\*\shpinst{\sp{\sn groupLeft}{\sv 0}})"
                                                    R"({\shp{\*\shpinst{\sp{\sn fFilled}{\sv 0}}}}}}b})")
                                      << u"ab"_s;
  QTest::newRow("shape: drawing object") << QByteArray(R"({\rtf1 a{\*\do\dobxcolumn\dpx0{\sp{\sn fFilled}{\sv 0}}}b})")
                                         << u"ab"_s;
  QTest::newRow("shape: property group outside a shape")
      << QByteArray(R"({\rtf1 a{\sp{\sn fFilled}{\sv 0}}b})") << u"ab"_s;
  QTest::newRow("shape: text of a text box")
      << QByteArray(R"({\rtf1 a{\shp{\*\shpinst{\sp{\sn fFilled}{\sv 0}}{\shptxt box}})"
                    R"({\shprslt{\*\do\dptxbx{\dptxbxtext box}}}}b})")
      << u"aboxb"_s;
  QTest::newRow("shape: text box of a drawing object")
      << QByteArray(R"({\rtf1 a{\*\do\dptxbx{\dptxbxtext box}\dpx0 9}b})") << u"aboxb"_s;
  QTest::newRow("shape: text box in a group shape")
      << QByteArray(R"({\rtf1\ansicpg1251 a{\*\shpgrp{\*\shpinst{\shp{\*\shpinst{\sp{\sn lTxid}{\sv 65536}})"
                    R"({\shptxt \'e4\'e0}}}}}b})")
      << u"aдаb"_s;
  QTest::newRow("shape: text box paragraphs")
      << QByteArray(R"({\rtf1 a\par{\shp{\*\shpinst{\shptxt one\par two\par}}}b})") << u"a\none\ntwo\nb"_s;
  QTest::newRow("shape: shape result is not read twice")
      << QByteArray(R"({\rtf1 a{\shp{\*\shpinst{\sp{\sn fFilled}{\sv 0}}}{\shprslt{\*\do\dpx0} shown once}}b})")
      << u"ab"_s;
  QTest::newRow("shape: unknown property value group")
      << QByteArray(R"({\rtf1 a{\shp{\*\shpinst{\sp{\sn fillColor}{\sv {\pict\pngblip 00}}}}}b})") << u"ab"_s;
  QTest::newRow("shape: truncated shape") << QByteArray(R"({\rtf1 a{\shp{\*\shpinst{\sp{\sn fFill)") << u"a"_s;

  // a shape whose own picture is no PNG or JPEG (a chart, WordArt) shows its result's picture
  QImage image(2, 2, QImage::Format_RGB32);
  image.fill(Qt::green);
  const QByteArray png = PngHex(image);
  QTest::newRow("shape: picture of the shape result")
      << ("{\\rtf1 a{\\shp{\\*\\shpinst{\\sp{\\sn shapeType}{\\sv 201}}}{\\shprslt\\par\\pard result"
          "{\\*\\shppict{\\pict\\pngblip " +
          png + "}}{\\nonshppict{\\pict\\wmetafile8 0100}}\\par}}b}")
      << u"a\uFFFCb"_s;
  QTest::newRow("shape: picture of the shape, not again from its result")
      << ("{\\rtf1 a{\\shp{\\*\\shpinst{\\sp{\\sn pib}{\\sv {\\pict\\pngblip " + png +
          "}}}}"
          "{\\shprslt{\\pict\\pngblip " +
          png + "}}}b}")
      << u"a\uFFFCb"_s;
  QTest::newRow("shape: result of a group whose shape showed its picture")
      << ("{\\rtf1 a{\\*\\shpgrp{\\*\\shpinst{\\shp{\\*\\shpinst{\\sp{\\sn pib}{\\sv {\\pict\\pngblip " + png +
          "}}}}}}{\\shprslt{\\pict\\pngblip " + png + "}}}b}")
      << u"a\uFFFCb"_s;
}

// A letter of each script, written as its font's charset writes it, read as that script.
void FontCharsetRows() {
  QTest::newRow("charset: Mac Roman") << InFontOfCharset(77, R"(\'8a\'a5)") << u"ä•"_s;
  QTest::newRow("charset: Mac Shift Jis") << InFontOfCharset(78, R"(\'93\'fa)") << u"日"_s;
  QTest::newRow("charset: Mac Hangul") << InFontOfCharset(79, R"(\'c7\'d1)") << u"한"_s;
  QTest::newRow("charset: Mac GB2312") << InFontOfCharset(80, R"(\'c4\'e3)") << u"你"_s;
  QTest::newRow("charset: Mac Big5") << InFontOfCharset(81, R"(\'a4\'a4)") << u"中"_s;
  QTest::newRow("charset: Mac Eastern European") << InFontOfCharset(88, R"(\'81\'8b)") << u"Āč"_s;
  QTest::newRow("charset: Mac Russian") << InFontOfCharset(89, R"(\'80\'e4)") << u"Ад"_s;
  QTest::newRow("charset: Shift JIS") << InFontOfCharset(128, R"(\'93\'fa)") << u"日"_s;
  QTest::newRow("charset: Hangul") << InFontOfCharset(129, R"(\'c7\'d1)") << u"한"_s;
  QTest::newRow("charset: Johab") << InFontOfCharset(130, R"(\'d0\'65)") << u"한"_s;
  QTest::newRow("charset: GB2312") << InFontOfCharset(134, R"(\'c4\'e3)") << u"你"_s;
  QTest::newRow("charset: Big5") << InFontOfCharset(136, R"(\'a4\'a4)") << u"中"_s;
  QTest::newRow("charset: Greek") << InFontOfCharset(161, R"(\'c1\'e2)") << u"Αβ"_s;
  QTest::newRow("charset: Turkish") << InFontOfCharset(162, R"(\'d0\'fd)") << u"Ğı"_s;
  QTest::newRow("charset: Vietnamese") << InFontOfCharset(163, R"(\'c3\'f0)") << u"Ăđ"_s;
  QTest::newRow("charset: Hebrew") << InFontOfCharset(177, R"(\'e0\'e1)") << u"אב"_s;
  QTest::newRow("charset: Arabic") << InFontOfCharset(178, R"(\'c7\'e1)") << u"ال"_s;
  QTest::newRow("charset: Baltic") << InFontOfCharset(186, R"(\'c0\'e8)") << u"Ąč"_s;
  QTest::newRow("charset: Russian") << InFontOfCharset(204, R"(\'c4\'e0)") << u"Да"_s;
  QTest::newRow("charset: Thai") << InFontOfCharset(222, R"(\'a1\'d2)") << u"กา"_s;
  QTest::newRow("charset: Eastern European") << InFontOfCharset(238, R"(\'8a\'e8)") << u"Šč"_s;
  QTest::newRow("charset: PC 437") << InFontOfCharset(254, R"(\'82\'9b)") << u"é¢"_s;
  QTest::newRow("charset: OEM") << InFontOfCharset(255, R"(\'84\'a0)") << u"Да"_s;
}

}  // namespace

// The text of double-byte code pages, of shapes, and of each charset's fonts, as a pupil reads it.
void TstRtf::readsAs_data() {
  QTest::addColumn<QByteArray>("rtf");
  QTest::addColumn<QString>("text");
  DoubleByteTextRows();
  ShapeRows();
  FontCharsetRows();
}

void TstRtf::readsAs() {
  QFETCH(QByteArray, rtf);
  QFETCH(QString, text);
  ReadsAs(rtf, text);
}

void TstRtf::wordReportShapes() {
  // A report page as Word writes it: a text box, a group with a text box and a line, a
  // floating picture and an inline one, each with its property groups and its result for
  // older readers.
  QFile file(QFINDTESTDATA("fixtures/rtf/word-report-shapes.rtf"));
  QVERIFY(file.open(QIODevice::ReadOnly));
  QTextDocument doc;
  const kp::RtfResult result = Load(file.readAll(), doc);
  QVERIFY2(result.ok && result.error.isEmpty(), qPrintable(result.error));
  const QString text = doc.toPlainText();
  QCOMPARE(text, u"TITLE\nBEFORE BOXONE\nAFTER\nРамка два\nPICTURE \uFFFC INLINE \uFFFC END"_s);

  // both pictures are PNGs of their own: the floating one from its shape, not its result
  QStringList names;
  for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
    for (auto it = block.begin(); !it.atEnd(); ++it) {
      if (it.fragment().charFormat().isImageFormat()) names += it.fragment().charFormat().toImageFormat().name();
    }
  }
  QCOMPARE(names.size(), 2);
  const QImage floating = doc.resource(QTextDocument::ImageResource, QUrl(names[0])).value<QImage>();
  const QImage inlined = doc.resource(QTextDocument::ImageResource, QUrl(names[1])).value<QImage>();
  QCOMPARE(floating.size(), QSize(2, 2));
  QCOMPARE(floating.pixelColor(0, 0), QColor(Qt::blue));
  QCOMPARE(inlined.size(), QSize(3, 1));
  QCOMPARE(inlined.pixelColor(0, 0), QColor(Qt::red));
  QVERIFY(doc.find(u"Рамка два"_s).charFormat().fontWeight() == QFont::Bold);
}

// ---- code pages

void TstRtf::decodeBytes_data() {
  QTest::addColumn<int>("codePage");
  QTest::addColumn<int>("byte");
  QTest::addColumn<int>("unicode");

  QTest::newRow("1251 А") << 1251 << 0xC0 << 0x0410;
  QTest::newRow("1251 я") << 1251 << 0xFF << 0x044F;
  QTest::newRow("1251 Ё") << 1251 << 0xA8 << 0x0401;
  QTest::newRow("1251 ё") << 1251 << 0xB8 << 0x0451;
  QTest::newRow("1251 №") << 1251 << 0xB9 << 0x2116;
  QTest::newRow("1251 «") << 1251 << 0xAB << 0x00AB;
  QTest::newRow("1251 Ђ") << 1251 << 0x80 << 0x0402;
  QTest::newRow("1251 €") << 1251 << 0x88 << 0x20AC;
  QTest::newRow("1251 undefined 0x98") << 1251 << 0x98 << 0x0098;
  QTest::newRow("1252 €") << 1252 << 0x80 << 0x20AC;
  QTest::newRow("1252 undefined 0x81") << 1252 << 0x81 << 0x0081;
  QTest::newRow("1252 ™") << 1252 << 0x99 << 0x2122;
  QTest::newRow("1252 Ÿ") << 1252 << 0x9F << 0x0178;
  QTest::newRow("1252 é") << 1252 << 0xE9 << 0x00E9;
  QTest::newRow("866 А") << 866 << 0x80 << 0x0410;
  QTest::newRow("866 Я") << 866 << 0x9F << 0x042F;
  QTest::newRow("866 а") << 866 << 0xA0 << 0x0430;
  QTest::newRow("866 п") << 866 << 0xAF << 0x043F;
  QTest::newRow("866 р") << 866 << 0xE0 << 0x0440;
  QTest::newRow("866 я") << 866 << 0xEF << 0x044F;
  QTest::newRow("866 Ё") << 866 << 0xF0 << 0x0401;
  QTest::newRow("866 ё") << 866 << 0xF1 << 0x0451;
  QTest::newRow("866 №") << 866 << 0xFC << 0x2116;
  QTest::newRow("866 ░") << 866 << 0xB0 << 0x2591;
  QTest::newRow("1250 Š") << 1250 << 0x8A << 0x0160;
  QTest::newRow("1250 č") << 1250 << 0xE8 << 0x010D;
  QTest::newRow("Symbol α") << kp::kCodePageSymbol << 0x61 << 0x03B1;
  QTest::newRow("Symbol Δ") << kp::kCodePageSymbol << 0x44 << 0x0394;
  QTest::newRow("Symbol bullet") << kp::kCodePageSymbol << 0xB7 << 0x2022;
  QTest::newRow("ASCII A") << kp::kCodePageAscii << 0x41 << 0x41;
  QTest::newRow("ASCII high byte") << kp::kCodePageAscii << 0xC0 << 0xFFFD;
  QTest::newRow("874 ก") << 874 << 0xA1 << 0x0E01;
  QTest::newRow("1255 א") << 1255 << 0xE0 << 0x05D0;
  QTest::newRow("1256 ا") << 1256 << 0xC7 << 0x0627;
  QTest::newRow("1258 Ă") << 1258 << 0xC3 << 0x0102;
  QTest::newRow("1258 combining grave") << 1258 << 0xCC << 0x0300;
  QTest::newRow("10000 ä") << 10000 << 0x8A << 0x00E4;
  QTest::newRow("10007 А") << 10007 << 0x80 << 0x0410;
  QTest::newRow("10029 Ā") << 10029 << 0x81 << 0x0100;
  QTest::newRow("unknown page is 1252") << 12345 << 0x80 << 0x20AC;
}

void TstRtf::decodeBytes() {
  QFETCH(int, codePage);
  QFETCH(int, byte);
  QFETCH(int, unicode);
  const char c = char(byte);
  QCOMPARE(kp::DecodeCodePage(codePage, QByteArrayView(&c, 1)), QString(QChar(char16_t(unicode))));
}

void TstRtf::cp1251RoundTrip() {
  QString all;
  for (char16_t c = 0x0410; c <= 0x044F; ++c) all += QChar(c);
  all += u"ЁёЇїІіЄєЎў№«»—€ Hello"_s;
  const QByteArray bytes = kp::EncodeCodePage(1251, all);
  QCOMPARE(bytes.size(), all.size());
  QVERIFY(!bytes.contains('?'));
  QCOMPARE(kp::DecodeCodePage(1251, bytes), all);
  QCOMPARE(kp::EncodeCodePage(1251, u"АяЁё№«»"_s), QByteArray("\xC0\xFF\xA8\xB8\xB9\xAB\xBB"));
}

void TstRtf::cp866RoundTrip() {
  const QString letters = u"АБВГДЕЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯабвгдежзийклмнопрстуфхцчшщъыьэюяЁё"_s;
  const QByteArray bytes = kp::EncodeCodePage(866, letters);
  QVERIFY(!bytes.contains('?'));
  QCOMPARE(kp::DecodeCodePage(866, bytes), letters);
  QCOMPARE(kp::EncodeCodePage(866, u"Прß"_s), QByteArray("\x8F\xE0?"));
}

void TstRtf::everyByteRoundTrips_data() {
  QTest::addColumn<int>("codePage");
  for (int cp : {437, 850, 866, 1250, 1251, 1252, 1254, 10000, 10007, 10029})
    QTest::newRow(qPrintable(QString::number(cp))) << cp;
}

void TstRtf::everyByteRoundTrips() {
  QFETCH(int, codePage);
  QByteArray bytes;
  for (int b = 0; b < 256; ++b) bytes.append(char(b));
  QCOMPARE(kp::EncodeCodePage(codePage, kp::DecodeCodePage(codePage, bytes)), bytes);
}

void TstRtf::encodeUnmappable() {
  QCOMPARE(kp::EncodeCodePage(1251, u"é😀ж"_s), QByteArray("??\xE6"));
  QCOMPARE(kp::EncodeCodePage(1252, u"café ж"_s), QByteArray("caf\xE9 ?"));
  QCOMPARE(kp::EncodeCodePage(kp::kCodePageAscii, u"Aж"_s), QByteArray("A?"));
  QCOMPARE(kp::EncodeCodePage(kp::kCodePageUtf8, u"ж"_s), QByteArray("\xD0\xB6"));
}

void TstRtf::charsetCodePages_data() {
  static_assert(kp::CodePageForCharset(204) == 1251);

  QTest::addColumn<int>("charset");
  QTest::addColumn<int>("codePage");
  // every charset of the format's font table, by the names it gives them
  QTest::newRow("ANSI") << 0 << 1252;
  QTest::newRow("Default") << 1 << 0;
  QTest::newRow("Symbol") << 2 << kp::kCodePageSymbol;
  QTest::newRow("Mac") << 77 << 10000;
  QTest::newRow("Shift Jis (Mac)") << 78 << 10001;
  QTest::newRow("Hangul (Mac)") << 79 << 10003;
  QTest::newRow("GB2312 (Mac)") << 80 << 10008;
  QTest::newRow("Big5 (Mac)") << 81 << 10002;
  QTest::newRow("Johab (old) (Mac)") << 82 << 0;
  QTest::newRow("Hebrew (Mac)") << 83 << 10005;
  QTest::newRow("Arabic (Mac)") << 84 << 10004;
  QTest::newRow("Greek (Mac)") << 85 << 10006;
  QTest::newRow("Turkish (Mac)") << 86 << 10081;
  QTest::newRow("Thai (Mac)") << 87 << 10021;
  QTest::newRow("Eastern European (Mac)") << 88 << 10029;
  QTest::newRow("Russian (Mac)") << 89 << 10007;
  QTest::newRow("Shift JIS") << 128 << 932;
  QTest::newRow("Hangul") << 129 << 949;
  QTest::newRow("Johab") << 130 << 1361;
  QTest::newRow("GB2312") << 134 << 936;
  QTest::newRow("Big5") << 136 << 950;
  QTest::newRow("Greek") << 161 << 1253;
  QTest::newRow("Turkish") << 162 << 1254;
  QTest::newRow("Vietnamese") << 163 << 1258;
  QTest::newRow("Hebrew") << 177 << 1255;
  QTest::newRow("Arabic") << 178 << 1256;
  QTest::newRow("Arabic Traditional (old)") << 179 << 0;
  QTest::newRow("Arabic user (old)") << 180 << 0;
  QTest::newRow("Hebrew user (old)") << 181 << 0;
  QTest::newRow("Baltic") << 186 << 1257;
  QTest::newRow("Russian") << 204 << 1251;
  QTest::newRow("Thai") << 222 << 874;
  QTest::newRow("Eastern European") << 238 << 1250;
  QTest::newRow("PC 437") << 254 << 437;
  QTest::newRow("OEM") << 255 << 866;
  QTest::newRow("unknown") << 99 << 0;
}

void TstRtf::charsetCodePages() {
  QFETCH(int, charset);
  QFETCH(int, codePage);
  QCOMPARE(kp::CodePageForCharset(charset), codePage);
}

void TstRtf::doubleByteCodePages_data() {
  QTest::addColumn<int>("codePage");
  QTest::addColumn<QByteArray>("bytes");
  QTest::addColumn<QString>("text");

  QTest::newRow("932") << 932 << QByteArray("\x93\xfa\x96\x7b\x8c\xea A") << u"日本語 A"_s;
  QTest::newRow("932 half-width katakana") << 932 << QByteArray("\xb1\xb2") << u"ｱｲ"_s;
  QTest::newRow("936") << 936 << QByteArray("\xc4\xe3\xba\xc3, \xca\xc0\xbd\xe7") << u"你好, 世界"_s;
  QTest::newRow("936 holds Cyrillic") << 936 << QByteArray("\xa7\xa1\xa7\xd1") << u"Аа"_s;
  QTest::newRow("949") << 949 << QByteArray("\xc7\xd1\xb1\xb9\xbe\xee") << u"한국어"_s;
  QTest::newRow("950") << 950 << QByteArray("\xa4\xa4\xa4\xe5\xa5\x5c") << u"中文功"_s;
  QTest::newRow("1361") << 1361 << QByteArray("\xd0\x65") << u"한"_s;
}

void TstRtf::doubleByteCodePages() {
  QFETCH(int, codePage);
  QFETCH(QByteArray, bytes);
  QFETCH(QString, text);
  QVERIFY(kp::HasCodePage(codePage));
  QVERIFY(kp::IsDoubleByteCodePage(codePage));
  QCOMPARE(kp::DecodeCodePage(codePage, bytes), text);
  QCOMPARE(kp::EncodeCodePage(codePage, text), bytes);
}

void TstRtf::doubleByteBrokenPairs() {
  // a broken pair costs one character, never the text after it
  QCOMPARE(kp::DecodeCodePage(932, "\x82"), u"\uFFFD"_s);
  QCOMPARE(kp::DecodeCodePage(932, "a\x82"), u"a\uFFFD"_s);
  QCOMPARE(kp::DecodeCodePage(949, "\xc7 \xc7\xd1"), u"\uFFFD 한"_s);
  QCOMPARE(kp::DecodeCodePage(936, "\xff\xc4\xe3"), u"\uFFFD你"_s);
  QCOMPARE(kp::EncodeCodePage(932, u"日😀é本"_s), QByteArray("\x93\xfa??\x96\x7b"));
  QCOMPARE(kp::EncodeCodePage(950, u"\xD800x"_s), QByteArray("?x"));
  QVERIFY(!kp::IsDoubleByteCodePage(1251));
  QVERIFY(kp::IsLeadByte(932, 0x95) && !kp::IsLeadByte(932, 0xA6) && !kp::IsLeadByte(932, 'a'));
  QVERIFY(kp::IsLeadByte(949, 0xC7) && !kp::IsLeadByte(1251, 0xC7));
  QVERIFY(!kp::IsDoubleByteCodePage(kp::kCodePageUtf8));
  QCOMPARE(kp::CodePageForCharset(128), 932);
  QCOMPARE(kp::CodePageForCharset(136), 950);
}

QTEST_MAIN(TstRtf)
#include "tst_rtf.moc"
