#include "bench_article.h"
#include "content_writers.h"

#include <array>
#include <cstdint>

namespace {
constexpr std::array<const char*, 24> kWords{
    "программа", "модуль",   "форма",  "компонент", "свойство", "событие", "обработчик", "переменная",
    "процедура", "функция",  "массив", "строка",    "цикл",     "условие", "значение",   "окно",
    "кнопка",    "редактор", "проект", "объект",    "класс",    "метод",   "инспектор",  "палитра"};

struct Font {
  const char* rtf;
  const char* family;
};
constexpr std::array<Font, 3> kFonts{{{"\\froman\\fcharset204 Times New Roman", "Times New Roman"},
                                      {"\\fswiss\\fcharset204 Arial", "Arial"},
                                      {"\\fmodern\\fcharset204 Courier New", "Courier New"}}};
constexpr std::array<const char*, 4> kColours{"#000000", "#800000", "#000080", "#008000"};
constexpr std::array<int, 3> kHalfPoints{20, 24, 28};

// The same numbers on every run.
struct Lcg {
  std::uint32_t state = 12345;
  unsigned Next(unsigned n) {
    state = state * 1664525u + 1013904223u;
    return (state >> 8) % n;
  }
};
}  // namespace

BenchArticle MakeBenchArticle(qsizetype rtfBytes) {
  BenchArticle a;
  a.rtf.reserve(rtfBytes + 4096);
  a.rtf.append("{\\rtf1\\ansi\\ansicpg1251\\deff0\\deflang1049{\\fonttbl");
  for (std::size_t i = 0; i < kFonts.size(); ++i)
    a.rtf.append("{\\f").append(QByteArray::number(int(i))).append(kFonts[i].rtf).append(";}");
  a.rtf.append(
      "}\r\n{\\colortbl ;\\red128\\green0\\blue0;\\red0\\green0\\blue128;\\red0\\green128\\blue0;}\r\n"
      "\\viewkind4\\uc1");
  a.html = QStringLiteral("<html><body>");
  Lcg random;
  for (int paragraph = 0; a.rtf.size() < rtfBytes; ++paragraph) {
    const bool heading = paragraph % 20 == 0;
    a.rtf.append(heading ? "\\pard\\qc " : (paragraph % 2 ? "\\pard\\qj " : "\\pard "));
    a.html.append(heading ? u"<p align=\"center\">" : (paragraph % 2 ? u"<p align=\"justify\">" : u"<p>"));
    const unsigned runs = heading ? 1 : 4 + random.Next(8);
    for (unsigned r = 0; r < runs; ++r) {
      const unsigned font = random.Next(kFonts.size()), colour = heading ? 1 : random.Next(kColours.size());
      const int halfPoints = heading ? 32 : kHalfPoints[random.Next(kHalfPoints.size())];
      const bool bold = heading || random.Next(4) == 0, italic = !heading && random.Next(5) == 0;
      QString text;
      for (unsigned w = 0, words = 3 + random.Next(12); w < words; ++w)
        text.append(QString::fromUtf8(kWords[random.Next(kWords.size())])).append(u' ');
      a.characters += text.size();
      a.rtf.append("\\f").append(QByteArray::number(font)).append("\\fs").append(QByteArray::number(halfPoints));
      a.rtf.append("\\cf")
          .append(QByteArray::number(colour))
          .append(bold ? "\\b" : "\\b0")
          .append(italic ? "\\i " : "\\i0 ");
      a.rtf.append(kc::RtfEscape(text));
      a.html.append(QStringLiteral("<span style=\"font-family:'%1'; font-size:%2pt; color:%3;%4%5\">%6</span>")
                        .arg(QString::fromLatin1(kFonts[font].family))
                        .arg(halfPoints / 2)
                        .arg(QString::fromLatin1(kColours[colour]))
                        .arg(bold ? QStringLiteral(" font-weight:700;") : QString())
                        .arg(italic ? QStringLiteral(" font-style:italic;") : QString())
                        .arg(text.toHtmlEscaped()));
    }
    a.rtf.append("\\par\r\n");
    a.html.append(u"</p>");
  }
  a.rtf.append("}\r\n");
  a.html.append(u"</body></html>");
  return a;
}
