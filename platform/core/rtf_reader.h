#pragma once

// Reads the RTF that TRichEdit and WordPad wrote into a QTextDocument.

#include <QByteArrayView>
#include <QString>

class QFont;
class QTextDocument;

namespace kp {

// Groups nested deeper than this are read as if flat: their formatting is undone only
// when the enclosing group at this depth closes.
inline constexpr int kRtfMaxGroupDepth = 1024;

// The pixels all pictures of one document may decode to (64 MB at four bytes a pixel); a
// picture that would go beyond it is drawn as an empty frame of its size.
inline constexpr qint64 kRtfPicturePixels = qint64(1) << 24;
// The memory a PNG picture may take while it is decoded at its full size, before it is scaled
// down to the size shown; a larger one is drawn as a frame too.
inline constexpr int kRtfPictureDecodeMb = 128;
// Fonts a font table names beyond this many are drawn in the default font (their text is still
// read in their own code page).
inline constexpr int kRtfMaxFaces = 4096;

// What is laid out is kept inside what Qt's text layout finishes in time linear in the text. The
// view is 433 px wide and about 320 px high; sizes in the file are twips (1/1440 inch, 15 to a
// pixel at 96 dpi) and half points.
//
// Tables nested deeper than this are read as paragraphs of the cell at this depth: a cell end is
// a tab there and a row end a paragraph end, so that no text is lost. Qt lays a cell's text out
// twice for every table around it: counted by its calls for an object in each paragraph, text in
// a table nested d deep is laid out 2^d times, 16 at depth 4, 256 at 8 and a million at 20, and
// twenty nested tables never finished. Word and RichEdit files seldom go past three levels.
inline constexpr int kRtfMaxTableDepth = 4;
// The largest font size, in half points: 320 pt, whose letters, a capital Ш or W about as wide as
// the font is tall, still fit into the view's line. Word's own largest, 1,638 pt, draws each letter
// five times as wide as the view, so that no line can be broken.
inline constexpr int kRtfMaxHalfPoints = 640;
// \sb and \sa, the space before and after a paragraph: at most the view's height (320 px) each.
// The file's own largest, 31,680 (22 inches), is 2,112 px, and 4,000 such paragraphs pass the
// height Qt can lay out.
inline constexpr int kRtfMaxParagraphSpaceTwips = 4800;
// \sl, the height of each line of a paragraph: at most the view's height too.
inline constexpr int kRtfMaxLineSpacingTwips = 4800;
// \trrh, a table row's height: at most the view's height, so that 100,000 rows are not 2,112 px each.
inline constexpr int kRtfMaxRowHeightTwips = 4800;
// \trpadd and \clpad, a cell's padding on each side: at most half an inch (48 px), so that a cell
// keeps room for its text.
inline constexpr int kRtfMaxCellPaddingTwips = 720;
// \li, \ri and \fi, either way: at most 1.5 inch (144 px), so that the left and right indents
// together leave a third of the line; an indent wider than the line leaves one letter a line.
inline constexpr int kRtfMaxIndentTwips = 2160;
// The height the document may take laid out at its text width, in pixels: half of what Qt's
// layout can measure. Beyond 2^23 px (QFIXED_MAX, its 26.6 fixed point numbers' limit) the layout
// never ends: 4,000 paragraphs of 2,088 px laid out in 20 ms, of 2,112 px not in ten minutes. The
// height is reckoned from above, as if every letter were as wide as the widest of its font; a
// document taller than this is not read (ReadRtf's result is not ok).
inline constexpr qreal kRtfMaxLaidOutHeight = qreal(1 << 22);

// True when the data starts, after an optional UTF-8 BOM and white space, with "{\rtf".
bool LooksLikeRtf(QByteArrayView data);

struct RtfResult {
  bool ok = false;
  // When !ok: why nothing was read, or why what was read cannot be laid out. When ok: empty, or
  // a warning such as a truncated file (whose text up to the cut is still loaded).
  QString error;
};

// The steps one reading took, counted where the reader takes them, so that a test can hold
// the reader to its linear cost in work rather than in time, which the machine decides.
struct RtfWork {
  qint64 tokens = 0;        // braces, control words and symbols, pieces of plain text
  qint64 scanned = 0;       // bytes and characters walked: the tokenizer's, and each later pass's over the text
  qint64 pieces = 0;        // pieces of text and pictures handed to the document
  qint64 blocks = 0;        // paragraphs begun, and formats set on the paragraph written in
  qint64 charFormats = 0;   // character formats made for the reader's states
  qint64 blockFormats = 0;  // paragraph formats made
  qint64 tableSteps = 0;    // rows and cells gone over, and cells merged, to lay tables out on their grids
};

// Replaces the document's whole content with the RTF's text, formats, tables and PNG/JPEG
// pictures (added as image resources named "rtfimage:N"). Text without \f or \fs takes the
// family or size of `defaultFont`. When the document has a text width (QTextDocument::
// setTextWidth, as the view will lay it out), tables and pictures are made no wider than it; a
// picture in a table cell is shown no wider than its cell.
// Pictures are decoded at the size they are shown (\picwgoal, \pichgoal, \picscalex, ...), never
// larger than they were drawn, within kRtfPicturePixels. Undo history is dropped. If the data is
// not RTF the document is left untouched and ok is false; if it would be taller laid out than
// kRtfMaxLaidOutHeight, the document is left empty and ok is false. Linear in the input size; never
// recurses on nesting. With `work`, what the reading took is added to it.
RtfResult ReadRtf(QByteArrayView data, QTextDocument& doc, const QFont& defaultFont, RtfWork* work = nullptr);

}  // namespace kp
