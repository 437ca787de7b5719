// The RTF reader on whatever an article, instruction or component text file holds, read and
// then laid out whole as the article view does: at its text width, in its font, on the
// off-screen platform. A layout that does not end, or takes more than a few seconds, is a
// finding by libFuzzer's -timeout (fuzz/run.sh); the replay checks what bounds it.
#include "entries.h"
#include "rtf_reader.h"

#include <QAbstractTextDocumentLayout>
#include <QFont>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>

#include <algorithm>

namespace kfuzz {
namespace {

// The article view's text width (its width less its frame and scroll bar) and font.
constexpr qreal kViewTextWidth = 433;

QFont ViewFont() {
  QFont font(QStringLiteral("MS Sans Serif"));
  font.setPixelSize(11);
  return font;
}

int TableDepth(const QTextFrame* frame) {
  int deepest = 0;
  for (const QTextFrame* child : frame->childFrames()) {
    const int below = TableDepth(child);
    deepest = std::max(deepest, qobject_cast<const QTextTable*>(child) ? below + 1 : below);
  }
  return deepest;
}

}  // namespace

int FuzzRtf(const std::uint8_t* data, std::size_t size) {
  EnsureGuiApplication();
  const QByteArrayView input(data, qsizetype(size));
  const QString before = QStringLiteral("text before the read");
  QTextDocument doc;
  doc.setPlainText(before);
  doc.setTextWidth(kViewTextWidth);  // before the read, as the view: tables and pictures no wider
  const kp::RtfResult result = kp::ReadRtf(input, doc, ViewFont());
  if (!kp::LooksLikeRtf(input)) {
    Require(!result.ok, "data that is not RTF is reported as read");
    Require(doc.toPlainText() == before, "data that is not RTF changed the document");
    return 0;
  }
  if (!result.ok) {
    Require(!result.error.isEmpty(), "a failed read gives no reason");
    Require(doc.isEmpty(), "a text refused as too tall is left in the document");
    return 0;
  }
  Require(TableDepth(doc.rootFrame()) <= kp::kRtfMaxTableDepth, "tables nested deeper than they are laid out");
  const qreal height = doc.documentLayout()->documentSize().height();
  Require(height <= kp::kRtfMaxLaidOutHeight, "the text laid out is taller than it was reckoned");
  return 0;
}

}  // namespace kfuzz
