#pragma once

// How tall a document can be once laid out, reckoned from above without laying it out: Qt's
// layout does not end for a document taller than it can measure, so the reader must know
// before the view lays it out.

class QTextDocument;

namespace kp {
struct RtfWork;
}

namespace kp::rtf {

// At least the height, in pixels, that the document takes laid out at its text width (without
// one: each paragraph on one line): each letter counted as wide and each line as tall as the
// widest letters and tallest lines of its script are, the space around every paragraph, each
// picture on a line of its own, each table row as tall as its tallest cell. Linear in the
// document: each paragraph, run and table cell is gone over once, counted in `work`.
double LaidOutHeightBound(const QTextDocument& doc, RtfWork& work);

}  // namespace kp::rtf
