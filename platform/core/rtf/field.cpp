#include "field.h"

namespace kp::rtf {

// HYPERLINK "url" [\o "tip"] or HYPERLINK \l "bookmark"
QString FieldReader::HyperlinkTarget(const QString& instruction) {
  const QString s = instruction.trimmed();
  static const QString kWord = QStringLiteral("HYPERLINK");
  if (!s.startsWith(kWord, Qt::CaseInsensitive)) return {};
  qsizetype i = kWord.size();
  const auto readArg = [&]() {
    while (i < s.size() && s[i].isSpace()) ++i;
    QString arg;
    if (i < s.size() && s[i] == QLatin1Char('"')) {
      ++i;
      while (i < s.size() && s[i] != QLatin1Char('"')) arg += s[i++];
      ++i;
    } else {
      while (i < s.size() && !s[i].isSpace()) arg += s[i++];
    }
    return arg;
  };
  QString target;
  bool local = false;
  while (i < s.size()) {
    while (i < s.size() && s[i].isSpace()) ++i;
    if (i >= s.size()) break;
    if (s[i] == QLatin1Char('\\')) {
      const QChar sw = i + 1 < s.size() ? s[i + 1] : QChar();
      i += 2;
      if (sw == QLatin1Char('l'))
        local = true;
      else if (sw == QLatin1Char('o') || sw == QLatin1Char('t'))
        readArg();
      continue;
    }
    const QString arg = readArg();
    if (target.isEmpty()) target = arg;
  }
  if (target.isEmpty()) return {};
  return local ? QLatin1Char('#') + target : target;
}

}  // namespace kp::rtf
