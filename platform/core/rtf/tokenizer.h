#pragma once

// The tokens of RTF and the stack of groups they open and close. What the tokens mean is the
// sink's: the tokenizer only keeps the groups' state, the \uN fallback still to drop, \* and
// the bytes of \binN.

#include "keywords.h"
#include "state.h"

#include <QByteArrayView>

#include <vector>

namespace kp {
struct RtfWork;
}

namespace kp::rtf {

class TokenSink {
 public:
  // A control word, `star` when it follows \*; `keyword` is null for a word the table lacks.
  virtual void word(const Keyword* keyword, const Param& param, bool star) = 0;
  // Text bytes in the current group, \'hh and escaped braces and backslashes included.
  virtual void text(const unsigned char* s, qsizetype len) = 0;
  // A character given by a control symbol (\~, \-, \_).
  virtual void character(char32_t c) = 0;
  // The data of \binN.
  virtual void binary(const unsigned char* s, qsizetype len) = 0;
  // A backslash before a line break: a paragraph.
  virtual void escapedBreak() = 0;
  // The group with that destination has closed; top() is the enclosing one.
  virtual void groupClosed(Dest closed) = 0;
  // The code page of the current group's raw text.
  virtual int codePage() = 0;

 protected:
  ~TokenSink() = default;
};

class Tokenizer {
 public:
  Tokenizer(QByteArrayView data, TokenSink& sink, RtfWork& work)
      : p_(reinterpret_cast<const unsigned char*>(data.data())), n_(data.size()), sink_(sink), work_(work) {}

  // Reads from the root group's '{' at `start`, with `root` as its state. True when the root
  // group closed; anything after it is not part of the document.
  bool run(qsizetype start, const Group& root);

  Group& top() { return stack_.back(); }

  // The next `count` characters are the fallback of a \uN just read.
  void skipFallback(int count) { skip_ = count; }

  // Groups left open when the data ended.
  qsizetype openGroups() const { return qsizetype(stack_.size()) + excess_; }

 private:
  void openGroup();
  bool closeGroup();
  void plainText();
  void control();
  void controlWord();
  void binary(int64_t count);

  const unsigned char* p_;
  qsizetype n_;
  qsizetype pos_ = 0;
  TokenSink& sink_;
  RtfWork& work_;

  std::vector<Group> stack_;
  qsizetype excess_ = 0;  // groups opened beyond kRtfMaxGroupDepth
  bool star_ = false;     // \* seen, waiting for its destination word
  int skip_ = 0;          // \uN fallback characters still to drop
};

}  // namespace kp::rtf
