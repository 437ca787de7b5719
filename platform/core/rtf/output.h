#pragma once

// Where the document builder's blocks and runs go: the document at a cursor, or the recording
// of a table cell, written out once its table is whole (the columns of a table are known only
// from all of its rows).

#include <QString>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextImageFormat>
#include <QTextTable>

#include <memory>
#include <vector>

class QTextCursor;

namespace kp {
struct RtfWork;
}

namespace kp::rtf {

class ColorTable;
struct TableModel;

// Qt hashes a format's list properties (font families, column widths) by their type alone: formats
// that differ only there would share one hash, and the document's store of formats would compare
// each new one with all of them, a cost that grows with the square of their number. This sets a
// property that tells them apart, `key` standing for the lists.
void SetDistinctHash(QTextFormat& format, const QString& key);

class Output {
 public:
  virtual void insertText(const QString& text, const QTextCharFormat& format) = 0;
  virtual void insertBlock(const QTextBlockFormat& block, const QTextCharFormat& chars) = 0;
  virtual void setBlockFormat(const QTextBlockFormat& format) = 0;
  virtual void setBlockCharFormat(const QTextCharFormat& format) = 0;
  virtual void insertImage(const QTextImageFormat& format) = 0;
  // A whole table. `freshBlock`: the current block is empty and no paragraph ended in it,
  // so that the text of a row written flat may start there. Afterwards the current block is
  // an empty one after the table.
  virtual void insertTable(std::unique_ptr<TableModel> table, bool freshBlock) = 0;

 protected:
  ~Output() = default;
};

// Writes at a cursor of the document, which moves along, counting what it hands over in
// `work`. Tables are made no wider than `maxWidth` pixels, when it is above 0. In a table cell,
// `cell` is that cell and `cellFormat` what it was given.
class CursorOutput final : public Output {
 public:
  CursorOutput(QTextCursor& cursor, const ColorTable& colors, qreal maxWidth, RtfWork& work)
      : cursor_(cursor), colors_(colors), maxWidth_(maxWidth), work_(work) {}
  CursorOutput(QTextCursor& cursor, const ColorTable& colors, qreal maxWidth, RtfWork& work, const QTextTableCell& cell,
               const QTextTableCellFormat& cellFormat)
      : cursor_(cursor), colors_(colors), maxWidth_(maxWidth), work_(work), cell_(cell), cellFormat_(cellFormat) {}

  void insertText(const QString& text, const QTextCharFormat& format) override;
  void insertBlock(const QTextBlockFormat& block, const QTextCharFormat& chars) override;
  void setBlockFormat(const QTextBlockFormat& format) override;
  void setBlockCharFormat(const QTextCharFormat& format) override;
  void insertImage(const QTextImageFormat& format) override;
  void insertTable(std::unique_ptr<TableModel> table, bool freshBlock) override;

 private:
  QTextCursor& cursor_;
  const ColorTable& colors_;
  qreal maxWidth_;
  RtfWork& work_;
  QTextTableCell cell_;
  QTextTableCellFormat cellFormat_;
};

// Keeps what it is given, to hand it on later to another output in the same order.
class Recording final : public Output {
 public:
  Recording();
  Recording(Recording&&) noexcept;
  Recording& operator=(Recording&&) noexcept;
  ~Recording();

  void insertText(const QString& text, const QTextCharFormat& format) override;
  void insertBlock(const QTextBlockFormat& block, const QTextCharFormat& chars) override;
  void setBlockFormat(const QTextBlockFormat& format) override;
  void setBlockCharFormat(const QTextCharFormat& format) override;
  void insertImage(const QTextImageFormat& format) override;
  void insertTable(std::unique_ptr<TableModel> table, bool freshBlock) override;

  // Hands everything on, once: its tables move to `out`.
  void replay(Output& out);

  // True once it holds text, a picture, a table or a second paragraph, not formats alone.
  bool hasContent() const { return hasContent_; }
  // Characters of text it holds, a picture counted as one, a table as many.
  qsizetype textSize() const { return textSize_; }
  // The character format of its first text, or else of its empty paragraph; none when it has neither.
  const QTextCharFormat& firstCharacters() const { return firstCharacters_; }

 private:
  enum class Op : uint8_t { Text, Block, BlockFormat, BlockCharFormat, Image, Table };
  struct Item {
    Op op;
    bool freshBlock = false;
    QString text;
    QTextFormat first;
    QTextFormat second;
    std::unique_ptr<TableModel> table;
  };
  std::vector<Item> items_;
  bool hasContent_ = false;
  qsizetype textSize_ = 0;
  QTextCharFormat firstCharacters_;
  bool textSeen_ = false;
};

}  // namespace kp::rtf
