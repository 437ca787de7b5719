#pragma once
// A long Russian article in the two forms the article rows compare: RTF as WordPad writes it
// (code page 1251, fonts, colours, sizes, bold and italic runs, aligned paragraphs) and the
// same text and formats as HTML.
#include <QByteArray>
#include <QString>

struct BenchArticle {
  QByteArray rtf;
  QString html;
  qsizetype characters = 0;  // of text
};

// Paragraphs are added until the RTF holds at least rtfBytes; the same size gives the same text.
BenchArticle MakeBenchArticle(qsizetype rtfBytes);
