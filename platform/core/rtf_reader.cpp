#include "rtf_reader.h"

#include "rtf/height_bound.h"
#include "rtf/reader.h"

#include <QTextDocument>

namespace kp {
namespace {

qsizetype RtfStart(QByteArrayView data) {
  qsizetype i = 0;
  if (data.size() >= 3 && uchar(data[0]) == 0xEF && uchar(data[1]) == 0xBB && uchar(data[2]) == 0xBF) i = 3;
  while (i < data.size() && (data[i] == ' ' || data[i] == '\t' || data[i] == '\r' || data[i] == '\n')) ++i;
  return data.sliced(i).startsWith("{\\rtf") ? i : -1;
}

}  // namespace

bool LooksLikeRtf(QByteArrayView data) { return RtfStart(data) >= 0; }

RtfResult ReadRtf(QByteArrayView data, QTextDocument& doc, const QFont& defaultFont, RtfWork* work) {
  const qsizetype start = RtfStart(data);
  if (start < 0) return {false, QStringLiteral("the data is not RTF: it does not start with {\\rtf")};
  const bool undo = doc.isUndoRedoEnabled();
  doc.setUndoRedoEnabled(false);
  QString warning;
  RtfWork uncounted;
  {
    rtf::Reader reader(data, doc, defaultFont, work ? *work : uncounted);
    warning = reader.run(start);
  }
  // Laid out, a document taller than Qt can measure would keep the view busy for good.
  if (const double height = rtf::LaidOutHeightBound(doc, work ? *work : uncounted); height > kRtfMaxLaidOutHeight) {
    doc.clear();
    doc.setUndoRedoEnabled(undo);
    return {false, QStringLiteral("the text would be up to %1 pixels tall laid out, more than the %2 it may take")
                       .arg(qint64(height))
                       .arg(qint64(kRtfMaxLaidOutHeight))};
  }
  doc.setUndoRedoEnabled(undo);
  return {true, warning};
}

}  // namespace kp
