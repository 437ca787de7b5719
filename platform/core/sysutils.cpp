#include "sysutils.h"
#include "vcl_error.h"

#include <cstdint>

namespace {
int HexDigit(QChar c) {
  const char16_t u = c.unicode();
  if (u >= u'0' && u <= u'9') return u - u'0';
  if (u >= u'a' && u <= u'f') return u - u'a' + 10;
  if (u >= u'A' && u <= u'F') return u - u'A' + 10;
  return -1;
}
}  // namespace

std::optional<int> TryStrToInt(const QString& text) {
  const qsizetype n = text.size();
  qsizetype k = 0;
  while (k < n && text[k] == QLatin1Char(' ')) ++k;
  bool negative = false;
  if (k < n && (text[k] == QLatin1Char('-') || text[k] == QLatin1Char('+'))) {
    negative = text[k] == QLatin1Char('-');
    ++k;
  }
  bool hex = false;
  if (k < n && (text[k] == QLatin1Char('$') || text[k] == QLatin1Char('x') || text[k] == QLatin1Char('X'))) {
    hex = true;
    ++k;
  } else if (k + 1 < n && text[k] == QLatin1Char('0') &&
             (text[k + 1] == QLatin1Char('x') || text[k + 1] == QLatin1Char('X'))) {
    hex = true;
    k += 2;
  }
  if (k == n) return std::nullopt;  // no digits at all

  std::uint64_t magnitude = 0;
  // Decimal: up to 2^31 for a negative number, 2^31 - 1 otherwise; hexadecimal: any 32 bits.
  const std::uint64_t limit = hex ? 0xFFFFFFFFull : (negative ? 0x80000000ull : 0x7FFFFFFFull);
  for (; k < n; ++k) {
    int digit = HexDigit(text[k]);
    if (digit < 0 || (!hex && digit > 9)) return std::nullopt;
    magnitude = magnitude * (hex ? 16 : 10) + std::uint64_t(digit);
    if (magnitude > limit) return std::nullopt;
  }
  std::uint32_t bits = std::uint32_t(magnitude);
  if (negative) bits = 0u - bits;
  return static_cast<int>(bits);
}

int StrToInt(const QString& text) {
  if (auto value = TryStrToInt(text)) return *value;
  throw EConvertError(QStringLiteral("'") + text + QStringLiteral("' is not a valid integer value"));
}

QString IntToStr(int value) { return QString::number(value); }
