// Code-page decoding and encoding: the first byte picks the page, the rest is both the bytes to
// decode and, read as UTF-16, the text to encode.
#include "entries.h"
#include "codepages.h"

#include <algorithm>
#include <array>

namespace kfuzz {

namespace {

// Pages the RTF reader and the file routines ask for, including ones without a table of their
// own; a first byte past the list is read with the next one as a page number.
constexpr std::array kPages{437, 850, 866, 1250, 1251, 1252, 1253, 1254, 1257,
                            kp::kCodePageSymbol, kp::kCodePageAscii, kp::kCodePageLatin1,
                            kp::kCodePageUtf8, 0, 1, 874, 932, 936, 949, 950, 1255, 1256, 1258, 10000};

// Pages of one byte per character: every page with a table except UTF-8 and double-byte ones,
// and every page without a table, since those read as 1252.
bool SingleByte(int codePage) {
  constexpr std::array kSingle{437, 850, 866, 1250, 1251, 1252, 1253, 1254, 1257,
                               kp::kCodePageSymbol, kp::kCodePageAscii, kp::kCodePageLatin1};
  return std::ranges::find(kSingle, codePage) != kSingle.end() || !kp::HasCodePage(codePage);
}

// One character per code point: a surrogate pair is one, a lone surrogate is one.
qsizetype CodePoints(QStringView text) {
  qsizetype count = 0;
  for (qsizetype i = 0; i < text.size(); ++i, ++count)
    if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) ++i;
  return count;
}

void CheckSingleByteDecode(int codePage, QByteArrayView bytes) {
  const QString text = kp::DecodeCodePage(codePage, bytes);
  Require(text.size() == bytes.size(), "a single-byte page does not give one character per byte");
  if (!kp::HasCodePage(codePage))
    Require(text == kp::DecodeCodePage(1252, bytes), "a page without a table does not read as 1252");
  // Every character a byte decodes to encodes to a byte that decodes to it again.
  const QString again = kp::DecodeCodePage(codePage, kp::EncodeCodePage(codePage, text));
  Require(again.size() == text.size(), "encoding a decoded text changes its length");
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar expected = text[i] == QChar::ReplacementCharacter ? QLatin1Char('?') : text[i];
    Require(again[i] == expected, "a decoded character does not survive encoding");
  }
}

void CheckSingleByteEncode(int codePage, QStringView text) {
  const QByteArray bytes = kp::EncodeCodePage(codePage, text);
  Require(bytes.size() == CodePoints(text), "encoding does not give one byte per character");
  if (!kp::HasCodePage(codePage))
    Require(bytes == kp::EncodeCodePage(1252, text), "a page without a table does not write as 1252");
  // A byte other than '?' stands for the character it was written for.
  const QString back = kp::DecodeCodePage(codePage, bytes);
  for (qsizetype i = 0, at = 0; i < text.size(); ++i, ++at) {
    const bool pair = text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate();
    if (bytes[at] != '?') Require(!pair && back[at] == text[i], "a character is written as a byte that reads as another");
    if (pair) ++i;
  }
}

}  // namespace

int FuzzCodePage(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  int codePage = 0;
  std::size_t used = 1;
  if (data[0] < kPages.size()) {
    codePage = kPages[data[0]];
  } else if (size >= 3) {
    codePage = data[1] | (data[2] << 8);
    used = 3;
  }
  const QByteArrayView bytes(data + used, qsizetype(size - used));
  QString text(bytes.size() / 2, Qt::Uninitialized);
  for (qsizetype i = 0; i < text.size(); ++i)
    text[i] = QChar(char16_t(std::uint8_t(bytes[2 * i]) | (std::uint8_t(bytes[2 * i + 1]) << 8)));

  if (SingleByte(codePage)) {
    CheckSingleByteDecode(codePage, bytes);
    CheckSingleByteEncode(codePage, text);
    return 0;
  }
  const QString decoded = kp::DecodeCodePage(codePage, bytes);
  const QByteArray encoded = kp::EncodeCodePage(codePage, text);
  // A leading byte-order mark is dropped on reading, as Qt's UTF-8 decoder does: it is not text.
  if (codePage == kp::kCodePageUtf8 && text.isValidUtf16()) {
    const QStringView expected = text.startsWith(QChar::ByteOrderMark) ? QStringView(text).mid(1) : QStringView(text);
    Require(kp::DecodeCodePage(codePage, encoded) == expected, "UTF-8 does not read back what it wrote");
  }
  (void)decoded;
  return 0;
}

}  // namespace kfuzz
