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

// True when the data starts, after an optional UTF-8 BOM and white space, with "{\rtf".
bool LooksLikeRtf(QByteArrayView data);

struct RtfResult {
  bool ok = false;
  // When !ok: why nothing was read. When ok: empty, or a warning such as a truncated
  // file (whose text up to the cut is still loaded).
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
// not RTF the document is left untouched and ok is false. Linear in the input size; never
// recurses on nesting. With `work`, what the reading took is added to it.
RtfResult ReadRtf(QByteArrayView data, QTextDocument& doc, const QFont& defaultFont, RtfWork* work = nullptr);

}  // namespace kp
