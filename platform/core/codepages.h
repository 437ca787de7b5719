#pragma once

// Windows code pages, as the pupils' Delphi-era files and files from East Asian Windows were
// written in them.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

namespace kp {

inline constexpr int kCodePageSymbol = 42;  // the Symbol font's own encoding (Windows CP_SYMBOL)
// The encodings of the Wingdings fonts, which no charset names: the fonts are told by their
// name. Above every Windows page's number, so that no file can name them as a page.
inline constexpr int kCodePageWingdings = 0x10001;
inline constexpr int kCodePageWingdings2 = 0x10002;
inline constexpr int kCodePageWingdings3 = 0x10003;
inline constexpr int kCodePageAscii = 20127;
inline constexpr int kCodePageLatin1 = 28591;
inline constexpr int kCodePageUtf8 = 65001;

// Pages with a table of their own: 437, 850, 866, 1250, 1251, 1252, 1253, 1254, 1257,
// plus 42 (Symbol), the three Wingdings, 20127, 28591 and 65001, and the double-byte pages 932,
// 936, 949, 950 and 1361; 874, 1255, 1256, 1258, 10000 (Mac Roman), 10007 (Mac Cyrillic) and 10029 (Mac
// Central Europe) where the system's iconv holds them, as glibc does. The Mac pages of East Asia
// (10001, 10002, 10003, 10008) are read as the Windows pages that hold their characters (932,
// 950, 949, 936). Any other number decodes and encodes as 1252.
// Bytes a Windows page leaves undefined in 0x80..0x9F decode to the C1 control of the same
// value, as MultiByteToWideChar does; other undefined bytes decode to U+FFFD. On a
// double-byte page a lead byte without a valid trail byte decodes to U+FFFD, and the byte
// after it is read as the start of the next character. A Wingdings byte is one character, which
// may take a surrogate pair.
QString DecodeCodePage(int codePage, QByteArrayView bytes);

// Characters the page cannot hold become '?' (one per character, surrogate pairs included).
QByteArray EncodeCodePage(int codePage, QStringView text);

// True when `codePage` has its own table rather than falling back to 1252.
bool HasCodePage(int codePage);

// True for the pages whose characters take one or two bytes (932, 936, 949, 950, 1361);
// on every other page one byte is one character.
bool IsDoubleByteCodePage(int codePage);

// True when `byte` starts a two-byte character on `codePage` (never on a single-byte page).
bool IsLeadByte(int codePage, unsigned char byte);

namespace detail {
struct CharsetCodePage {
  int charset;
  int codePage;
};
// GDI charset numbers (\fcharsetN, LOGFONT.lfCharSet) in ascending order: every one the RTF
// format names a code page for.
inline constexpr CharsetCodePage kCharsetCodePages[] = {
    {0, 1252},  // ANSI
    {2, kCodePageSymbol},
    {77, 10000},  // Mac Roman
    {78, 10001},  // Mac Shift-JIS
    {79, 10003},  // Mac Hangul
    {80, 10008},  // Mac GB2312
    {81, 10002},  // Mac Big5
    {83, 10005},  // Mac Hebrew
    {84, 10004},  // Mac Arabic
    {85, 10006},  // Mac Greek
    {86, 10081},  // Mac Turkish
    {87, 10021},  // Mac Thai
    {88, 10029},  // Mac Eastern Europe
    {89, 10007},  // Mac Russian
    {128, 932},   // Shift-JIS
    {129, 949},   // Hangul
    {130, 1361},  // Johab
    {134, 936},   // GB2312
    {136, 950},   // Big5
    {161, 1253},  // Greek
    {162, 1254},  // Turkish
    {163, 1258},  // Vietnamese
    {177, 1255},  // Hebrew
    {178, 1256},  // Arabic
    {186, 1257},  // Baltic
    {204, 1251},  // Russian
    {222, 874},   // Thai
    {238, 1250},  // Eastern Europe
    {254, 437},   // PC 437
    {255, 866},   // OEM: the DOS page of a Russian Windows
};
}  // namespace detail

// Code page of an RTF/GDI charset. 0 when the charset names no page of its own
// (1 = DEFAULT_CHARSET, the old 82, 179, 180 and 181, unknown values): the caller then uses
// the document's \ansicpg.
constexpr int CodePageForCharset(int rtfCharset) {
  for (const auto& entry : detail::kCharsetCodePages) {
    if (entry.charset == rtfCharset) return entry.codePage;
  }
  return 0;
}

}  // namespace kp
