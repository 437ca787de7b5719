#pragma once
// A table of texts: a fixed header row and column in the button colour, data cells in the
// window colour, separated by one-pixel grid lines. The user can move the current cell with the
// mouse and the arrow keys but never edit a cell; only the program writes the texts.
#include "colors.h"
#include "fonts.h"
#include "forms.h"

#include <QHash>
#include <QPoint>
#include <QRect>
#include <QWidget>

struct StringGridSpec {
  const char* name;
  int left, top, width, height;
  int colCount = 5;
  int rowCount = 5;
  int fixedCols = 1;
  int fixedRows = 1;
  int defaultColWidth = 64;
  int defaultRowHeight = 24;
  int gridLineWidth = 1;
  TColor color = clWindow;
  TColor fixedColor = clBtnFace;
  FontSpec font{};
};

class TStringGrid : public QWidget {
  Q_OBJECT
 public:
  TStringGrid(QWidget* parent, const StringGridSpec& spec);

  int ColCount() const { return colCount_; }
  int RowCount() const { return rowCount_; }
  // Fewer columns or rows than fixed ones reduce the fixed ones; texts outside are kept.
  void SetColCount(int count);
  void SetRowCount(int count);
  int FixedCols() const { return fixedCols_; }
  int FixedRows() const { return fixedRows_; }
  // Raise EVclError when no scrollable column or row would be left.
  void SetFixedCols(int count);
  void SetFixedRows(int count);
  int DefaultColWidth() const { return colWidth_; }
  int DefaultRowHeight() const { return rowHeight_; }
  void SetDefaultColWidth(int width);
  void SetDefaultRowHeight(int height);
  int GridLineWidth() const { return lineWidth_; }
  TColor Color() const { return color_; }

  // A cell never written reads as empty. A negative index raises EVclError.
  QString Cells(int col, int row) const;
  void SetCells(int col, int row, const QString& text);

  // The current cell; always a scrollable one.
  int Col() const { return col_; }
  int Row() const { return row_; }
  void SetCol(int col);
  void SetRow(int row);

  // A cell's area in the control, without its grid lines; empty for a cell out of range.
  QRect CellRect(int col, int row) const;
  // The cell under a point of the control, or false outside every cell.
  bool MouseToCell(QPoint point, int& col, int& row) const;

  // Fires when the current cell changes by the mouse or a key.
  TNotifyEvent OnClick;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  static constexpr int kBorder = 2;  // the sunken edge
  void MoveCurrent(int col, int row, bool byUser);
  void Clamp();
  static qint64 Key(int col, int row) { return (qint64(col) << 32) | quint32(row); }

  int colCount_, rowCount_, fixedCols_, fixedRows_;
  int colWidth_, rowHeight_, lineWidth_;
  TColor color_, fixedColor_;
  int col_, row_;
  QHash<qint64, QString> cells_;
};
