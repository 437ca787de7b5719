#include "materials.h"

QString MaterialFolder::Target() const { return QString::fromUtf8(folder) + QLatin1Char('\\'); }

QString MaterialFolder::Name(std::size_t index) const {
  std::size_t n = 0;
  while (n < named.size() && named[n]) ++n;
  if (index <= n) return QString::fromUtf8(named[index - 1]);
  return QString::fromUtf8(numbered.before) +
         QStringLiteral("%1").arg(qulonglong(index - n), numbered.digits, 10, QLatin1Char('0')) +
         QString::fromUtf8(numbered.after);
}
