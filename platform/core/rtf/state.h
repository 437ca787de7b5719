#pragma once

// What the reader keeps per group: the character and paragraph properties in force and the
// destination the group's text goes to; and the parameter of a control word.

#include "rtf_reader.h"

#include <QHashFunctions>
#include <QTextCharFormat>

#include <algorithm>
#include <cstdint>

namespace kp::rtf {

// Parameters are 16-bit in the format, but writers emit larger ones; saturate well
// inside int64 so that nothing overflows and every handler can clamp.
inline constexpr int64_t kParamLimit = int64_t(1) << 40;

// A control word's parameter, read once and clamped by whoever uses it.
struct Param {
  bool given = false;
  int64_t value = 0;

  int clamp(int64_t lo, int64_t hi, int64_t fallback) const {
    return int(given ? std::clamp(value, lo, hi) : fallback);
  }
  bool on() const { return !given || value != 0; }  // of a toggle
};

inline constexpr int kMaxTwips = 31680;  // 22 inches
inline constexpr int kMaxNameBytes = 256;
inline constexpr int kMaxFieldInst = 4096;
// Tables nested deeper are read as paragraphs of the cell at this depth (rtf_reader.h says why).
inline constexpr int kMaxTableDepth = kRtfMaxTableDepth;
// \itapN beyond this is taken for this: deeper than any table is laid out, and still an int.
inline constexpr int kMaxItap = 1 << 20;

constexpr int HexValue(unsigned char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Shape: a drawing object, whose words and text are its properties; only its text box
// (ShapeText words) and its picture property return to Normal. ShapeProp: one property,
// whose name ShapePropName collects. ShapeResult: the shape drawn for older readers, of
// which only pictures are read. Object: an embedded object, whose data is no text; only its
// result, the picture a reader shows for it, returns to Normal.
enum class Dest : uint8_t {
  Normal,
  Skip,
  FontTable,
  FontAltName,
  ColorTable,
  Pict,
  FieldInst,
  Upr,
  Shape,
  ShapeProp,
  ShapePropName,
  ShapeResult,
  NestTableProps,
  Object
};

struct CharState {
  int font = -1;  // -1: the \deff font
  int halfPoints = 24;
  int fg = 0;  // colour table indices, 0 usually "auto"
  int bg = 0;
  int link = -1;
  bool bold = false;
  bool italic = false;
  bool strike = false;
  bool hidden = false;
  uint8_t underline = QTextCharFormat::NoUnderline;
  uint8_t vertical = 0;  // 1 super, 2 sub
  uint8_t caps = 0;      // 1 all, 2 small
  bool operator==(const CharState&) const = default;
};

inline size_t qHash(const CharState& cs, size_t seed = 0) {
  return qHashMulti(seed, cs.font, cs.halfPoints, cs.fg, cs.bg, cs.link, cs.bold, cs.italic, cs.strike, cs.hidden,
                    cs.underline, cs.vertical, cs.caps);
}

struct ParaState {
  int align = 0;  // 0 left, 1 centre, 2 right, 3 justify
  int left = 0;   // twips
  int right = 0;
  int first = 0;
  int before = 0;
  int after = 0;
  int lineSpacing = 0;        // \slN twips: 0 single, above 0 at least, below 0 exactly
  bool lineMultiple = false;  // \slmult1: \sl in 240ths of a single line
  int tabs = 0;               // the stops, a list of the document's TabStops (0: none)
  uint8_t tabKind = 0;        // TabStop::Kind and Leader of the next \tx
  uint8_t tabLeader = 0;
  bool inTable = false;  // \intbl
  int depth = 0;         // \itapN: 1 in a table, 2 in a table nested in one, ...
  bool operator==(const ParaState&) const = default;

  // How deep in tables the paragraph stands, 0 outside any.
  int tableDepth() const { return depth > 0 ? depth : inTable ? 1 : 0; }
};

inline size_t qHash(const ParaState& ps, size_t seed = 0) {
  return qHashMulti(seed, ps.align, ps.left, ps.right, ps.first, ps.before, ps.after, ps.lineSpacing, ps.lineMultiple,
                    ps.tabs, ps.tabKind, ps.tabLeader, ps.inTable, ps.depth);
}

struct Group {
  CharState ch;
  ParaState para;
  Dest dest = Dest::Normal;
  int uc = 1;
  int shapeImages = 0;  // pictures shown when the innermost \shp or \shpgrp began
};

}  // namespace kp::rtf
