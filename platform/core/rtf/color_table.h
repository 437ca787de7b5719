#pragma once

// The colour table: {\colortbl;\red128\green0\blue0;}, an empty entry meaning "auto".

#include "keywords.h"
#include "state.h"

#include <QColor>

#include <array>
#include <vector>

namespace kp::rtf {

class ColorTable {
 public:
  void begin();
  void word(Kw kw, const Param& param);
  void text(const unsigned char* s, qsizetype len);

  // The colour of an index, invalid for "auto" and for indices the table lacks.
  QColor at(int index) const {
    return index >= 0 && index < qsizetype(colors_.size()) ? colors_[size_t(index)] : QColor();
  }

 private:
  std::vector<QColor> colors_;
  std::array<int, 3> pending_{};
  bool pendingSet_ = false;
};

}  // namespace kp::rtf
