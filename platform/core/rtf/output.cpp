#include "output.h"

#include "rtf_reader.h"
#include "table.h"

#include <QTextCursor>

#include <algorithm>

namespace kp::rtf {

void SetDistinctHash(QTextFormat& format, const QString& key) {
  format.setProperty(QTextFormat::UserProperty + 1, key);
}

// ---- the document

namespace {

// No paragraph is wider than where it stands: indents that would leave its lines less than a
// quarter of the width are narrowed in proportion, to leave them that.
QTextBlockFormat Fitted(const QTextBlockFormat& format, qreal width) {
  if (width <= 0) return format;
  const qreal left = format.leftMargin();
  const qreal right = format.rightMargin();
  const qreal indent = format.textIndent();
  const qreal widest = left + right + std::max<qreal>(0, indent);  // the first line's or the others'
  const qreal room = width * 3 / 4;
  if (widest <= room) return format;
  const qreal scale = room / widest;
  QTextBlockFormat fitted = format;
  fitted.setLeftMargin(left * scale);
  fitted.setRightMargin(right * scale);
  fitted.setTextIndent(indent * scale);
  return fitted;
}

}  // namespace

void CursorOutput::insertText(const QString& text, const QTextCharFormat& format) {
  ++work_.pieces;
  work_.scanned += text.size();
  cursor_.insertText(text, format);
}

void CursorOutput::insertBlock(const QTextBlockFormat& block, const QTextCharFormat& chars) {
  ++work_.blocks;
  cursor_.insertBlock(Fitted(block, maxWidth_), chars);
}

void CursorOutput::setBlockFormat(const QTextBlockFormat& format) {
  ++work_.blocks;
  cursor_.setBlockFormat(Fitted(format, maxWidth_));
}

void CursorOutput::setBlockCharFormat(const QTextCharFormat& format) {
  ++work_.blocks;
  // Qt keeps a cell's format (its borders, padding, shading) as the character format of the cell's
  // first block: there the paragraph's character format goes with the cell's, not in its place.
  if (cell_.isValid() && cursor_.block().position() == cell_.firstPosition()) {
    QTextCharFormat both = format;
    both.merge(cellFormat_);
    cell_.setFormat(both);
    return;
  }
  cursor_.setBlockCharFormat(format);
}

void CursorOutput::insertImage(const QTextImageFormat& format) {
  ++work_.pieces;
  // A picture is shown no wider than the cell it stands in, in proportion. Wider, every line of
  // a word broken across a narrow cell would be as tall as the picture, and the cell's height
  // could pass what Qt's layout can measure, which then never ends.
  if (maxWidth_ > 0 && format.width() > maxWidth_) {
    QTextImageFormat narrowed = format;
    narrowed.setHeight(std::max<qreal>(1, format.height() * maxWidth_ / format.width()));
    narrowed.setWidth(maxWidth_);
    cursor_.insertImage(narrowed);
    return;
  }
  cursor_.insertImage(format);
}

void CursorOutput::insertTable(std::unique_ptr<TableModel> table, bool freshBlock) {
  WriteTable(*table, cursor_, colors_, maxWidth_, freshBlock, work_);
}

// ---- a recording

Recording::Recording() = default;
Recording::Recording(Recording&&) noexcept = default;
Recording& Recording::operator=(Recording&&) noexcept = default;
Recording::~Recording() = default;

void Recording::insertText(const QString& text, const QTextCharFormat& format) {
  items_.push_back({.op = Op::Text, .text = text, .first = format});
  hasContent_ = true;
  textSize_ += text.size();
  if (!textSeen_) firstCharacters_ = format;
  textSeen_ = true;
}

void Recording::insertBlock(const QTextBlockFormat& block, const QTextCharFormat& chars) {
  items_.push_back({.op = Op::Block, .first = block, .second = chars});
  hasContent_ = true;
}

void Recording::setBlockFormat(const QTextBlockFormat& format) {
  items_.push_back({.op = Op::BlockFormat, .first = format});
}

void Recording::setBlockCharFormat(const QTextCharFormat& format) {
  items_.push_back({.op = Op::BlockCharFormat, .first = format});
  if (!textSeen_) firstCharacters_ = format;
}

void Recording::insertImage(const QTextImageFormat& format) {
  items_.push_back({.op = Op::Image, .first = format});
  hasContent_ = true;
  ++textSize_;
}

void Recording::insertTable(std::unique_ptr<TableModel> table, bool freshBlock) {
  items_.push_back({.op = Op::Table, .freshBlock = freshBlock, .table = std::move(table)});
  hasContent_ = true;
  textSize_ += qsizetype(1) << 20;  // far more than a line of text
}

void Recording::replay(Output& out) {
  for (Item& item : items_) {
    switch (item.op) {
      case Op::Text: out.insertText(item.text, item.first.toCharFormat()); break;
      case Op::Block: out.insertBlock(item.first.toBlockFormat(), item.second.toCharFormat()); break;
      case Op::BlockFormat: out.setBlockFormat(item.first.toBlockFormat()); break;
      case Op::BlockCharFormat: out.setBlockCharFormat(item.first.toCharFormat()); break;
      case Op::Image: out.insertImage(item.first.toImageFormat()); break;
      case Op::Table: out.insertTable(std::move(item.table), item.freshBlock); break;
    }
  }
  items_.clear();
}

}  // namespace kp::rtf
