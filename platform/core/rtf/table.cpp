#include "table.h"

#include "color_table.h"
#include "rtf_reader.h"

#include <QFontMetricsF>
#include <QTextCursor>
#include <QTextTable>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

namespace kp::rtf {

// ---- row definitions

Border* TableDefinitions::border(int depth) {
  Level& level = levels_[size_t(depth)];
  if (target_ == Target::Cell && targetDepth_ == depth) return &level.cell.borders[size_t(targetSide_)];
  if (target_ == Target::Row && targetDepth_ == depth) return &level.row.borders[size_t(targetSide_)];
  return nullptr;
}

bool TableDefinitions::word(Kw kw, const Param& param, int depth) {
  depth = std::clamp(depth, 1, kMaxTableDepth);
  Level& level = levels_[size_t(depth)];
  const auto target = [&](Target t, int side) {
    target_ = t;
    targetSide_ = side;
    targetDepth_ = depth;
  };
  const auto line = [&](Border::Style style) {
    if (Border* b = border(depth)) b->style = style;
  };
  const auto pad = [&](Padding& p, int side) { p.twips[size_t(side)] = param.clamp(0, kRtfMaxCellPaddingTwips, 0); };
  const auto unit = [&](Padding& p, int side) { p.unit[size_t(side)] = uint8_t(param.clamp(0, 255, 0)); };
  switch (kw) {
    case Kw::RowDefaults:
      level = Level{};
      target_ = Target::None;
      break;
    case Kw::RowLeft: level.row.left = param.clamp(-kMaxTwips, kMaxTwips, 0); break;
    case Kw::RowGap: level.row.gap = param.clamp(0, kMaxTwips, 0); break;
    case Kw::RowHeight: level.row.height = param.clamp(-kRtfMaxRowHeightTwips, kRtfMaxRowHeightTwips, 0); break;
    case Kw::RowPadTop: pad(level.row.padding, Top); break;
    case Kw::RowPadLeft: pad(level.row.padding, Left); break;
    case Kw::RowPadBottom: pad(level.row.padding, Bottom); break;
    case Kw::RowPadRight: pad(level.row.padding, Right); break;
    case Kw::RowPadUnitTop: unit(level.row.padding, Top); break;
    case Kw::RowPadUnitLeft: unit(level.row.padding, Left); break;
    case Kw::RowPadUnitBottom: unit(level.row.padding, Bottom); break;
    case Kw::RowPadUnitRight: unit(level.row.padding, Right); break;
    case Kw::CellPadTop: pad(level.cell.padding, Top); break;
    case Kw::CellPadLeft: pad(level.cell.padding, Left); break;
    case Kw::CellPadBottom: pad(level.cell.padding, Bottom); break;
    case Kw::CellPadRight: pad(level.cell.padding, Right); break;
    case Kw::CellPadUnitTop: unit(level.cell.padding, Top); break;
    case Kw::CellPadUnitLeft: unit(level.cell.padding, Left); break;
    case Kw::CellPadUnitBottom: unit(level.cell.padding, Bottom); break;
    case Kw::CellPadUnitRight: unit(level.cell.padding, Right); break;
    case Kw::RowAlignLeft: level.row.align = 0; break;
    case Kw::RowAlignCenter: level.row.align = 1; break;
    case Kw::RowAlignRight: level.row.align = 2; break;
    case Kw::CellRight:
      level.cell.right = param.clamp(-kMaxTwips, kMaxTwips, 0);
      if (qsizetype(level.row.cells.size()) < kMaxTableColumns) level.row.cells.push_back(level.cell);
      level.row.defined = std::min(level.row.defined + 1, kMaxTableColumns + 1);
      level.cell = CellDef{};
      if (target_ == Target::Cell) target_ = Target::None;
      break;
    case Kw::CellMergeFirst: level.cell.merge = 1; break;
    case Kw::CellMerge: level.cell.merge = 2; break;
    case Kw::CellVMergeFirst: level.cell.vmerge = 1; break;
    case Kw::CellVMerge: level.cell.vmerge = 2; break;
    case Kw::CellAlignTop: level.cell.align = 0; break;
    case Kw::CellAlignCenter: level.cell.align = 1; break;
    case Kw::CellAlignBottom: level.cell.align = 2; break;
    case Kw::CellBackground: level.cell.background = param.clamp(0, INT32_MAX, 0); break;
    case Kw::CellPattern: level.cell.pattern = param.clamp(0, INT32_MAX, 0); break;
    case Kw::CellShading: level.cell.shading = param.clamp(0, 10000, 0); break;
    case Kw::CellBorderTop: target(Target::Cell, Top); break;
    case Kw::CellBorderLeft: target(Target::Cell, Left); break;
    case Kw::CellBorderBottom: target(Target::Cell, Bottom); break;
    case Kw::CellBorderRight: target(Target::Cell, Right); break;
    case Kw::RowBorderTop: target(Target::Row, Top); break;
    case Kw::RowBorderLeft: target(Target::Row, Left); break;
    case Kw::RowBorderBottom: target(Target::Row, Bottom); break;
    case Kw::RowBorderRight: target(Target::Row, Right); break;
    case Kw::RowBorderInsideH: target(Target::Row, InsideH); break;
    case Kw::RowBorderInsideV: target(Target::Row, InsideV); break;
    case Kw::OtherBorder: target_ = Target::None; break;
    case Kw::BorderSolid: line(Border::Solid); break;
    case Kw::BorderDouble: line(Border::Double); break;
    case Kw::BorderDotted: line(Border::Dotted); break;
    case Kw::BorderDashed: line(Border::Dashed); break;
    case Kw::BorderNone: line(Border::None); break;
    case Kw::BorderWidth:
      if (Border* b = border(depth)) b->width = param.clamp(0, 1000, 0);
      break;
    case Kw::BorderColor:
      if (Border* b = border(depth)) b->color = param.clamp(0, INT32_MAX, 0);
      break;
    default: return false;
  }
  return true;
}

// ---- writing

namespace {

constexpr double kPixelsPerTwip = 1.0 / 15.0;  // at 96 dpi

bool Fits(const TableRow& row) {
  return row.ended && !row.cells.empty() && qsizetype(row.cells.size()) <= kMaxTableColumns &&
         row.def.defined >= qsizetype(row.cells.size()) &&
         qsizetype(row.def.cells.size()) >= qsizetype(row.cells.size());
}

// The edges of a row's cells, left to right; a cell never narrower than a twip.
std::vector<int> Edges(const TableRow& row) {
  std::vector<int> edges{row.def.left};
  for (size_t i = 0; i < row.cells.size(); ++i) edges.push_back(std::max(row.def.cells[i].right, edges.back() + 1));
  return edges;
}

// The columns of consecutive rows: every edge of their cells. Rows are taken while the grid
// stays within the column limit and holds not many more cells than the rows themselves (rows
// of unrelated edges would otherwise make a grid of rows times all their cells).
class Grid {
 public:
  explicit Grid(RtfWork& work) : work_(work) {}

  bool add(const TableRow& row) {
    const std::vector<int> edges = Edges(row);
    std::vector<int> merged;
    std::ranges::set_union(edges_, edges, std::back_inserter(merged));
    work_.tableSteps += qsizetype(edges_.size() + edges.size());
    const qsizetype columns = qsizetype(merged.size()) - 1;
    const qsizetype cells = cells_ + qsizetype(row.cells.size());
    if (rows_ > 0 && (columns > kMaxTableColumns || (rows_ + 1) * columns > 4 * cells + 64)) return false;
    edges_ = std::move(merged);
    cells_ = cells;
    ++rows_;
    return true;
  }

  const std::vector<int>& edges() const { return edges_; }
  int column(int edge) const { return int(std::ranges::lower_bound(edges_, edge) - edges_.begin()); }

 private:
  RtfWork& work_;
  std::vector<int> edges_;
  qsizetype cells_ = 0;
  qsizetype rows_ = 0;
};

// A cell as the grid places it, with the cells merged into it.
struct Placed {
  int row = 0;
  int column = 0;
  int columns = 1;
  int rows = 1;
  const CellDef* def = nullptr;
  std::vector<Recording*> contents;
  bool first = false;  // of its row
  bool last = false;
};

// The width Qt draws a line at, in pixels; 0 for none.
qreal LineWidth(const Border& b) {
  if (b.style == Border::None) return 0;
  return std::max(b.style == Border::Double ? 3.0 : 1.0, (b.width > 0 ? b.width : 10) * kPixelsPerTwip);
}

void SetSide(QTextTableCellFormat& f, int side, const Border& b, const ColorTable& colors) {
  if (b.style == Border::None) return;
  static constexpr QTextFrameFormat::BorderStyle kStyles[] = {
      QTextFrameFormat::BorderStyle_None, QTextFrameFormat::BorderStyle_Solid, QTextFrameFormat::BorderStyle_Double,
      QTextFrameFormat::BorderStyle_Dotted, QTextFrameFormat::BorderStyle_Dashed};
  const qreal width = LineWidth(b);
  const QColor c = colors.at(b.color);
  const QBrush brush(c.isValid() ? c : QColor(Qt::black));
  const QTextFrameFormat::BorderStyle style = kStyles[b.style];
  switch (side) {
    case Top:
      f.setTopBorder(width);
      f.setTopBorderStyle(style);
      f.setTopBorderBrush(brush);
      break;
    case Left:
      f.setLeftBorder(width);
      f.setLeftBorderStyle(style);
      f.setLeftBorderBrush(brush);
      break;
    case Bottom:
      f.setBottomBorder(width);
      f.setBottomBorderStyle(style);
      f.setBottomBorderBrush(brush);
      break;
    default:
      f.setRightBorder(width);
      f.setRightBorderStyle(style);
      f.setRightBorderBrush(brush);
      break;
  }
}

// A cell's shading: the pattern colour (black by default) over the background (white) at the
// shading's strength; none when the file gives neither.
QColor Shading(const CellDef& def, const ColorTable& colors) {
  const QColor back = colors.at(def.background);
  if (!back.isValid() && def.shading == 0) return {};
  const QColor under = back.isValid() ? back : QColor(Qt::white);
  const QColor pattern = colors.at(def.pattern);
  const QColor over = pattern.isValid() ? pattern : QColor(Qt::black);
  const double p = def.shading / 10000.0;
  return QColor::fromRgbF(float(over.redF() * p + under.redF() * (1 - p)),
                          float(over.greenF() * p + under.greenF() * (1 - p)),
                          float(over.blueF() * p + under.blueF() * (1 - p)));
}

// The cells of rows [first, last) placed on the grid, merges followed.
std::vector<Placed> Place(std::vector<TableRow>& rows, size_t first, size_t last, const Grid& grid, RtfWork& work) {
  std::vector<Placed> placed;
  const int columns = int(grid.edges().size()) - 1;
  std::vector<int> above(size_t(columns), -1);  // the placed cell a vertical merge would extend, by column
  for (size_t r = first; r < last; ++r) {
    TableRow& row = rows[r];
    const std::vector<int> edges = Edges(row);
    const size_t rowStart = placed.size();
    work.tableSteps += qsizetype(row.cells.size()) + columns;
    for (size_t i = 0; i < row.cells.size(); ++i) {
      const CellDef& def = row.def.cells[i];
      const int a = grid.column(edges[i]);
      const int b = grid.column(edges[i + 1]);
      if (def.merge == 2 && placed.size() > rowStart) {  // part of the cell on its left
        Placed& left = placed.back();
        left.columns = b - left.column;
        left.contents.push_back(&row.cells[i]);
        continue;
      }
      placed.push_back(
          {.row = int(r - first), .column = a, .columns = b - a, .def = &def, .contents = {&row.cells[i]}});
    }
    if (placed.size() > rowStart) {
      placed[rowStart].first = true;
      placed.back().last = true;
    }
    // a cell merged into the one above joins it when both span the same columns
    std::vector<int> next(size_t(columns), -1);
    for (size_t k = rowStart; k < placed.size(); ++k) {
      Placed& cell = placed[k];
      const int top = above[size_t(cell.column)];
      if (cell.def->vmerge == 2 && top >= 0 && placed[size_t(top)].column == cell.column &&
          placed[size_t(top)].columns == cell.columns &&
          placed[size_t(top)].row + placed[size_t(top)].rows == cell.row) {
        Placed& anchor = placed[size_t(top)];
        ++anchor.rows;
        anchor.contents.insert(anchor.contents.end(), cell.contents.begin(), cell.contents.end());
        cell.columns = 0;  // taken into the anchor
        next[size_t(cell.column)] = top;
      } else if (cell.def->vmerge != 0) {
        next[size_t(cell.column)] = int(k);
      }
    }
    above = std::move(next);
  }
  std::erase_if(placed, [](const Placed& cell) { return cell.columns == 0; });
  return placed;
}

// The twips of a cell's padding on `side`: its own, else its row's, else (left and right) the
// row's half gap between cells; -1 where none is given.
int PaddingTwips(const CellDef& cell, const RowDef& row, int side) {
  if (cell.padding.given(side)) return cell.padding.twips[size_t(side)];
  if (row.padding.given(side)) return row.padding.twips[size_t(side)];
  return side == Left || side == Right ? -1 : 0;
}

// The lines of a placed cell as drawn: its own, else its row's line for that edge.
std::array<Border, 4> Sides(const Placed& cell, const RowDef& rowDef, int lastRow) {
  const std::array<Border, 4> rowSides{rowDef.borders[cell.row == 0 ? Top : InsideH],
                                       rowDef.borders[cell.first ? Left : InsideV],
                                       rowDef.borders[cell.row + cell.rows - 1 == lastRow ? Bottom : InsideH],
                                       rowDef.borders[cell.last ? Right : InsideV]};
  std::array<Border, 4> sides;
  for (int side = Top; side <= Right; ++side) {
    const Border& own = cell.def->borders[size_t(side)];
    sides[size_t(side)] = own.style != Border::None ? own : rowSides[size_t(side)];
  }
  return sides;
}

// The columns' left edges and the table's right edge in whole pixels from the table's left,
// each column at least a pixel wide. Whole pixels, as Qt rounds each column's width and carries
// the error on to the next.
std::vector<int> ColumnPixels(const std::vector<int>& edges, qreal scale, int room) {
  std::vector<int> x(edges.size(), 0);
  for (size_t i = 1; i < edges.size(); ++i)
    x[i] = std::max(int(std::floor((edges[i] - edges.front()) * scale)), x[i - 1] + 1);
  // narrow columns widened to a pixel may have pushed the last ones out
  for (size_t i = edges.size() - 1; i > 0 && x[i] > room - int(edges.size() - 1 - i); --i)
    x[i] = std::max(x[i - 1] + 1, room - int(edges.size() - 1 - i));
  return x;
}

// The height of a line of the format's text, the document's font where it names none.
qreal LineHeight(const QTextCharFormat& format, const QFont& documentFont) {
  return QFontMetricsF(format.font().resolve(documentFont)).height();
}

// A table stays inside `maxWidth` with its outer lines, which Qt draws half outside the outer
// cells: a table whose cells fit is drawn at its size, a wider one narrowed in proportion,
// padding included.
void WriteGrid(std::vector<TableRow>& rows, size_t first, size_t last, const Grid& grid, QTextCursor& cursor,
               const ColorTable& colors, qreal maxWidth, RtfWork& work) {
  const std::vector<int>& edges = grid.edges();
  const int columns = int(edges.size()) - 1;
  const RowDef& head = rows[first].def;
  const int lastRow = int(last - first) - 1;
  std::vector<Placed> placed = Place(rows, first, last, grid, work);

  std::vector<std::array<Border, 4>> sides;
  sides.reserve(placed.size());
  qreal outerLeft = 0, outerRight = 0;
  for (const Placed& cell : placed) {
    sides.push_back(Sides(cell, rows[first + size_t(cell.row)].def, lastRow));
    if (cell.column == 0) outerLeft = std::max(outerLeft, LineWidth(sides.back()[Left]));
    if (cell.column + cell.columns == columns) outerRight = std::max(outerRight, LineWidth(sides.back()[Right]));
  }
  const qreal outer = std::ceil(outerLeft / 2) + std::ceil(outerRight / 2);
  // twips to pixels, narrowed when the table would be wider than it may be
  const int indent = std::max(0, edges.front());
  const qreal whole = indent + edges.back() - edges.front();
  const qreal room = maxWidth > 0 ? std::max<qreal>(columns, maxWidth - outer) : 0;
  const qreal scale = room > 0 && whole * kPixelsPerTwip > room ? room / whole : kPixelsPerTwip;
  const int margin = int(std::floor(indent * scale));
  const std::vector<int> x =
      ColumnPixels(edges, scale, room > 0 ? int(std::floor(room)) - margin : std::numeric_limits<int>::max());

  QTextTableFormat format;
  format.setBorderCollapse(true);
  format.setBorder(0);
  format.setCellSpacing(0);
  format.setCellPadding(0);
  format.setLeftMargin(margin);
  static constexpr Qt::Alignment kAlign[] = {Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight};
  format.setAlignment(kAlign[std::min<int>(head.align, 2)]);
  QList<QTextLength> widths;
  QString key;
  for (int c = 0; c < columns; ++c) {
    widths.append(QTextLength(QTextLength::FixedLength, x[size_t(c) + 1] - x[size_t(c)]));
    key += QString::number(widths.back().rawValue()) + QLatin1Char(' ');
  }
  format.setColumnWidthConstraints(widths);
  SetDistinctHash(format, key);

  QTextTable* table = cursor.insertTable(int(last - first), columns, format);
  // A merge moves every cell of the table once per row it spans. Past a budget linear in the
  // table's size the cells stay apart, each with its own text.
  const qint64 cells = qint64(last - first) * columns;
  qint64 budget = 256 * cells + (qint64(1) << 20);
  for (const Placed& cell : placed) {
    if (cell.rows == 1 && cell.columns == 1) continue;
    budget -= cell.rows * cells;
    if (budget < 0) break;
    work.tableSteps += cell.rows * cells;
    table->mergeCells(cell.row, cell.column, cell.rows, cell.columns);
  }

  // Each cell's padding in pixels, Top, Left, Bottom, Right: left and right narrowed with the
  // table, and never more than half the cell's width inside its lines.
  std::vector<std::array<qreal, 4>> paddings;
  paddings.reserve(placed.size());
  for (size_t k = 0; k < placed.size(); ++k) {
    const Placed& cell = placed[k];
    const RowDef& rowDef = rows[first + size_t(cell.row)].def;
    std::array<qreal, 4> p{};
    for (int side = Top; side <= Right; ++side) {
      const int twips = PaddingTwips(*cell.def, rowDef, side);
      const bool across = side == Left || side == Right;
      p[size_t(side)] = twips < 0 ? std::max(1.0, rowDef.gap * scale) : twips * (across ? scale : kPixelsPerTwip);
    }
    const qreal inside = x[size_t(cell.column + cell.columns)] - x[size_t(cell.column)] -
                         (LineWidth(sides[k][Left]) + LineWidth(sides[k][Right])) / 2;
    if (const qreal across = p[Left] + p[Right]; across > inside / 2 && across > 0) {
      p[Left] *= std::max<qreal>(0, inside / 2) / across;
      p[Right] *= std::max<qreal>(0, inside / 2) / across;
    }
    paddings.push_back(p);
  }

  // A row at least as tall as its height: the extra goes below the text of the cell that has
  // least of it (an empty one, where there is one), at the top of its row where the others are.
  for (int r = 0; r <= lastRow; ++r) {
    const int height = std::abs(rows[first + size_t(r)].def.height);
    if (height == 0) continue;
    std::optional<size_t> shortest;
    qsizetype least = 0;
    for (size_t k = 0; k < placed.size(); ++k) {
      const Placed& cell = placed[k];
      if (cell.row != r || cell.rows != 1) continue;
      ++work.tableSteps;
      qsizetype size = cell.def->align == 0 ? 0 : qsizetype(1) << 40;  // top-aligned ones first
      for (const Recording* content : cell.contents) size += content->textSize();
      if (!shortest || size < least) {
        shortest = k;
        least = size;
      }
    }
    if (!shortest) continue;
    const Placed& cell = placed[*shortest];
    std::array<qreal, 4>& p = paddings[*shortest];
    const QTextCharFormat& text = cell.contents.front()->firstCharacters();
    const qreal line = LineHeight(text, cursor.document()->defaultFont());
    p[Bottom] += std::max<qreal>(0, height * kPixelsPerTwip - p[Top] - p[Bottom] - line);
  }

  // the cells are found before any is filled: what goes into them leaves the grid alone
  std::vector<QTextTableCell> targets;
  targets.reserve(placed.size());
  for (const Placed& cell : placed) targets.push_back(table->cellAt(cell.row, cell.column));
  for (size_t k = 0; k < placed.size(); ++k) {
    const Placed& cell = placed[k];
    ++work.tableSteps;
    QTextTableCell& target = targets[k];
    // the cell's own properties only, without the character format of the text before the table
    QTextTableCellFormat f;
    const std::array<qreal, 4>& p = paddings[k];
    f.setTopPadding(p[Top]);
    f.setLeftPadding(p[Left]);
    f.setBottomPadding(p[Bottom]);
    f.setRightPadding(p[Right]);
    for (int side = Top; side <= Right; ++side) SetSide(f, side, sides[k][size_t(side)], colors);
    const CellDef& def = *cell.def;
    if (const QColor shade = Shading(def, colors); shade.isValid()) f.setBackground(shade);
    if (def.align == 1)
      f.setVerticalAlignment(QTextCharFormat::AlignMiddle);
    else if (def.align == 2)
      f.setVerticalAlignment(QTextCharFormat::AlignBottom);
    target.setFormat(f);

    // a table nested in the cell may be as wide as the cell's text
    const qreal inner = std::floor(x[size_t(cell.column + cell.columns)] - x[size_t(cell.column)] -
                                   std::ceil(LineWidth(sides[k][Left]) / 2) -
                                   std::ceil(LineWidth(sides[k][Right]) / 2) - p[Left] - p[Right]);
    QTextCursor at = target.firstCursorPosition();
    CursorOutput out(at, colors, std::max<qreal>(1, inner), work, target, f);
    bool any = false;
    for (Recording* content : cell.contents) {
      if (!content->hasContent()) continue;
      if (any) at.insertBlock();
      content->replay(out);
      any = true;
    }
    if (!any && !cell.contents.empty())
      cell.contents.front()->replay(out);  // an empty cell keeps its paragraph's formats
  }
  cursor.setPosition(table->lastPosition() + 1);
}

// The row's cells between tabs, as one paragraph; the cursor is left in an empty block after it.
void WriteFlat(TableRow& row, QTextCursor& cursor, const ColorTable& colors, qreal maxWidth, bool freshBlock,
               RtfWork& work) {
  if (!freshBlock) cursor.insertBlock();
  CursorOutput out(cursor, colors, maxWidth, work);
  for (size_t i = 0; i < row.cells.size(); ++i) {
    ++work.tableSteps;
    if (i > 0) cursor.insertText(QStringLiteral("\t"));
    row.cells[i].replay(out);
  }
  if (cursor.block().length() > 1)  // not when a table written in the last cell left an empty block
    cursor.insertBlock();
}

}  // namespace

void WriteTable(TableModel& table, QTextCursor& cursor, const ColorTable& colors, qreal maxWidth, bool freshBlock,
                RtfWork& work) {
  std::vector<TableRow>& rows = table.rows;
  size_t r = 0;
  while (r < rows.size()) {
    if (!Fits(rows[r])) {
      WriteFlat(rows[r], cursor, colors, maxWidth, freshBlock, work);
      freshBlock = true;
      ++r;
      continue;
    }
    Grid grid(work);
    size_t end = r;
    while (end < rows.size() && Fits(rows[end]) && grid.add(rows[end])) ++end;
    WriteGrid(rows, r, end, grid, cursor, colors, maxWidth, work);
    freshBlock = true;
    r = end;
  }
}

}  // namespace kp::rtf
