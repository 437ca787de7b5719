#pragma once
// The sample content tree: plausible stand-ins for the textbook's pictures, sounds and articles,
// written in the formats the program reads. Every writer returns the file's bytes and is
// deterministic, so the generated tree is the same on every build.
#include "content_catalogue.h"

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <expected>
#include <vector>

namespace kc {

// "doc\topic\logoS.rtf" -> "doc/topic/logoS.rtf": both separators split, letter case is kept,
// empty and "." components vanish. Absolute paths, drive letters and ".." are refused, so the
// tree cannot escape its folder.
std::expected<QString, QString> LocalContentPath(QStringView windowsPath);

// The flat colour around every bitmap; the program keys transparency on the bottom-left pixel.
inline constexpr QRgb kBitmapBackground = qRgb(192, 192, 192);

// The size the program shows a bitmap at, looked up by file name (any case); 160x120 otherwise.
QSize BitmapSize(QStringView path);

// 24-bit uncompressed Windows BMP, rows bottom-up and padded to 4 bytes.
QByteArray EncodeBmp24(const QImage& image);

// The writers below that draw (bitmaps and JPEGs) need a QGuiApplication for text rendering.
// size: where the program shows the picture at a known size; otherwise chosen by the file's name.
QByteArray MakeBitmap(QStringView path, const QString& title, QSize size = {});
std::expected<QByteArray, QString> MakeJpeg(QStringView path, const QString& title, QSize size = {});

// GIF89a looping forever; the picture follows the file name: flag, smile, wink, disc, or a
// spinning disc for any other name.
std::expected<QByteArray, QString> MakeAnimatedGif(QStringView path);

// PCM 16-bit mono 22050 Hz; notify, ding and rec have their own sounds, others a short beep.
inline constexpr int kWaveRate = 22050;
QByteArray MakeWave(QStringView path);

// RTF in code page 1251: the title as a heading and a few sample paragraphs.
QByteArray MakeRtf(const QString& title);
// Writes text as an RTF body would carry it: cp1251 bytes as \'xx, RTF specials escaped,
// characters outside cp1251 as \uN?.
QByteArray RtfEscape(const QString& text);

// An Object Pascal unit named after the file, in cp1251 with CRLF lines.
QByteArray MakeListing(QStringView path, const QString& title);
// A listing's own text, written as Windows editors keep Pascal sources: cp1251, CRLF.
QByteArray ListingFromText(QString text);

// The bytes of one catalogue file; an error for a kind this generator does not know.
std::expected<QByteArray, QString> MakeContent(const ContentFile& file);

struct TreeReport {
  int written = 0;    // created or changed
  int unchanged = 0;  // already had these bytes, left untouched
  QStringList warnings;
  QStringList errors;  // each names the file it is about
};

// Writes every file under outDir, each path once; files already holding the right bytes are
// not rewritten, so their timestamps stay put.
TreeReport WriteContentTree(const std::vector<ContentFile>& files, const QString& outDir);

}  // namespace kc
