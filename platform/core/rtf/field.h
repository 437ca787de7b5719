#pragma once

// A field: {\field{\*\fldinst HYPERLINK "url"}{\fldrslt shown text}}

#include "state.h"

#include <QString>

namespace kp::rtf {

class FieldReader {
 public:
  void begin() { instruction_.clear(); }

  void append(const QString& text) {
    if (instruction_.size() < kMaxFieldInst) instruction_ += text.left(kMaxFieldInst);
  }

  bool full() const { return instruction_.size() >= kMaxFieldInst; }

  // The link the result stands for, or empty when the field is no hyperlink.
  QString target() const { return HyperlinkTarget(instruction_); }

 private:
  static QString HyperlinkTarget(const QString& instruction);

  QString instruction_;
};

}  // namespace kp::rtf
