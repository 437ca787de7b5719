#include "height_bound.h"

#include "rtf_reader.h"

#include <QFont>
#include <QGuiApplication>
#include <QScreen>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>

#include <algorithm>
#include <array>
#include <cmath>

namespace kp::rtf {
namespace {

// How wide a letter may be and how tall its line, in sizes of its font (an em), by where it
// stands in Unicode, measured in the fonts installed with Qt and their fallbacks for each script:
// Latin, Greek and Cyrillic letters take about half an em and the widest, Ш and W, one; their
// lines 1.1 to 1.4 em. Other scripts stack their marks and join letters into wide signs: a
// Tamil sign 2.5 em wide, a Myanmar one 2.5, a Tibetan line 2.8 em tall, the Arabic ligature of
// U+FDFD 6.3 em wide. Punctuation, symbols and arrows take up to 2.9 em (U+2E3B, the three-em
// dash). A surrogate counts as half of its letter.
struct LetterClass {
  char16_t below;  // the letters before this one and after the row above
  double width;
  double line;
};
// clang-format off
constexpr LetterClass kLetters[] = {
    {.below = 0x0590, .width = 1.0, .line = 1.6},  // Latin, IPA, Greek, Cyrillic, Armenian
    {.below = 0x1E00, .width = 6.5, .line = 3.0},  // Hebrew, Arabic, the scripts of India and Asia
    {.below = 0x2000, .width = 1.0, .line = 1.6},  // Latin and Greek with their accents
    {.below = 0x2E80, .width = 3.0, .line = 1.6},  // punctuation, symbols, arrows, shapes
    {.below = 0xFFFF, .width = 6.5, .line = 3.0},  // the scripts of East Asia, presentation forms, surrogates
};
// clang-format on
constexpr size_t kClasses = std::size(kLetters);
static_assert(kClasses == 5);

size_t ClassOf(char16_t c) {
  size_t k = 0;
  while (k + 1 < kClasses && c >= kLetters[k].below) ++k;
  return k;
}

// A raised or lowered run moves by a third of its size at most.
constexpr double kShiftEm = 0.5;
// Where no tab stop is set, Qt's are 80 px apart.
constexpr double kDefaultTabStop = 80;
// Wider than any text width: a document without one breaks no lines.
constexpr double kUnbounded = 1e9;

class Bound {
 public:
  Bound(const QTextDocument& doc, RtfWork& work)
      : work_(work),
        pixelsPerPoint_(std::max(96.0, qGuiApp && qGuiApp->primaryScreen()
                                           ? qGuiApp->primaryScreen()->logicalDotsPerInchY()
                                           : 96.0) /
                        72.0),
        defaultEm_(Em(doc.defaultFont())) {}

  // The children of a frame (a cell, the document's root) one under the other, `width` wide.
  double content(QTextFrame::iterator it, double width) {
    double height = 0;
    for (; !it.atEnd(); ++it) {
      if (QTextFrame* child = it.currentFrame())
        height += frame(*child, width);
      else if (it.currentBlock().isValid())
        height += block(it.currentBlock(), width);
    }
    return height;
  }

 private:
  double Em(const QFont& font) const {
    return font.pixelSize() > 0 ? font.pixelSize() : std::max(0.0, font.pointSizeF()) * pixelsPerPoint_;
  }
  double Em(const QTextCharFormat& f) const {
    const double points = f.fontPointSize();
    return points > 0 ? points * pixelsPerPoint_ : defaultEm_;
  }

  double frame(QTextFrame& frame, double width) {
    const QTextFrameFormat f = frame.frameFormat();
    const double around = f.topMargin() + f.bottomMargin() + 2 * (f.padding() + f.border());
    const double inner = std::max(1.0, width - f.leftMargin() - f.rightMargin() - 2 * (f.padding() + f.border()));
    if (auto* t = qobject_cast<QTextTable*>(&frame)) return around + table(*t, inner);
    return around + content(frame.begin(), inner);
  }

  // Row by row, each as tall as its tallest cell; a cell that spans rows is counted whole in
  // its first.
  double table(QTextTable& table, double width) {
    const QTextTableFormat f = table.format();
    const int columns = table.columns();
    const QList<QTextLength> constraints = f.columnWidthConstraints();
    std::vector<double> widths(size_t(std::max(columns, 0)), width / std::max(columns, 1));
    for (int c = 0; c < columns && c < constraints.size(); ++c) {
      const QTextLength& length = constraints[c];
      if (length.type() == QTextLength::FixedLength)
        widths[size_t(c)] = length.rawValue();
      else if (length.type() == QTextLength::PercentageLength)
        widths[size_t(c)] = width * length.rawValue() / 100;
    }
    const double spacing = f.cellSpacing();
    double height = spacing;
    for (int r = 0; r < table.rows(); ++r) {
      double tallest = 0;
      for (int c = 0; c < columns; ++c) {
        ++work_.scanned;
        const QTextTableCell cell = table.cellAt(r, c);
        if (cell.row() != r || cell.column() != c) continue;
        const QTextTableCellFormat cf = cell.format().toTableCellFormat();
        double inner = 0;
        for (int k = c; k < c + cell.columnSpan() && k < columns; ++k) inner += widths[size_t(k)];
        inner -= Padding(cf, QTextFormat::TableCellLeftPadding, f) +
                 Padding(cf, QTextFormat::TableCellRightPadding, f) + cf.leftBorder() + cf.rightBorder();
        const double around = Padding(cf, QTextFormat::TableCellTopPadding, f) +
                              Padding(cf, QTextFormat::TableCellBottomPadding, f) + cf.topBorder() + cf.bottomBorder();
        tallest = std::max(tallest, around + content(cell.begin(), std::max(1.0, inner)));
      }
      height += tallest + spacing;
    }
    return height;
  }

  static double Padding(const QTextTableCellFormat& cell, int property, const QTextTableFormat& table) {
    return cell.hasProperty(property) ? cell.doubleProperty(property) : table.cellPadding();
  }

  // A paragraph's lines: its runs' letters packed at the widest they may be, each run's share
  // of lines as tall as its own line, and the last line, filled or not, as tall as the tallest.
  double block(const QTextBlock& block, double width) {
    const QTextBlockFormat f = block.blockFormat();
    const QTextDocument* doc = block.document();
    const double indent = f.indent() * (doc ? doc->indentWidth() : 40);
    const double w = std::max(1.0, width - f.leftMargin() - f.rightMargin() - indent - std::max(0.0, f.textIndent()));
    double lastTab = kDefaultTabStop;
    for (const QTextOption::Tab& tab : f.tabPositions()) lastTab = std::max(lastTab, tab.position);
    double filled = 0;  // the height of the lines counted, in part or whole
    double lines = 0;
    double tallest = line(f, kLetters[0].line * Em(block.charFormat()));
    for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
      const QTextFragment fragment = it.fragment();
      if (!fragment.isValid()) continue;
      const QTextCharFormat cf = fragment.charFormat();
      const double em = Em(cf);
      const double shift = cf.verticalAlignment() == QTextCharFormat::AlignSuperScript ||
                                   cf.verticalAlignment() == QTextCharFormat::AlignSubScript
                               ? kShiftEm * em
                               : 0;
      if (cf.isImageFormat()) {  // on a line of its own
        const double tall = line(f, kLetters[0].line * em) + shift;
        filled += std::max(0.0, cf.toImageFormat().height()) + tall;
        lines += 1;
        tallest = std::max(tallest, tall);
        continue;
      }
      const QString text = fragment.text();
      work_.scanned += text.size();
      std::array<qsizetype, kClasses> letters{};
      double breaks = 0;
      const double tabShare = std::min(1.0, std::max(em, lastTab) / w);  // a tab fills a line at most
      for (const QChar c : text) {
        if (c == QChar::LineSeparator)
          breaks += 1;
        else if (c == u'\t')
          breaks += tabShare;
        else
          ++letters[ClassOf(c.unicode())];
      }
      double own = breaks;
      double lineEm = kLetters[0].line;
      for (size_t k = 0; k < kClasses; ++k) {
        if (letters[k] == 0) continue;
        const double letter = kLetters[k].width * em;
        own += double(letters[k]) / (letter >= w ? 1.0 : std::floor(w / letter));
        lineEm = std::max(lineEm, kLetters[k].line);
      }
      const double tall = line(f, lineEm * em) + shift;
      filled += own * tall;
      lines += own;
      tallest = std::max(tallest, tall);
    }
    const double last = lines > 0 ? std::ceil(lines) - lines : 1.0;
    return f.topMargin() + f.bottomMargin() + filled + last * tallest;
  }

  // The height of a line whose letters take `natural` pixels, as the paragraph's line height
  // has it.
  static double line(const QTextBlockFormat& f, double natural) {
    const double value = f.lineHeight();
    switch (f.lineHeightType()) {
      case QTextBlockFormat::ProportionalHeight: return std::max(natural, natural * value / 100);
      case QTextBlockFormat::FixedHeight: return std::max(natural, value);
      case QTextBlockFormat::MinimumHeight: return std::max(natural, value);
      case QTextBlockFormat::LineDistanceHeight: return natural + std::max(0.0, value);
      default: return natural;
    }
  }
  RtfWork& work_;
  const double pixelsPerPoint_;
  const double defaultEm_;
};

}  // namespace

double LaidOutHeightBound(const QTextDocument& doc, RtfWork& work) {
  const double width = doc.textWidth() > 0 ? std::max(1.0, doc.textWidth() - 2 * doc.documentMargin()) : kUnbounded;
  Bound bound(doc, work);
  return 2 * doc.documentMargin() + bound.content(doc.rootFrame()->begin(), width);
}

}  // namespace kp::rtf
