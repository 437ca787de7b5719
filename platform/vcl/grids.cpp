#include "grids.h"
#include "application.h"
#include "vcl_error.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

namespace {
QString Utf8(const char* text) { return QString::fromUtf8(text ? text : ""); }

[[noreturn]] void IndexError() { throw EVclError(QStringLiteral("Grid index out of range")); }
}  // namespace

TStringGrid::TStringGrid(QWidget* parent, const StringGridSpec& spec)
    : QWidget(parent),
      colCount_(std::max(1, spec.colCount)),
      rowCount_(std::max(1, spec.rowCount)),
      fixedCols_(std::clamp(spec.fixedCols, 0, colCount_ - 1)),
      fixedRows_(std::clamp(spec.fixedRows, 0, rowCount_ - 1)),
      colWidth_(std::max(0, spec.defaultColWidth)),
      rowHeight_(std::max(0, spec.defaultRowHeight)),
      lineWidth_(std::max(0, spec.gridLineWidth)),
      color_(spec.color),
      fixedColor_(spec.fixedColor),
      col_(fixedCols_),
      row_(fixedRows_) {
  setObjectName(Utf8(spec.name));
  setGeometry(spec.left, spec.top, spec.width, spec.height);
  setFont(MakeFont(spec.font));
  QPalette pal = palette();
  pal.setColor(QPalette::WindowText, ToQColor(spec.font.color));
  pal.setColor(QPalette::Text, ToQColor(spec.font.color));
  setPalette(pal);
  setFocusPolicy(Qt::StrongFocus);
}

void TStringGrid::SetColCount(int count) {
  colCount_ = std::max(1, count);
  if (fixedCols_ >= colCount_) fixedCols_ = colCount_ - 1;
  Clamp();
}

void TStringGrid::SetRowCount(int count) {
  rowCount_ = std::max(1, count);
  if (fixedRows_ >= rowCount_) fixedRows_ = rowCount_ - 1;
  Clamp();
}

void TStringGrid::SetFixedCols(int count) {
  if (count < 0) IndexError();
  if (count >= colCount_) throw EVclError(QStringLiteral("Fixed column count must be less than column count"));
  fixedCols_ = count;
  Clamp();
}

void TStringGrid::SetFixedRows(int count) {
  if (count < 0) IndexError();
  if (count >= rowCount_) throw EVclError(QStringLiteral("Fixed row count must be less than row count"));
  fixedRows_ = count;
  Clamp();
}

void TStringGrid::SetDefaultColWidth(int width) {
  colWidth_ = std::max(0, width);
  update();
}

void TStringGrid::SetDefaultRowHeight(int height) {
  rowHeight_ = std::max(0, height);
  update();
}

void TStringGrid::Clamp() {
  col_ = std::clamp(col_, fixedCols_, colCount_ - 1);
  row_ = std::clamp(row_, fixedRows_, rowCount_ - 1);
  update();
}

QString TStringGrid::Cells(int col, int row) const {
  if (col < 0 || row < 0) IndexError();
  return cells_.value(Key(col, row));
}

void TStringGrid::SetCells(int col, int row, const QString& text) {
  if (col < 0 || row < 0) IndexError();
  if (text.isEmpty())
    cells_.remove(Key(col, row));
  else
    cells_.insert(Key(col, row), text);
  if (col < colCount_ && row < rowCount_) update(CellRect(col, row));
}

void TStringGrid::SetCol(int col) { MoveCurrent(col, row_, false); }
void TStringGrid::SetRow(int row) { MoveCurrent(col_, row, false); }

void TStringGrid::MoveCurrent(int col, int row, bool byUser) {
  if (col < fixedCols_ || col >= colCount_ || row < fixedRows_ || row >= rowCount_) {
    if (byUser) return;
    IndexError();
  }
  if (col == col_ && row == row_) return;
  col_ = col;
  row_ = row;
  update();
  if (byUser && OnClick && Application) Application->Dispatch([&] { OnClick(this); });
}

QRect TStringGrid::CellRect(int col, int row) const {
  if (col < 0 || row < 0 || col >= colCount_ || row >= rowCount_) return {};
  return QRect(kBorder + col * (colWidth_ + lineWidth_), kBorder + row * (rowHeight_ + lineWidth_), colWidth_,
               rowHeight_);
}

bool TStringGrid::MouseToCell(QPoint point, int& col, int& row) const {
  const int x = point.x() - kBorder, y = point.y() - kBorder;
  const int w = colWidth_ + lineWidth_, h = rowHeight_ + lineWidth_;
  if (x < 0 || y < 0 || w <= 0 || h <= 0) return false;
  if (x >= width() - 2 * kBorder || y >= height() - 2 * kBorder) return false;
  const int c = x / w, r = y / h;
  if (c >= colCount_ || r >= rowCount_) return false;
  col = c;
  row = r;
  return true;
}

void TStringGrid::paintEvent(QPaintEvent*) {
  QPainter p(this);
  const QRect inner = rect().adjusted(kBorder, kBorder, -kBorder, -kBorder);
  p.fillRect(inner, ToQColor(color_));
  p.save();
  p.setClipRect(inner);
  p.setFont(font());
  // Lines between data cells are light so the numbers stand out; those of the header are dark.
  const QColor dataLine = ToQColor(ColorToRGB(color_) == clSilver ? clGray : clSilver);
  const QColor fixedLine = ToQColor(clBlack);
  const bool focused = hasFocus();
  for (int r = 0; r < rowCount_; ++r) {
    const int top = kBorder + r * (rowHeight_ + lineWidth_);
    if (top > inner.bottom()) break;
    for (int c = 0; c < colCount_; ++c) {
      const QRect cell = CellRect(c, r);
      if (cell.left() > inner.right()) break;
      const bool fixed = c < fixedCols_ || r < fixedRows_;
      const bool current = !fixed && c == col_ && r == row_;
      QColor back = ToQColor(fixed ? fixedColor_ : color_);
      QColor text = palette().color(QPalette::Text);
      // The current cell is marked by the selection colour, or by a focus frame while the
      // grid has the focus.
      if (current && !focused) {
        back = ToQColor(clHighlight);
        text = ToQColor(clHighlightText);
      }
      p.fillRect(cell, back);
      if (fixed && cell.width() > 1 && cell.height() > 1) {
        p.setPen(ToQColor(clBtnHighlight));
        p.drawLine(cell.topLeft(), cell.topRight());
        p.drawLine(cell.topLeft(), cell.bottomLeft());
        p.setPen(ToQColor(clBtnShadow));
        p.drawLine(cell.bottomLeft(), cell.bottomRight());
        p.drawLine(cell.topRight(), cell.bottomRight());
      }
      const QString value = cells_.value(Key(c, r));
      if (!value.isEmpty()) {
        p.setPen(text);
        p.save();
        p.setClipRect(cell.intersected(inner));
        p.drawText(cell.adjusted(2, 2, 0, 0), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, value);
        p.restore();
      }
      if (current && focused) {
        QPen pen(ToQColor(clWindowText));
        pen.setStyle(Qt::DotLine);
        p.setPen(pen);
        p.drawRect(cell.adjusted(0, 0, -1, -1));
      }
      if (lineWidth_ > 0) {
        const QColor line = fixed ? fixedLine : dataLine;
        p.fillRect(QRect(cell.right() + 1, cell.top(), lineWidth_, cell.height() + lineWidth_), line);
        p.fillRect(QRect(cell.left(), cell.bottom() + 1, cell.width() + lineWidth_, lineWidth_), line);
      }
    }
  }
  p.restore();
  // The sunken edge of a 3-D control.
  const QRect outer = rect().adjusted(0, 0, -1, -1);
  auto edge = [&p](QRect r, TColor topLeft, TColor bottomRight) {
    p.setPen(ToQColor(topLeft));
    p.drawLine(r.topLeft(), r.topRight());
    p.drawLine(r.topLeft(), r.bottomLeft());
    p.setPen(ToQColor(bottomRight));
    p.drawLine(r.bottomLeft(), r.bottomRight());
    p.drawLine(r.topRight(), r.bottomRight());
  };
  edge(outer, clBtnShadow, clBtnHighlight);
  edge(outer.adjusted(1, 1, -1, -1), cl3DDkShadow, cl3DLight);
}

void TStringGrid::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
  int c = 0, r = 0;
  if (MouseToCell(event->position().toPoint(), c, r)) MoveCurrent(c, r, true);
}

void TStringGrid::keyPressEvent(QKeyEvent* event) {
  const bool ctrl = event->modifiers() & Qt::ControlModifier;
  int c = col_, r = row_;
  switch (event->key()) {
    case Qt::Key_Left: --c; break;
    case Qt::Key_Right: ++c; break;
    case Qt::Key_Up: --r; break;
    case Qt::Key_Down: ++r; break;
    case Qt::Key_Home:
      c = fixedCols_;
      if (ctrl) r = fixedRows_;
      break;
    case Qt::Key_End:
      c = colCount_ - 1;
      if (ctrl) r = rowCount_ - 1;
      break;
    case Qt::Key_PageUp: r = fixedRows_; break;
    case Qt::Key_PageDown: r = rowCount_ - 1; break;
    default: return QWidget::keyPressEvent(event);
  }
  MoveCurrent(c, r, true);
}

void TStringGrid::focusInEvent(QFocusEvent* event) {
  QWidget::focusInEvent(event);
  update();
}

void TStringGrid::focusOutEvent(QFocusEvent* event) {
  QWidget::focusOutEvent(event);
  update();
}
