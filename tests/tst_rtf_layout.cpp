// What a pupil sees of an article's layout: each fixture is loaded into the article view as the
// reading screens make it (465 pixels wide, a text width of 433) and laid out to its end, and
// the test measures the laid-out lines, cells and pixels.
#include "controls.h"
#include "frame.h"
#include "patience.h"
#include "rtf_reader.h"

#include <QAbstractTextDocumentLayout>
#include <QFile>
#include <QImage>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextLayout>
#include <QTextTable>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

// The article view with a fixture loaded and laid out to its end, as it is drawn.
class LoadedView {
 public:
  explicit LoadedView(const QString& path) : view_(nullptr, ::ArticleView(152)) {
    view_.show();
    exposed_ = QTest::qWaitForWindowExposed(&view_, kPatience);
    view_.LoadFromFile(path);
    QTextDocument& d = doc();
    d.documentLayout()->blockBoundingRect(d.lastBlock());  // lays out all that comes before it
  }

  bool exposed() const { return exposed_; }
  TRichEdit& view() { return view_; }
  QTextDocument& doc() { return *view_.document(); }
  QAbstractTextDocumentLayout& layout() { return *doc().documentLayout(); }
  // Where the text may go, in the document's coordinates: inside its margins.
  qreal left() { return doc().documentMargin(); }
  qreal right() { return doc().textWidth() - doc().documentMargin(); }

  // The block whose text starts with `start`, or an invalid one.
  QTextBlock block(const QString& start) {
    for (QTextBlock b = doc().begin(); b.isValid(); b = b.next())
      if (b.text().startsWith(start)) return b;
    return {};
  }

  // The view's pixels as the pupil sees them, in the document's coordinates (nothing is scrolled).
  QImage pixels() { return view_.viewport()->grab().toImage(); }

 private:
  TRichEdit view_;
  bool exposed_ = false;
};

QString Fixture(const QString& name) { return QFINDTESTDATA(u"fixtures/rtf/"_s + name); }

QList<QTextTable*> Tables(QTextFrame* frame) {
  QList<QTextTable*> tables;
  for (QTextFrame* child : frame->childFrames())
    if (auto* table = qobject_cast<QTextTable*>(child)) tables.append(table);
  return tables;
}

// The first table cell whose first paragraph starts with `text` (or is empty, for "").
QTextTableCell CellWith(QTextTable* table, const QString& text) {
  for (int r = 0; r < table->rows(); ++r)
    for (int c = 0; c < table->columns(); ++c)
      if (const QTextTableCell cell = table->cellAt(r, c); cell.firstCursorPosition().block().text() == text)
        return cell;
  return {};
}

bool Dark(QRgb pixel) { return qRed(pixel) < 96 && qGreen(pixel) < 96 && qBlue(pixel) < 96; }

// The first dark pixel going down from `y` at `x`, or -1 within `span` pixels.
int FirstDarkBelow(const QImage& image, int x, int y, int span) {
  for (int i = std::max(0, y); i < std::min(image.height(), y + span); ++i)
    if (Dark(image.pixel(x, i))) return i;
  return -1;
}

// Each laid-out line of the document, its left and right ends in the document's coordinates.
struct Line {
  QString text;
  qreal left, right;
};
QList<Line> Lines(LoadedView& article) {
  QList<Line> lines;
  for (QTextBlock b = article.doc().begin(); b.isValid(); b = b.next()) {
    const QRectF box = article.layout().blockBoundingRect(b);
    const QTextLayout* layout = b.layout();
    for (int i = 0; i < layout->lineCount(); ++i) {
      const QTextLine line = layout->lineAt(i);
      const qreal left = box.x() + line.x();
      lines.append({b.text().mid(line.textStart(), line.textLength()), left, left + line.naturalTextWidth()});
    }
  }
  return lines;
}

}  // namespace

class TstRtfLayout : public QObject {
  Q_OBJECT
 private slots:
  void viewIsAsWide();
  void emptyCellsLookLikeTheirNeighbours();
  void listTextStartsAtTheHangingIndent_data();
  void listTextStartsAtTheHangingIndent();
  void tabStops_data();
  void tabStops();
  void lineSpacing_data();
  void lineSpacing();
  void tablesStayInsideTheView();
  void tablesOfAnyColumnsFit_data();
  void tablesOfAnyColumnsFit();
  void rowHeightAndPadding();
  void noLineStartsLeftOfTheView();
  void wingdingsAreTheirCharacters();
  void defaultStopsOnlyWhereATabIs();
  void workGrowsLinearly();
};

// The measurements below take the view as the screens have it: 465 pixels wide, its text as wide
// as what its frame and scroll bar leave (433 pixels on the desktop's style, 435 off-screen).
void TstRtfLayout::viewIsAsWide() {
  LoadedView article(Fixture(u"tabs.rtf"_s));
  QVERIFY(article.exposed());
  QCOMPARE(article.view().width(), 465);
  QCOMPARE(article.doc().textWidth(), qreal(article.view().viewport()->width()));
  QVERIFY(article.doc().textWidth() >= 433 && article.doc().textWidth() <= 435);
  QCOMPARE(article.doc().defaultTextOption().tabStopDistance(), 48.0);  // \deftab720
}

// A cell with no text keeps the lines, padding and shading of its row: the view draws its
// border where it draws its neighbour's.
void TstRtfLayout::emptyCellsLookLikeTheirNeighbours() {
  LoadedView article(Fixture(u"table-empty-cells.rtf"_s));
  QTextTable* table = Tables(article.doc().rootFrame()).value(0);
  QVERIFY(table);
  QCOMPARE(table->rows(), 2);
  QCOMPARE(table->columns(), 3);
  const QImage pixels = article.pixels();
  for (int r = 0; r < 2; ++r) {
    const QTextTableCell full = table->cellAt(r, 2);  // "Значение", "42"
    QVERIFY(!full.firstCursorPosition().block().text().isEmpty());
    const QTextTableCellFormat want = full.format().toTableCellFormat();
    for (int c = 0; c < 2; ++c) {
      const QTextTableCell cell = table->cellAt(r, c);
      if (!cell.firstCursorPosition().block().text().isEmpty()) continue;
      const QString where = u"row %1, column %2"_s.arg(r).arg(c);
      const QTextTableCellFormat got = cell.format().toTableCellFormat();
      QCOMPARE(got.topBorder(), want.topBorder());
      QCOMPARE(got.topBorder(), 2.0);  // \brdrw30
      QCOMPARE(got.leftBorder(), want.leftBorder());
      QCOMPARE(got.bottomBorder(), want.bottomBorder());
      QCOMPARE(got.rightBorder(), want.rightBorder());
      QCOMPARE(got.topBorderStyle(), want.topBorderStyle());
      QCOMPARE(got.topPadding(), want.topPadding());
      QCOMPARE(got.topPadding(), 4.0);  // \trpaddt60
      QCOMPARE(got.leftPadding(), want.leftPadding());
      QCOMPARE(got.background().color(), QColor(217, 217, 217));

      // drawn: the top line at the same height, the shading inside
      const QRectF box = article.layout().blockBoundingRect(cell.firstCursorPosition().block());
      const QRectF next = article.layout().blockBoundingRect(full.firstCursorPosition().block());
      QCOMPARE(box.top(), next.top());
      const int above = int(box.top()) - 12;
      const int line = FirstDarkBelow(pixels, int(box.center().x()), above, 12);
      QVERIFY2(line >= 0, qPrintable(where));
      QCOMPARE(line, FirstDarkBelow(pixels, int(next.right()) - 2, above, 12));
      QCOMPARE(QColor(pixels.pixel(int(box.center().x()), int(box.center().y()))), QColor(217, 217, 217));
    }
  }
}

void TstRtfLayout::listTextStartsAtTheHangingIndent_data() {
  QTest::addColumn<QString>("item");
  QTest::addColumn<qreal>("bullet");  // \li + \fi in pixels
  QTest::addColumn<qreal>("indent");  // \li in pixels
  QTest::addColumn<bool>("wraps");
  QTest::newRow("WordPad's bullet, \\pntext and \\pn") << u"\u2022\tFirst item"_s << 0.0 << 48.0 << true;
  QTest::newRow("a short item of the same list") << u"\u2022\tSecond"_s << 0.0 << 48.0 << false;
  QTest::newRow("WordPad's number") << u"1.\tA numbered"_s << 0.0 << 24.0 << true;
  QTest::newRow("Word's \\listtext with \\ls") << u"\u2022\tWord's bullet"_s << 24.0 << 48.0 << true;
}

// A list's text starts at its hanging indent, on the first line after the bullet and on the lines
// it wraps to.
void TstRtfLayout::listTextStartsAtTheHangingIndent() {
  QFETCH(QString, item);
  QFETCH(qreal, bullet);
  QFETCH(qreal, indent);
  QFETCH(bool, wraps);
  LoadedView article(Fixture(u"list-bullets.rtf"_s));
  const QTextBlock block = article.block(item);
  QVERIFY2(block.isValid(), qPrintable(article.doc().toPlainText()));
  const QTextLayout* layout = block.layout();
  const QTextLine first = layout->lineAt(0);
  QCOMPARE(first.x(), bullet);
  const int tab = int(block.text().indexOf(u'\t'));
  QCOMPARE(first.cursorToX(tab + 1), indent);
  QCOMPARE(layout->lineCount() > 1, wraps);
  for (int i = 1; i < layout->lineCount(); ++i) QCOMPARE(layout->lineAt(i).x(), indent);
}

void TstRtfLayout::tabStops_data() {
  QTest::addColumn<QString>("line");
  QTest::addColumn<QString>("after");  // the text after the last tab
  QTest::addColumn<qreal>("starts");   // where it starts, -1: not measured
  QTest::addColumn<qreal>("ends");     // where it ends, -1: not measured
  const qreal right = -2;              // the view's right edge
  QTest::newRow("right tab") << u"Left\t"_s << u"Right"_s << -1.0 << 5000 / 15.0;
  QTest::newRow("right tab at a page's margin, past the view: at its edge")
      << u"01.09.2010\t"_s << u"м. Запоріжжя"_s << -1.0 << right;
  QTest::newRow("right tab with a dot leader") << u"Chapter one\t"_s << u"12"_s << -1.0 << 6000 / 15.0;
  QTest::newRow("centred tab") << u"a\t"_s << u"centred"_s << -1.0 << -1.0;
  QTest::newRow("default stop, \\deftab720") << u"\tbegin"_s << u"begin"_s << 48.0 << -1.0;
  QTest::newRow("two default stops") << u"\t\tx"_s << u"x := 1;"_s << 96.0 << -1.0;
}

// The text after a tab goes to the paragraph's stop, and a paragraph's line stays one line.
void TstRtfLayout::tabStops() {
  QFETCH(QString, line);
  QFETCH(QString, after);
  QFETCH(qreal, starts);
  QFETCH(qreal, ends);
  LoadedView article(Fixture(u"tabs.rtf"_s));
  const QTextBlock block = article.block(line);
  QVERIFY2(block.isValid(), qPrintable(article.doc().toPlainText()));
  QCOMPARE(block.layout()->lineCount(), 1);
  const QTextLine first = block.layout()->lineAt(0);
  const int from = int(block.text().lastIndexOf(u'\t')) + 1;
  QCOMPARE(block.text().mid(from), after);
  if (starts >= 0) QCOMPARE(first.cursorToX(from), starts);
  const qreal end = first.cursorToX(block.length() - 1);
  if (ends >= 0) QVERIFY2(qAbs(end - ends) < 0.5, qPrintable(QString::number(end)));
  if (ends == -2)  // at the view's edge, by no more than a pixel and a half
    QVERIFY2(end <= article.right() - article.left() && end >= article.right() - article.left() - 1.5,
             qPrintable(QString::number(end)));
  if (after == u"centred"_s) {  // centred on 3000 twips
    const qreal middle = (first.cursorToX(from) + first.cursorToX(block.length() - 1)) / 2;
    QVERIFY2(qAbs(middle - 200) < 0.5, qPrintable(QString::number(middle)));
  }
  if (after == u"12"_s) {  // the space the tab takes is dotted
    QTextCursor tab(block);
    tab.setPosition(block.position() + from);  // the format of the character before: the tab
    QCOMPARE(tab.charFormat().underlineStyle(), QTextCharFormat::DotLine);
  }
}

void TstRtfLayout::lineSpacing_data() {
  QTest::addColumn<int>("paragraph");
  QTest::addColumn<qreal>("lines");   // the distance between lines, in single lines; 0: not measured
  QTest::addColumn<qreal>("pixels");  // or in pixels
  QTest::newRow("WordPad's \\sl276\\slmult1: 1.15 lines") << 0 << 1.15 << 0.0;
  QTest::newRow("\\sl-400: exactly 400 twips") << 2 << 0.0 << 400 / 15.0;
  QTest::newRow("\\sl480: at least 480 twips") << 3 << 0.0 << 480 / 15.0;
}

void TstRtfLayout::lineSpacing() {
  QFETCH(int, paragraph);
  QFETCH(qreal, lines);
  QFETCH(qreal, pixels);
  LoadedView article(Fixture(u"line-spacing.rtf"_s));
  const auto pitch = [&](int number) {
    const QTextLayout* layout = article.doc().findBlockByNumber(number).layout();
    return layout->lineCount() < 3 ? -1.0 : (layout->lineAt(2).y() - layout->lineAt(0).y()) / 2;
  };
  const qreal single = pitch(1);
  const qreal spaced = pitch(paragraph);
  QVERIFY(single > 0 && spaced > 0);
  const QString got = u"%1 pixels a line, single %2"_s.arg(spaced).arg(single);
  if (lines > 0) QVERIFY2(qAbs(spaced / single - lines) < 0.01, qPrintable(got));
  if (pixels > 0) QVERIFY2(qAbs(spaced - pixels) < 0.5, qPrintable(got));
}

// A table whose cells fit the page fits the view with its lines and padding; a wider one keeps
// its proportions inside it. The view shows no horizontal scroll bar.
void TstRtfLayout::tablesStayInsideTheView() {
  LoadedView article(Fixture(u"table-fit.rtf"_s));
  const QList<QTextTable*> tables = Tables(article.doc().rootFrame());
  QCOMPARE(tables.size(), 2);
  const QImage pixels = article.pixels();
  for (QTextTable* table : tables) {
    // Qt places a table's bounding box at its first cell's text; its size is the table's
    const qreal width = article.layout().frameBoundingRect(table).width();
    QVERIFY2(width <= article.right() - article.left() && width >= article.right() - article.left() - 2,
             qPrintable(u"%1 pixels wide"_s.arg(width)));  // both are at least as wide as the page
    // drawn: the lines across the first row's middle, the outer ones inside the view
    const QRectF text = article.layout().blockBoundingRect(table->cellAt(0, 0).firstCursorPosition().block());
    const int y = int(text.center().y());
    int leftmost = -1, rightmost = -1;
    for (int x = 0; x < pixels.width(); ++x) {
      if (!Dark(pixels.pixel(x, y))) continue;
      if (leftmost < 0) leftmost = x;
      rightmost = x;
    }
    QVERIFY2(leftmost >= int(article.left()) && leftmost < int(text.left()), qPrintable(QString::number(leftmost)));
    QVERIFY2(rightmost < int(article.right()) && rightmost >= int(article.right()) - 4,
             qPrintable(QString::number(rightmost)));
  }
  // the 21 columns of 700 twips stay alike
  QTextTable* wide = tables[1];
  QCOMPARE(wide->columns(), 21);
  const QList<QTextLength> widths = wide->format().columnWidthConstraints();
  const auto [narrowest, widest] = std::ranges::minmax(widths, {}, &QTextLength::rawValue);
  QVERIFY(widest.rawValue() - narrowest.rawValue() <= 1);
  // the full-width table's columns: 3119, 3119 and 3225 twips from its left edge at -108
  const QList<QTextLength> full = tables[0]->format().columnWidthConstraints();
  QVERIFY(qAbs(full[0].rawValue() - full[1].rawValue()) <= 1);
  QVERIFY(full[2].rawValue() > full[1].rawValue());

  for (const Line& line : Lines(article))
    QVERIFY2(line.left >= article.left() - 0.01 && line.right <= article.right() + 0.01,
             qPrintable(u"\"%1\" from %2 to %3"_s.arg(line.text).arg(line.left).arg(line.right)));
  QVERIFY2(article.doc().size().width() <= article.view().viewport()->width(),
           qPrintable(QString::number(article.doc().size().width())));
  TRichEdit& view = article.view();
  QTRY_COMPARE_WITH_TIMEOUT(view.verticalScrollBar()->maximum(),
                            std::max(0, qCeil(article.doc().size().height()) - view.viewport()->height()), kPatience);
  QCOMPARE(view.horizontalScrollBar()->maximum(), 0);
  QVERIFY(!view.horizontalScrollBar()->isVisible());
}

void TstRtfLayout::tablesOfAnyColumnsFit_data() {
  QTest::addColumn<int>("columns");
  for (int columns : {1, 3, 10, 20}) QTest::newRow(qPrintable(u"%1 columns"_s.arg(columns))) << columns;
}

// Bordered tables as wide as a page (9355 twips), of few columns or many, fit the view.
void TstRtfLayout::tablesOfAnyColumnsFit() {
  QFETCH(int, columns);
  QByteArray rtf = R"({\rtf1\ansi\deff0{\fonttbl{\f0\fswiss Arial;}}\f0\fs20 )";
  rtf += R"(\trowd\trgaph108\trleft-108\trbrdrl\brdrs\brdrw10 \trbrdrr\brdrs\brdrw10 \trbrdrv\brdrs\brdrw10 )";
  for (int c = 1; c <= columns; ++c)
    rtf += R"(\clbrdrl\brdrs\brdrw10 \clbrdrr\brdrs\brdrw10 \cellx)" +
           QByteArray::number(-108 + (9355 + 108) * c / columns);
  rtf += R"(\pard\intbl)";
  for (int c = 1; c <= columns; ++c) rtf += " " + QByteArray::number(c * 1000) + R"(\cell)";
  rtf += R"(\row\pard after\par})";
  QTemporaryDir dir;
  QVERIFY(dir.isValid());
  QFile file(dir.filePath(u"table.rtf"_s));
  QVERIFY(file.open(QIODevice::WriteOnly) && file.write(rtf) == rtf.size());
  file.close();
  LoadedView article(file.fileName());
  QTextTable* table = Tables(article.doc().rootFrame()).value(0);
  QVERIFY(table);
  QCOMPARE(table->columns(), columns);
  const qreal width = article.layout().frameBoundingRect(table).width();
  QVERIFY2(width <= article.right() - article.left() && width >= article.right() - article.left() - 2,
           qPrintable(QString::number(width)));
  QVERIFY2(article.doc().size().width() <= article.view().viewport()->width(),
           qPrintable(QString::number(article.doc().size().width())));
}

// A row is at least as tall as \trrh says, its text at its top; a cell keeps its padding, which
// Word writes with its top as \clpadl and its left as \clpadt.
void TstRtfLayout::rowHeightAndPadding() {
  LoadedView article(Fixture(u"table-rows.rtf"_s));
  QTextTable* table = Tables(article.doc().rootFrame()).value(0);
  QVERIFY(table);
  QCOMPARE(table->rows(), 4);
  // where each row's first cell begins, and its text
  QList<qreal> tops, texts;
  for (int r = 0; r < table->rows(); ++r) {
    const QTextTableCell cell = table->cellAt(r, 0);
    texts.append(article.layout().blockBoundingRect(cell.firstCursorPosition().block()).top());
    tops.append(texts.back() - cell.format().toTableCellFormat().topPadding());
  }
  const auto height = [&](int r) { return tops[r + 1] - tops[r]; };
  const qreal single = height(1);
  QVERIFY2(single < 30, qPrintable(QString::number(single)));
  for (int r : {0, 2}) {  // \trrh600 and \trrh-600: 40 pixels, with the line between the rows
    QVERIFY2(height(r) >= 40 && height(r) <= 42, qPrintable(u"row %1: %2"_s.arg(r).arg(height(r))));
    QCOMPARE(texts[r] - tops[r], texts[1] - tops[1]);  // the text at the top, as in a row of no height
    const QRectF other = article.layout().blockBoundingRect(table->cellAt(r, 1).firstCursorPosition().block());
    QCOMPARE(other.top(), texts[r]);
  }
  const QTextTableCellFormat padded = table->cellAt(3, 0).format().toTableCellFormat();
  QCOMPARE(padded.topPadding(), 300 / 15.0);
  QCOMPARE(padded.leftPadding(), 150 / 15.0);
  QCOMPARE(table->cellAt(3, 1).format().toTableCellFormat().leftPadding(), 108 / 15.0);  // \trgaph108
}

// No line starts left of the view's edge, however far its first line is indented out, and none
// ends right of it, however far the paragraph is indented in.
void TstRtfLayout::noLineStartsLeftOfTheView() {
  LoadedView article(Fixture(u"indent-negative.rtf"_s));
  const QList<Line> lines = Lines(article);
  QVERIFY(lines.size() >= 4);
  for (const Line& line : lines)
    QVERIFY2(line.left >= article.left() - 0.01 && line.right <= article.right() + 0.01,
             qPrintable(u"\"%1\" from %2 to %3"_s.arg(line.text).arg(line.left).arg(line.right)));
  QCOMPARE(lines.first().left, article.left());  // \li0\fi-432 starts at the edge
}

// The Wingdings fonts draw the characters they stand for, not the Symbol font's.
void TstRtfLayout::wingdingsAreTheirCharacters() {
  QFile file(Fixture(u"wingdings.rtf"_s));
  QVERIFY(file.open(QIODevice::ReadOnly));
  QTextDocument doc;
  QVERIFY(kp::ReadRtf(file.readAll(), doc, QFont()).ok);
  const QStringList parts = doc.toPlainText().split(u'|');
  QCOMPARE(parts.size(), 5);
  // wide-headed heavy arrow, white arrow, three-D arrowhead, bullet
  QCOMPARE(parts[0], QString::fromUcs4(U"\U0001F87A\u21E8\u2B9A\u2022"));
  QCOMPARE(parts[1], QString::fromUcs4(U"\U0001F5F8\U0001F5F4\u2611"));  // Wingdings 2: check, cross, checked box
  QCOMPARE(parts[2], QString::fromUcs4(U"\u25B2\u25BA"));                // Wingdings 3: triangles
  QCOMPARE(parts[3], u"α→"_s);                                           // Symbol as before
  QCOMPARE(parts[4], QString::fromUcs4(U"\U0001F87A"));                  // \u61672: Wingdings' byte 0xE8
}

// A paragraph's format holds the default stops written out only where a tab may need them:
// formats are kept for the whole document, and paragraphs of many indents would each carry them.
void TstRtfLayout::defaultStopsOnlyWhereATabIs() {
  QTextDocument doc;
  doc.setTextWidth(433);
  QVERIFY(kp::ReadRtf(R"({\rtf1\pard\li360 no tab\par\pard\li360 a\tab tab\par\pard\li720 on the grid\tab b\par})", doc,
                      QFont())
              .ok);
  QVERIFY(doc.findBlockByNumber(0).blockFormat().tabPositions().isEmpty());
  const QList<QTextOption::Tab> tabbed = doc.findBlockByNumber(1).blockFormat().tabPositions();
  QVERIFY(!tabbed.isEmpty());
  QCOMPARE(tabbed.first().position, 24.0);  // 720 twips from the text's edge, 360 from the line's start
  QVERIFY(doc.findBlockByNumber(2).blockFormat().tabPositions().isEmpty());  // Qt's own stops stand there
}

namespace {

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

}  // namespace

// Lists, tab stops with leaders, line spacing and tables with row heights and paddings cost the
// reader steps in proportion to the text: four times the units take at most four times each
// counted step, and formats are made once for each state.
void TstRtfLayout::workGrowsLinearly() {
  const QByteArray unit =
      R"({\pntext\f1\'b7\tab}{\*\pn\pnlvlblt\pnf1{\pntxtb\'b7}}\fi-720\li720\sl276\slmult1 item\par)"
      R"(\pard\tqr\tldot\tx5000\tx6000 a\tab b\tab c\par\pard\fi360 x\tab y\par)"
      R"(\trowd\trgaph108\trrh400\trpaddl100\trpaddfl3\clpadl50\clpadfl3\cellx2000\cellx4000)"
      R"(\pard\intbl p\cell\cell\row\pard after\par)"
      "\n";
  const auto read = [&](int n, QTextDocument& doc, kp::RtfWork& work) {
    doc.setTextWidth(433);
    const QByteArray rtf = R"({\rtf1\ansi{\fonttbl{\f0 Arial;}{\f1\fcharset2 Symbol;}})" + unit.repeated(n) + "}";
    QVERIFY(kp::ReadRtf(rtf, doc, QFont(), &work).ok);
  };
  constexpr int kUnits = 200;
  QTextDocument small, large;
  kp::RtfWork few, many;
  read(kUnits, small, few);
  read(4 * kUnits, large, many);
  for (const Counted& c : kCounted)
    QVERIFY2(
        many.*c.count <= 4 * (few.*c.count) + 64,
        qPrintable(
            u"%1: %2, four times the units %3"_s.arg(QLatin1StringView(c.name)).arg(few.*c.count).arg(many.*c.count)));
  QCOMPARE(many.charFormats, few.charFormats);
  QCOMPARE(many.blockFormats, few.blockFormats);
  // each table is a frame of its own, with a format of its own
  QVERIFY2(large.allFormats().size() <= 4 * small.allFormats().size() + 64,
           qPrintable(
               u"formats %1, four times the units %2"_s.arg(small.allFormats().size()).arg(large.allFormats().size())));
}

QTEST_MAIN(TstRtfLayout)
#include "tst_rtf_layout.moc"
