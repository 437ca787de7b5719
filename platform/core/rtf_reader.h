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

// True when the data starts, after an optional UTF-8 BOM and white space, with "{\rtf".
bool LooksLikeRtf(QByteArrayView data);

struct RtfResult {
    bool ok = false;
    // When !ok: why nothing was read. When ok: empty, or a warning such as a truncated
    // file (whose text up to the cut is still loaded).
    QString error;
};

// Replaces the document's whole content with the RTF's text, formats, tables and PNG/JPEG
// pictures (added as image resources named "rtfimage:N"). Text without \f or \fs takes the
// family or size of `defaultFont`. When the document has a text width (QTextDocument::
// setTextWidth, as the view will lay it out), tables are made no wider than it. Undo history is
// dropped. If the data is not RTF the document is left untouched and ok is false. Linear in the
// input size; never recurses on nesting.
RtfResult ReadRtf(QByteArrayView data, QTextDocument& doc, const QFont& defaultFont);

}  // namespace kp
