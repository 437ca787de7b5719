#pragma once

// Writes the document text into a QTextDocument: runs of one format, paragraphs, pictures.

#include "color_table.h"
#include "font_table.h"
#include "output.h"
#include "state.h"
#include "table.h"
#include "tabs.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>

#include <array>
#include <memory>
#include <utility>
#include <vector>

class QImage;
class QTextDocument;

namespace kp::rtf {

// What the header and the tables say about the whole document. `generation` changes whenever
// any of it does, so that what is derived from it can be kept until then.
struct DocumentTables {
  FontTable fonts;
  ColorTable colors;
  std::vector<QString> links;  // hyperlink targets, by CharState::link
  TabStops tabs;               // by ParaState::tabs
  int defaultTab = 720;        // twips between the stops that no \tx sets (\deftabN)
  int codePage = 1252;
  int deff = 0;
  int generation = 0;
};

// Character and block formats for the reader's states: one format for each distinct state,
// each one made counted in `work`. `textWidth`: the width the text is laid out in, 0 for none.
class Formats {
 public:
  Formats(DocumentTables& tables, QStringList defaultFamilies, qreal textWidth, RtfWork& work)
      : tables_(tables), defaultFamilies_(std::move(defaultFamilies)), textWidth_(textWidth), work_(work) {}

  QTextCharFormat character(const CharState& cs);
  // With `tabbed`, for a paragraph that holds a tab: its format then has the default stops
  // written out where Qt's own would stand elsewhere.
  QTextBlockFormat block(const ParaState& ps, bool tabbed = false);
  // True when the paragraph's first line starts off the grid of default stops, so that a tab in
  // it needs them written out.
  bool offTheGrid(const ParaState& ps) const;
  // What fills the space of the paragraph's tab number `index` (from 0), taken to reach the stop
  // of that number: the text between tabs is rarely wider than the space between stops.
  TabStop::Leader leader(const ParaState& ps, int index) const;

 private:
  struct Stop {
    qreal position;  // pixels from the start of the paragraph's first line
    TabStop stop;
  };
  std::vector<Stop> firstLineStops(const ParaState& ps) const;

  DocumentTables& tables_;
  QStringList defaultFamilies_;
  qreal textWidth_;
  RtfWork& work_;
  static constexpr qsizetype kCacheSize = 4096;
  std::array<QHash<ParaState, QTextBlockFormat>, 2> blocks_;  // without and with default stops
  QHash<CharState, QTextCharFormat> chars_;
  int generation_ = -1;
  int defaultTab_ = -1;  // of the formats in blocks_
};

// Writes the text as it comes. A paragraph inside a table goes into the recording of its cell;
// a table is written when a paragraph outside it comes, or the document ends. Its passes over
// the text, and what it hands to the document, are counted in `work`.
class DocumentBuilder {
 public:
  DocumentBuilder(QTextDocument& doc, DocumentTables& tables, QStringList defaultFamilies, RtfWork& work);
  ~DocumentBuilder();

  // Empties the document; what follows reaches its layout as one change, at end().
  void begin();
  void end();

  // The character properties in force may have changed.
  void characterChanged() { chDirty_ = true; }
  // The document's distance between default tab stops (\deftab) may have changed.
  void defaultTabChanged();

  // Text of the document in the code page `cp`; C0 controls but tab carry no text.
  void text(const Group& g, const unsigned char* s, qsizetype len, int cp);
  void character(const Group& g, char32_t c);
  void paragraph(const Group& g);
  void image(const Group& g, const QImage& image, double width, double height);
  // The end of a cell or row of the table at `depth`; at depth 0, outside any table, a cell
  // end is a tab and a row end a paragraph end.
  void cell(const Group& g, int depth);
  void row(const Group& g, int depth, const RowDef& def);
  void finish(const Group& g);

  // Pictures inserted so far.
  int images() const { return imageCount_; }
  // Tables open around the text being read.
  int tableDepth() const { return int(open_.size()); }
  // The width the document is laid out in, less its margins; 0 when it has none.
  qreal textWidth() const { return textWidth_; }

 private:
  // Where the current paragraph stands in the text it goes to.
  struct BlockState {
    bool pendingPar = false;  // ended by \par: the next text opens a block
    bool formatted = false;
    bool hasText = false;
    ParaState para;
    CharState ch;  // char format the empty block was given
    bool chValid = false;
    int tabs = 0;         // tab characters of the paragraph so far
    bool tabbed = false;  // its format has the default stops written out
  };
  struct OpenTable {
    std::unique_ptr<TableModel> model = std::make_unique<TableModel>();
    TableRow row;
    Recording cell;
    BlockState outer;  // of the text the table stands in
  };

  void enterDepth(const Group& g, int depth);
  void openTable(const Group& g);
  void closeTable(const Group& g);
  void endParagraph(const Group& g);
  void prepareRun(const Group& g);
  void appendBytes(const Group& g, const unsigned char* s, qsizetype len, int cp);
  void decodeBytes();
  void flushRun(const Group& g);
  void ensureBlock(const Group& g);
  void applyBlockFormat(const Group& g);
  void leaderTab(const Group& g, TabStop::Leader leader);

  QTextDocument& doc_;
  DocumentTables& tables_;
  RtfWork& work_;
  qreal textWidth_;
  QTextCursor cur_;
  CursorOutput docOut_;
  Output* out_ = &docOut_;  // the document, or the cell being read
  Formats formats_;
  int imageCount_ = 0;
  std::vector<std::unique_ptr<OpenTable>> open_;  // innermost last

  // current run
  CharState runCh_;
  bool runValid_ = false;
  bool chDirty_ = true;
  QString runText_;
  QByteArray runBytes_;
  int runBytesCp_ = 1252;
  int pendingCells_ = 0;

  BlockState block_;
};

}  // namespace kp::rtf
