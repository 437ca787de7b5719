#pragma once

// The font table: {\fonttbl{\f0\fcharset204{\*\fname Arial;}Arial CYR;}...}

#include "fonts.h"
#include "keywords.h"
#include "state.h"

#include <QByteArray>
#include <QHash>
#include <QStringList>

namespace kp::rtf {

// How to draw a font's runs: one family installed here, so that laying the runs out never sends
// Qt looking for a substitute.
struct RtfFace {
  QStringList families;
  int stretch = 100;
};

class FontTable {
 public:
  // Each returns true when what the table tells about its fonts has changed.
  bool word(Kw kw, const Param& param);

  void begin() { hasCurrent_ = false; }

  // The font's name, or with `alt` its {\*\fname}; both end at ';'.
  bool text(const unsigned char* s, qsizetype len, bool alt);

  // Code page of the font's text: its \cpg, else its charset's page, else the document's.
  int codePage(int index, int docCp) const;

  // How to draw the font's runs, or null when the table names none or the font is one too many.
  const RtfFace* face(int index, int docCp);

 private:
  struct Entry {
    QByteArray name;
    QByteArray alt;  // {\*\fname}: the real face behind names like "Arial CYR"
    bool nameDone = false;
    bool altDone = false;
    int charset = -1;
    int cpg = 0;
    FaceKind kind = FaceKind::Any;  // \froman, \fswiss, \fmodern or fixed pitch: what stands in for a missing face
    RtfFace face;
    bool faceValid = false;
    bool drawn = true;  // among the first kRtfMaxFaces of the table: each face is one more font the view looks for
  };

  static int EntryCodePage(const Entry& font, int docCp);

  QHash<int, Entry> fonts_;
  int current_ = 0;
  bool hasCurrent_ = false;
};

}  // namespace kp::rtf
