// RTF files that Qt's layout could not finish, each written here by a few lines of code: nested
// tables, huge letters, huge spacing, a thousand sizes. Each opens, or gives the error box of a
// text too large for the view; what the reader and the layout do for it is bounded by counts:
// the reader's steps, the layout's passes over each paragraph, its lines and its height.
#include "KelLogo.h"
#include "KelTop03.h"
#include "KelUtil.h"
#include "controls.h"
#include "frame.h"
#include "harness.h"
#include "rtf/height_bound.h"
#include "rtf_reader.h"

#include <QAbstractTextDocumentLayout>
#include <QDirIterator>
#include <QFile>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>
#include <QTextObjectInterface>
#include <QTextTable>

#include <optional>

using namespace Qt::StringLiterals;

namespace {

// The article view's text width and font (MS Sans Serif 8).
constexpr qreal kViewWidth = 433;
QFont ViewFont() {
  QFont font(u"MS Sans Serif"_s);
  font.setPixelSize(11);
  return font;
}

QByteArray Number(qint64 n) { return QByteArray::number(n); }

// Tables nested DEPTH deep, each level's one cell holding its name ("level7") after the table
// nested in it, written innermost first as Word does; INNER before the innermost level's name.
QByteArray NestedTables(int depth, const QByteArray& inner = {}) {
  QByteArray rtf = "{\\rtf1\\ansi\\trowd\\cellx5000\n" + inner;
  for (int d = depth; d >= 2; --d)
    rtf += "\\pard\\intbl\\itap" + Number(d) + " level" + Number(d) +
           "\\nestcell{\\*\\nesttableprops\\trowd\\cellx5000\\nestrow}\n";
  return rtf + "\\pard\\intbl\\itap1 level1\\cell\\row\n}";
}

// clang-format off
struct Freezer {
  const char* name;
  QByteArray (*rtf)();
  bool opens;       // or is refused as too large
  int paragraphs;   // at least, when it opens: its text is all there
};
const Freezer kFreezers[] = {
    {.name = "20 nested tables", .rtf = [] { return NestedTables(20); }, .opens = true, .paragraphs = 20},
    {.name = "3,400 letters at 50,000 pt",
     .rtf = [] { return "{\\rtf1\\ansi\\fs100000 " + QByteArray("x").repeated(3400) + "}"; }, .opens = true,
     .paragraphs = 1},
    {.name = "4,000 paragraphs 22 inches apart",
     .rtf = [] { return "{\\rtf1\\ansi\\sb31680\\sa31680 " + QByteArray("p\\par\n").repeated(4000) + "}"; },
     .opens = true, .paragraphs = 4000},
    {.name = "1,000 nested tables", .rtf = [] { return NestedTables(1000); }, .opens = true, .paragraphs = 1000},
    {.name = "100,000 sizes",
     .rtf = [] {
       QByteArray rtf = "{\\rtf1\\ansi ";
       for (int size = 1; size <= 100'000; ++size) rtf += "\\fs" + Number(size) + " x";
       return rtf + "}";
     },
     .opens = false, .paragraphs = 0},
};
// clang-format on
static_assert(std::size(kFreezers) == 5);

// Counts Qt's layout passes over the paragraphs: an object stands at the start of each, and
// each time the layout lays a paragraph out it asks the object for its size.
class PassCounter : public QObject, public QTextObjectInterface {
  Q_OBJECT
  Q_INTERFACES(QTextObjectInterface)

 public:
  qint64 asked = 0;
  QSizeF intrinsicSize(QTextDocument*, int, const QTextFormat&) override {
    ++asked;
    return {1, 1};
  }
  void drawObject(QPainter*, const QRectF&, QTextDocument*, int, const QTextFormat&) override {}
};
constexpr int kCounterObject = QTextFormat::UserObject + 23;

int TableDepth(QTextFrame* frame) {
  int deepest = 0;
  for (QTextFrame* child : frame->childFrames()) {
    const int below = TableDepth(child);
    deepest = std::max(deepest, qobject_cast<QTextTable*>(child) ? below + 1 : below);
  }
  return deepest;
}

// What laying the whole document out took.
struct LaidOut {
  qint64 paragraphs = 0;
  qint64 passes = 0;  // paragraphs laid out, each as often as it was
  qint64 lines = 0;
  qreal height = 0;
  int tableDepth = 0;
  QString Described() const {
    return u"%1 paragraphs laid out %2 times in %3 lines, %4 px tall, tables %5 deep"_s.arg(paragraphs)
        .arg(passes)
        .arg(lines)
        .arg(height)
        .arg(tableDepth);
  }
};

LaidOut LayOut(QTextDocument& doc) {
  LaidOut out;
  out.tableDepth = TableDepth(doc.rootFrame());
  // The objects go in before the counter answers for them, from the last paragraph back, and
  // then the whole document is laid out anew.
  std::vector<int> starts;
  for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) starts.push_back(b.position());
  QTextCharFormat object;
  object.setObjectType(kCounterObject);
  for (auto it = starts.rbegin(); it != starts.rend(); ++it) {
    QTextCursor at(&doc);
    at.setPosition(*it);
    at.insertText(QString(QChar::ObjectReplacementCharacter), object);
  }
  out.paragraphs = qint64(starts.size());
  PassCounter counter;
  doc.documentLayout()->registerHandler(kCounterObject, &counter);
  doc.markContentsDirty(0, doc.characterCount());
  out.height = doc.documentLayout()->documentSize().height();
  out.passes = counter.asked;
  doc.documentLayout()->unregisterHandler(kCounterObject);
  for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) out.lines += b.layout()->lineCount();
  return out;
}

}  // namespace

class TstRtfBounds : public QObject {
  Q_OBJECT

 private slots:
  void freezersAreBounded_data() {
    QTest::addColumn<int>("index");
    for (int i = 0; i < int(std::size(kFreezers)); ++i) QTest::newRow(kFreezers[i].name) << i;
  }

  // Read into a document of the view's width and laid out whole, as the view does: the reader
  // takes a few steps for each byte, the layout lays each paragraph out at most once for each
  // level of tables around it and twice more, breaks no more lines than there are letters and
  // stays far below the height where it would never end.
  void freezersAreBounded() {
    QFETCH(int, index);
    const Freezer& freezer = kFreezers[index];
    const QByteArray rtf = freezer.rtf();
    QTextDocument doc;
    doc.setTextWidth(kViewWidth);
    kp::RtfWork work;
    const kp::RtfResult result = kp::ReadRtf(rtf, doc, ViewFont(), &work);
    QCOMPARE(result.ok, freezer.opens);
    const qint64 steps = work.tokens + work.scanned + work.pieces + work.blocks + work.charFormats + work.blockFormats +
                         work.tableSteps + doc.allFormats().size();
    QVERIFY2(steps <= 16 * rtf.size() + 256, qPrintable(u"%1 bytes took %2 steps"_s.arg(rtf.size()).arg(steps)));
    if (!freezer.opens) {
      QVERIFY(!result.error.isEmpty());
      QCOMPARE(doc.characterCount(), 1);  // left empty
      return;
    }
    QVERIFY2(result.error.isEmpty(), qPrintable(result.error));
    const QString text = doc.toPlainText();
    QVERIFY(doc.blockCount() >= freezer.paragraphs);
    if (QByteArray(freezer.name).contains("nested"))
      for (int level = 1; level <= freezer.paragraphs; ++level)
        QVERIFY2(text.contains(u"level%1"_s.arg(level)), qPrintable(u"level %1 lost"_s.arg(level)));
    const qint64 characters = doc.characterCount();
    const LaidOut laid = LayOut(doc);
    QVERIFY2(laid.tableDepth <= kp::kRtfMaxTableDepth, qPrintable(laid.Described()));
    QVERIFY2(laid.passes <= ((1 << kp::kRtfMaxTableDepth) + 2) * laid.paragraphs, qPrintable(laid.Described()));
    QVERIFY2(laid.lines <= characters + laid.paragraphs, qPrintable(laid.Described()));
    QVERIFY2(laid.height <= kp::kRtfMaxLaidOutHeight, qPrintable(laid.Described()));
  }

  // Each in place of an exercise's instructions, chosen as a pupil chooses it: the screen shows
  // the text, or the error box of a text too large with the text it showed before; the view then
  // lays out what it holds to its end.
  void eachOpensOrGivesTheErrorBox_data() { freezersAreBounded_data(); }
  void eachOpensOrGivesTheErrorBox() {
    QFETCH(int, index);
    const Freezer& freezer = kFreezers[index];
    ContentTree tree;
    QVERIFY(tree.Ok());
    QVERIFY(tree.Write(u"doc/upr/upr2/upr11.rtf"_s, freezer.rtf()));
    Tutorial t;
    Form1->SwitchScreen(ScreenId::Form5);
    t.dialogs.Clear();
    QTest::mouseClick(Form5->ExercisePanels[std::size_t(15 + 10)], Qt::LeftButton, {}, QPoint(5, 5));  // 2:11
    QVERIFY(Form35->Visible());
    QCOMPARE(t.dialogs.Errors(), freezer.opens ? QStringList() : QStringList{u"Out of memory."_s});
    QCOMPARE(Form35->RichEdit1->FileName().isEmpty(), !freezer.opens);
    QTextDocument* shown = Form35->RichEdit1->document();
    QVERIFY(shown->documentLayout()->documentSize().height() <= kp::kRtfMaxLaidOutHeight);
    // and the screen goes on: back to the chooser
    Form35->SwitchScreen(ScreenId::Form5);
    QVERIFY(Form5->Visible());
  }

  void clampedWhereTheyEnter_data() {
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<QString>("what");
    QTest::addColumn<qreal>("value");
    const qreal space = kp::kRtfMaxParagraphSpaceTwips / 15.0;
    const qreal indent = kp::kRtfMaxIndentTwips / 15.0;
    QTest::newRow("\\fs beyond the largest")
        << QByteArray("{\\rtf1\\fs100000 x}") << u"size"_s << kp::kRtfMaxHalfPoints / 2.0;
    QTest::newRow("\\fs at the largest") << "{\\rtf1\\fs" + Number(kp::kRtfMaxHalfPoints) + " x}" << u"size"_s
                                         << kp::kRtfMaxHalfPoints / 2.0;
    QTest::newRow("\\fs below it") << QByteArray("{\\rtf1\\fs72 x}") << u"size"_s << 36.0;
    QTest::newRow("\\sb") << QByteArray("{\\rtf1\\sb31680 x}") << u"before"_s << space;
    QTest::newRow("\\sa") << QByteArray("{\\rtf1\\sa99999999 x}") << u"after"_s << space;
    QTest::newRow("\\sb within") << QByteArray("{\\rtf1\\sb240 x}") << u"before"_s << 16.0;
    QTest::newRow("\\li") << QByteArray("{\\rtf1\\li31680 x}") << u"left"_s << indent;
    QTest::newRow("\\ri") << QByteArray("{\\rtf1\\ri31680 x}") << u"right"_s << indent;
    QTest::newRow("\\fi") << QByteArray("{\\rtf1\\fi31680 x}") << u"first"_s << indent;
    QTest::newRow("\\fi hanging") << QByteArray("{\\rtf1\\li31680\\fi-31680 x}") << u"first"_s << -indent;
    QTest::newRow("\\sl at least") << QByteArray("{\\rtf1\\sl99999 x}") << u"line"_s
                                   << kp::kRtfMaxLineSpacingTwips / 15.0;
    QTest::newRow("\\sl exactly") << QByteArray("{\\rtf1\\sl-99999 x}") << u"line"_s
                                  << kp::kRtfMaxLineSpacingTwips / 15.0;
    QTest::newRow("\\li within") << QByteArray("{\\rtf1\\li720 x}") << u"left"_s << 48.0;
  }

  // Each value is held to its bound as the reader reads it.
  void clampedWhereTheyEnter() {
    QFETCH(QByteArray, rtf);
    QFETCH(QString, what);
    QFETCH(qreal, value);
    QTextDocument doc;
    QVERIFY(kp::ReadRtf(rtf, doc, ViewFont()).ok);
    const QTextBlockFormat block = doc.begin().blockFormat();
    QTextCursor at(&doc);
    at.setPosition(1);
    const qreal actual = what == u"size"     ? at.charFormat().fontPointSize()
                         : what == u"before" ? block.topMargin()
                         : what == u"after"  ? block.bottomMargin()
                         : what == u"left"   ? block.leftMargin()
                         : what == u"right"  ? block.rightMargin()
                         : what == u"line"   ? block.lineHeight()
                                             : block.textIndent();
    QCOMPARE(actual, value);
  }

  // Tables as deep as they are laid out stay tables; each row nested deeper is a paragraph of the
  // deepest cell, its cells between tabs.
  void deeperRowsAreParagraphs() {
    QTextDocument doc;
    QVERIFY(kp::ReadRtf(NestedTables(kp::kRtfMaxTableDepth), doc, ViewFont()).ok);
    QCOMPARE(TableDepth(doc.rootFrame()), kp::kRtfMaxTableDepth);

    const QByteArray deeper = "\\pard\\intbl\\itap" + Number(kp::kRtfMaxTableDepth + 1) +
                              " a\\nestcell b\\nestcell{\\*\\nesttableprops\\trowd\\cellx2000\\cellx4000\\nestrow}"
                              "\\pard\\intbl\\itap" +
                              Number(kp::kRtfMaxTableDepth + 1) + " c\\nestcell{\\*\\nesttableprops\\nestrow}\n";
    QTextDocument flat;
    QVERIFY(kp::ReadRtf(NestedTables(kp::kRtfMaxTableDepth, deeper), flat, ViewFont()).ok);
    QCOMPARE(TableDepth(flat.rootFrame()), kp::kRtfMaxTableDepth);
    const QString text = flat.toPlainText();
    QVERIFY2(text.contains(u"a\tb\nc\nlevel4"_s), qPrintable(text));
  }

  // The height is reckoned from above: every sample article and every file here lays out no
  // taller than reckoned.
  void heightIsReckonedFromAbove() {
    QList<QByteArray> inputs;
    for (const Freezer& freezer : kFreezers) inputs += freezer.rtf();
    QDirIterator it(GeneratedTree(), {u"*.rtf"_s}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
      QFile file(it.next());
      QVERIFY(file.open(QIODevice::ReadOnly));
      inputs += file.readAll();
    }
    QVERIFY(inputs.size() > 100);
    for (const QByteArray& rtf : inputs) {
      QTextDocument doc;
      doc.setTextWidth(kViewWidth);
      if (!kp::ReadRtf(rtf, doc, ViewFont()).ok) continue;
      kp::RtfWork work;
      const double bound = kp::rtf::LaidOutHeightBound(doc, work);
      const qreal height = doc.documentLayout()->documentSize().height();
      QVERIFY2(height <= bound, qPrintable(u"%1 px tall, reckoned %2: %3"_s.arg(height).arg(bound).arg(rtf.left(80))));
    }
  }
};

QTEST_MAIN(TstRtfBounds)
#include "tst_rtf_bounds.moc"
