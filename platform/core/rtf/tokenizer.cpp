#include "tokenizer.h"

#include "codepages.h"
#include "rtf_reader.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <utility>

namespace kp::rtf {
namespace {

constexpr auto kEndsText = [] {
  std::array<bool, 256> t{};
  t['{'] = t['}'] = t['\\'] = t['\r'] = t['\n'] = true;
  return t;
}();

constexpr bool IsAlpha(unsigned char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

constexpr bool IsDigit(unsigned char c) { return c >= '0' && c <= '9'; }

}  // namespace

bool Tokenizer::run(qsizetype start, const Group& root) {
  pos_ = start + 1;  // the root '{'
  stack_.reserve(64);
  stack_.push_back(root);
  while (pos_ < n_) {
    const qsizetype from = pos_;
    ++work_.tokens;
    switch (p_[pos_]) {
      case '{':
        ++pos_;
        star_ = false;
        skip_ = 0;
        openGroup();
        break;
      case '}':
        ++pos_;
        star_ = false;
        skip_ = 0;
        if (closeGroup()) {
          ++work_.scanned;
          return true;
        }
        break;
      case '\\':
        ++pos_;
        control();
        break;
      case '\r':
      case '\n': ++pos_; break;
      default: plainText(); break;
    }
    work_.scanned += pos_ - from;
  }
  return false;
}

void Tokenizer::openGroup() {
  if (qsizetype(stack_.size()) >= kRtfMaxGroupDepth) {
    ++excess_;
    return;
  }
  Group copy = stack_.back();
  stack_.push_back(copy);
}

// True when the root group closed.
bool Tokenizer::closeGroup() {
  if (excess_ > 0) {
    --excess_;
    return false;
  }
  if (stack_.size() == 1) return true;
  const Dest closed = top().dest;
  stack_.pop_back();
  sink_.groupClosed(closed);
  return false;
}

void Tokenizer::plainText() {
  const qsizetype start = pos_;
  if (top().dest != Dest::Pict && IsDoubleByteCodePage(sink_.codePage())) {
    // A raw lead byte takes the next byte as its trail, even a '\\', '{' or '}'.
    const int cp = sink_.codePage();
    while (pos_ < n_ && !kEndsText[p_[pos_]]) {
      const bool pair = IsLeadByte(cp, p_[pos_]) && pos_ + 1 < n_ && p_[pos_ + 1] != '\r' && p_[pos_ + 1] != '\n';
      pos_ += pair ? 2 : 1;
    }
  } else {
    while (pos_ < n_ && !kEndsText[p_[pos_]]) ++pos_;
  }
  const unsigned char* s = p_ + start;
  qsizetype len = pos_ - start;
  if (skip_ > 0) {
    const qsizetype k = std::min<qsizetype>(skip_, len);
    skip_ -= int(k);
    s += k;
    len -= k;
  }
  if (len == 0) return;
  // "{\* \foo": tolerate a space between the marker and its destination
  if (star_) {
    work_.scanned += len;
    if (std::any_of(s, s + len, [](unsigned char c) { return c != ' '; })) star_ = false;
  }
  sink_.text(s, len);
}

void Tokenizer::control() {
  if (pos_ >= n_) return;
  const unsigned char c = p_[pos_];
  if (IsAlpha(c)) {
    controlWord();
    return;
  }
  ++pos_;
  star_ = false;
  if (c == '\'') {
    int value = 0;
    int digits = 0;
    while (digits < 2 && pos_ < n_ && HexValue(p_[pos_]) >= 0) {
      value = value * 16 + HexValue(p_[pos_]);
      ++pos_;
      ++digits;
    }
    if (skip_ > 0) {
      --skip_;
      return;
    }
    if (digits > 0) {
      const auto byte = static_cast<unsigned char>(value);
      sink_.text(&byte, 1);
    }
    return;
  }
  if (skip_ > 0) {
    --skip_;
    return;
  }
  switch (c) {
    case '*': star_ = true; break;
    case '{':
    case '}':
    case '\\': sink_.text(&c, 1); break;
    case '~': sink_.character(0x00A0); break;
    case '-': sink_.character(0x00AD); break;
    case '_': sink_.character(0x2011); break;
    case '\r':
    case '\n': sink_.escapedBreak(); break;
    default: break;
  }
}

// Reads "\name[-]digits[ ]" and hands the word to the sink.
void Tokenizer::controlWord() {
  const qsizetype start = pos_;
  while (pos_ < n_ && IsAlpha(p_[pos_])) ++pos_;
  const std::string_view name(reinterpret_cast<const char*>(p_ + start), size_t(pos_ - start));
  Param param;
  if (pos_ < n_ && (IsDigit(p_[pos_]) || (p_[pos_] == '-' && pos_ + 1 < n_ && IsDigit(p_[pos_ + 1])))) {
    param.given = true;
    const bool negative = p_[pos_] == '-';
    if (negative) ++pos_;
    while (pos_ < n_ && IsDigit(p_[pos_])) {
      if (param.value < kParamLimit) param.value = param.value * 10 + (p_[pos_] - '0');
      ++pos_;
    }
    if (negative) param.value = -param.value;
  }
  if (pos_ < n_ && p_[pos_] == ' ') ++pos_;

  const bool star = std::exchange(star_, false);
  const Keyword* keyword = name.size() <= 32 ? FindKeyword(name) : nullptr;
  if (keyword && keyword->kw == Kw::Bin) {
    binary(param.given ? param.value : 0);
    if (skip_ > 0) --skip_;
    return;
  }
  if (skip_ > 0) {  // a word stands for one fallback character of \uN
    --skip_;
    return;
  }
  sink_.word(keyword, param, star);
}

void Tokenizer::binary(int64_t count) {
  const qsizetype n = qsizetype(std::clamp<int64_t>(count, 0, n_ - pos_));
  if (skip_ == 0) sink_.binary(p_ + pos_, n);
  pos_ += n;
}

}  // namespace kp::rtf
