#pragma once

// The dispatcher: what each control word and each piece of text means in the destination it
// stands in, handed to the destination's reader or to the document builder.

#include "document_builder.h"
#include "field.h"
#include "picture.h"
#include "shape.h"
#include "table.h"
#include "tokenizer.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <QString>

class QFont;
class QTextDocument;

namespace kp::rtf {

class Reader final : private TokenSink {
 public:
  // What the reading takes is added to `work`.
  Reader(QByteArrayView data, QTextDocument& doc, const QFont& font, RtfWork& work);

  // Reads the document from its root group at `start`; returns a warning, or empty.
  QString run(qsizetype start);

 private:
  // TokenSink
  void word(const Keyword* keyword, const Param& param, bool star) override;
  void text(const unsigned char* s, qsizetype len) override;
  void character(char32_t c) override;
  void binary(const unsigned char* s, qsizetype len) override;
  void escapedBreak() override;
  void groupClosed(Dest closed) override;
  int codePage() override;

  Group& top() { return tokenizer_.top(); }
  CharState& ch() {
    builder_.characterChanged();
    return top().ch;
  }

  void destination(Kw kw);
  int cellDepth();
  int nestedDepth();
  void unicodeWord(Kw kw, const Param& param);
  void documentWord(Kw kw, const Param& param);
  void insertPicture();
  void tablesChanged();
  void setDocCodePage(int cp);
  void fontName(const unsigned char* s, qsizetype len);

  RtfWork& work_;
  Tokenizer tokenizer_;
  CharState defaultChar_;
  DocumentTables tables_;
  DocumentBuilder builder_;

  PictureReader picture_;
  PictureBudget pictures_;
  FieldReader field_;
  ShapeReader shape_;
  TableDefinitions rowDefs_;

  // The fonts whose bytes are Wingdings, by index, with their encodings; the name of the font
  // table's entry being read, as far as it tells one.
  QHash<int, int> dingbats_;
  int fontEntry_ = -1;
  QByteArray fontName_;
  bool fontNameDone_ = true;

  // the code page of the last font asked for
  int cpFont_ = -1;
  int cpGen_ = -1;
  int cpCached_ = 1252;
};

}  // namespace kp::rtf
