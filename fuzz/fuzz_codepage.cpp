// Code-page decoding and encoding: the first byte picks the page, the rest is both the bytes to
// decode and, read as UTF-16, the text to encode.
#include "entries.h"
#include "codepages.h"

#include <array>

namespace kfuzz {

namespace {

// Pages the RTF reader and the file routines ask for, including ones without a table of their
// own; a first byte past the list is read with the next one as a page number.
constexpr std::array kPages{437,
                            850,
                            866,
                            1250,
                            1251,
                            1252,
                            1253,
                            1254,
                            1257,
                            kp::kCodePageSymbol,
                            kp::kCodePageAscii,
                            kp::kCodePageLatin1,
                            kp::kCodePageUtf8,
                            0,
                            1,
                            874,
                            932,
                            936,
                            949,
                            950,
                            1361,
                            1255,
                            1256,
                            1258,
                            10000,
                            10001,
                            10002,
                            10003,
                            10006,
                            10007,
                            10008,
                            10029};

// Characters of a double-byte page checked one by one; bounds the time one input can take.
constexpr qsizetype kMaxCheckedCharacters = 64;

bool SingleByte(int codePage) { return codePage != kp::kCodePageUtf8 && !kp::IsDoubleByteCodePage(codePage); }

// One character per code point: a surrogate pair is one, a lone surrogate is one.
qsizetype CodePoints(QStringView text) {
  qsizetype count = 0;
  for (qsizetype i = 0; i < text.size(); ++i, ++count)
    if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) ++i;
  return count;
}

// A character decoded from bytes encodes to bytes that decode to it again; U+FFFD, which stands
// for undefined bytes, is written as '?'.
void CheckDecodedSurvivesEncoding(int codePage, const QString& text) {
  const QString again = kp::DecodeCodePage(codePage, kp::EncodeCodePage(codePage, text));
  Require(again.size() == text.size(), "encoding a decoded text changes its length");
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar expected = text[i] == QChar::ReplacementCharacter ? QLatin1Char('?') : text[i];
    Require(again[i] == expected, "a decoded character does not survive encoding");
  }
}

void CheckSingleByteDecode(int codePage, QByteArrayView bytes) {
  const QString text = kp::DecodeCodePage(codePage, bytes);
  Require(text.size() == bytes.size(), "a single-byte page does not give one character per byte");
  for (const char byte : bytes)
    Require(!kp::IsLeadByte(codePage, std::uint8_t(byte)), "a single-byte page has a lead byte");
  if (!kp::HasCodePage(codePage))
    Require(text == kp::DecodeCodePage(1252, bytes), "a page without a table does not read as 1252");
  CheckDecodedSurvivesEncoding(codePage, text);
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
    if (bytes[at] != '?')
      Require(!pair && back[at] == text[i], "a character is written as a byte that reads as another");
    if (pair) ++i;
  }
}

// One or two bytes per character, both ways.
void CheckDoubleByte(int codePage, QByteArrayView bytes, QStringView text) {
  const QString decoded = kp::DecodeCodePage(codePage, bytes);
  Require(decoded.size() <= bytes.size(), "a double-byte page gives more characters than bytes");
  CheckDecodedSurvivesEncoding(codePage, decoded);
  for (qsizetype i = 0, checked = 0; i < text.size() && checked < kMaxCheckedCharacters; ++checked) {
    const qsizetype length = text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate() ? 2 : 1;
    const QStringView character = text.mid(i, length);
    i += length;
    const QByteArray encoded = kp::EncodeCodePage(codePage, character);
    Require(encoded.size() == 1 || encoded.size() == 2, "a character is not written as one or two bytes");
    if (encoded.size() == 2)
      Require(kp::IsLeadByte(codePage, std::uint8_t(encoded[0])),
              "a two-byte character does not start with a lead byte");
  }
  // No check that an encoded character reads back as itself: Windows writes some characters
  // with the nearest one the page has (on 932, U+00A5 YEN SIGN as 0x5C), and so does iconv.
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
  if (kp::IsDoubleByteCodePage(codePage)) {
    CheckDoubleByte(codePage, bytes, text);
    return 0;
  }
  (void)kp::DecodeCodePage(codePage, bytes);
  // A leading byte-order mark is dropped on reading, as Qt's UTF-8 decoder does: it is not text.
  if (text.isValidUtf16()) {
    const QStringView expected = text.startsWith(QChar::ByteOrderMark) ? QStringView(text).mid(1) : QStringView(text);
    Require(kp::DecodeCodePage(codePage, kp::EncodeCodePage(codePage, text)) == expected,
            "UTF-8 does not read back what it wrote");
  }
  return 0;
}

}  // namespace kfuzz
