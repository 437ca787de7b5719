#pragma once

// The control words the reader acts on, expanded from keywords.def.

#include <cstdint>
#include <string_view>

namespace kp::rtf {

// How the dispatcher treats a word: a flag ignores its parameter; a toggle is on without one
// and off with 0; a value hands its parameter on; a destination opens a part of the document
// that has its own reader (and is still honoured after \*); a symbol is one character of text.
enum class Kind : uint8_t { Flag, Toggle, Value, Destination, Symbol };

// What a word does; several words may do the same.
enum class Kw : uint8_t {
#define RTF_ACTION(kind, kw) kw,
#define RTF_DESTINATION(word, kw) kw,
#define RTF_FLAG(word, kw) kw,
#define RTF_TOGGLE(word, kw) kw,
#define RTF_VALUE(word, kw) kw,
#include "keywords.def"
};

struct Keyword {
  std::string_view name;
  Kind kind;
  Kw kw;
  char16_t ch = 0;  // of a symbol
};

// The word of that name, or null for a word the reader does not know.
const Keyword* FindKeyword(std::string_view name);

}  // namespace kp::rtf
