#pragma once

// Tables: the words of a row's definition (\trowd ... \cellxN), the rows read so far with the
// recorded content of their cells, and the writer that makes QTextTables of them.
//
// A row is written as a table row when it was ended by \row (\nestrow) and each of its cells
// has a definition; other rows are written flat, their cells' text between tabs, so that no
// text is lost. Rows of one table share a grid made of every cell edge of the rows.

#include "keywords.h"
#include "output.h"
#include "state.h"

#include <algorithm>
#include <array>
#include <vector>

class QTextCursor;

namespace kp::rtf {

class ColorTable;

// Word's limit; a row with more cells is written flat.
inline constexpr int kMaxTableColumns = 64;

struct Border {
  enum Style : uint8_t { None, Solid, Double, Dotted, Dashed };
  Style style = None;
  int width = 0;   // twips, 0: the writer's default
  int color = -1;  // colour table index, -1: black
};

enum Side { Top, Left, Bottom, Right, InsideH, InsideV };

// A padding of each side, Top, Left, Bottom, Right, in twips; a side counts only where its unit
// says twips (3), as with Word's \trpaddfl3\trpaddl108.
struct Padding {
  std::array<int, 4> twips{};
  std::array<uint8_t, 4> unit{};
  bool given(int side) const { return unit[size_t(side)] == 3; }
};

struct CellDef {
  int right = 0;        // twips: the cell's right edge (\cellxN)
  uint8_t merge = 0;    // 1 starts a horizontal merge, 2 is merged into the cell on its left
  uint8_t vmerge = 0;   // 1 starts a vertical merge, 2 is merged into the cell above
  uint8_t align = 0;    // 0 top, 1 centre, 2 bottom
  int background = -1;  // colour table indices
  int pattern = -1;
  int shading = 0;                  // in hundredths of a percent of the pattern colour
  std::array<Border, 4> borders{};  // Top, Left, Bottom, Right
  Padding padding;                  // \clpad*: before the row's
};

struct RowDef {
  std::vector<CellDef> cells;       // at most kMaxTableColumns
  int defined = 0;                  // \cellx words given, which may be more
  int left = 0;                     // twips: the left edge of the first cell (\trleftN)
  int gap = 0;                      // twips: half the space between cells (\trgaphN)
  int height = 0;                   // twips (\trrhN): above 0 at least, below 0 exactly, 0 as tall as its text
  uint8_t align = 0;                // 0 left, 1 centre, 2 right
  std::array<Border, 6> borders{};  // by Side
  Padding padding;                  // \trpadd*: of every cell, before \trgaph

  // The definition as a row of `count` cells keeps it: the definitions of those cells only.
  RowDef forCells(size_t count) const {
    RowDef def{.defined = defined,
               .left = left,
               .gap = gap,
               .height = height,
               .align = align,
               .borders = borders,
               .padding = padding};
    def.cells.assign(cells.begin(), cells.begin() + qsizetype(std::min(count, cells.size())));
    return def;
  }
};

// The row definitions in force, one per depth of nesting.
class TableDefinitions {
 public:
  // True when the word is one of a row definition's.
  bool word(Kw kw, const Param& param, int depth);
  const RowDef& row(int depth) const { return levels_[size_t(std::clamp(depth, 0, kMaxTableDepth))].row; }

 private:
  struct Level {
    RowDef row;
    CellDef cell;  // the one the next \cellx ends
  };
  Border* border(int depth);

  std::array<Level, kMaxTableDepth + 1> levels_{};
  // the border the next \brdr words describe
  enum class Target : uint8_t { None, Cell, Row } target_ = Target::None;
  int targetSide_ = 0;
  int targetDepth_ = 0;
};

struct TableRow {
  RowDef def;
  std::vector<Recording> cells;
  bool ended = false;  // by \row or \nestrow
};

struct TableModel {
  std::vector<TableRow> rows;
};

// Writes the rows at the cursor, which is left in an empty block after them. A table wider than
// `maxWidth` pixels (when above 0) has its columns narrowed in proportion, to fit. The steps of
// laying it out, and what is written, are counted in `work`.
void WriteTable(TableModel& table, QTextCursor& cursor, const ColorTable& colors, qreal maxWidth, bool freshBlock,
                RtfWork& work);

}  // namespace kp::rtf
