#include "rtf_reader.h"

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
  doc.setUndoRedoEnabled(undo);
  return {true, warning};
}

}  // namespace kp
