// The RTF reader on whatever an article, instruction or component text file holds.
#include "entries.h"
#include "rtf_reader.h"

#include <QAbstractTextDocumentLayout>
#include <QFont>
#include <QTextDocument>

namespace kfuzz {

int FuzzRtf(const std::uint8_t* data, std::size_t size) {
  EnsureGuiApplication();
  const QByteArrayView input(data, qsizetype(size));
  const QString before = QStringLiteral("text before the read");
  QTextDocument doc;
  doc.setPlainText(before);
  const kp::RtfResult result = kp::ReadRtf(input, doc, QFont(QStringLiteral("Liberation Serif"), 12));
  if (!kp::LooksLikeRtf(input)) {
    Require(!result.ok, "data that is not RTF is reported as read");
    Require(doc.toPlainText() == before, "data that is not RTF changed the document");
  }
  if (!result.ok) Require(!result.error.isEmpty(), "a failed read gives no reason");
  // The viewer lays the text out at its width, pictures included.
  doc.setTextWidth(600);
  (void)doc.documentLayout()->documentSize();
  return 0;
}

}  // namespace kfuzz
