#include "color_table.h"

namespace kp::rtf {

void ColorTable::begin() {
  colors_.clear();
  pending_ = {0, 0, 0};
  pendingSet_ = false;
}

void ColorTable::word(Kw kw, const Param& param) {
  if (kw != Kw::Red && kw != Kw::Green && kw != Kw::Blue) return;
  pending_[kw == Kw::Red ? 0 : kw == Kw::Green ? 1 : 2] = param.clamp(0, 255, 0);
  pendingSet_ = true;
}

void ColorTable::text(const unsigned char* s, qsizetype len) {
  for (qsizetype i = 0; i < len; ++i) {
    if (s[i] != ';') continue;
    colors_.push_back(pendingSet_ ? QColor(pending_[0], pending_[1], pending_[2]) : QColor());
    pending_ = {0, 0, 0};
    pendingSet_ = false;
  }
}

}  // namespace kp::rtf
