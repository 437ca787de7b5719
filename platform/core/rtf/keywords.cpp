#include "keywords.h"

#include <algorithm>
#include <array>
#include <iterator>

namespace kp::rtf {
namespace {

// The kind of each action, in the order of Kw, for the words that share one.
constexpr Kind kKindOf[] = {
#define RTF_ACTION(kind, kw) Kind::kind,
#define RTF_DESTINATION(word, kw) Kind::Destination,
#define RTF_FLAG(word, kw) Kind::Flag,
#define RTF_TOGGLE(word, kw) Kind::Toggle,
#define RTF_VALUE(word, kw) Kind::Value,
#include "keywords.def"
};

constexpr Keyword Also(std::string_view name, Kw kw) { return {name, kKindOf[size_t(kw)], kw}; }

constexpr Keyword kWords[] = {
#define RTF_DESTINATION(word, kw) Keyword{#word, Kind::Destination, Kw::kw},
#define RTF_FLAG(word, kw) Keyword{#word, Kind::Flag, Kw::kw},
#define RTF_TOGGLE(word, kw) Keyword{#word, Kind::Toggle, Kw::kw},
#define RTF_VALUE(word, kw) Keyword{#word, Kind::Value, Kw::kw},
#define RTF_ALSO(word, kw) Also(#word, Kw::kw),
#define RTF_SKIP(word) Keyword{#word, Kind::Destination, Kw::SkipDest},
#define RTF_SYMBOL(word, ch) Keyword{#word, Kind::Symbol, Kw::Char, ch},
#include "keywords.def"
};

// Sorted by name (byte order) for binary search.
constexpr auto kKeywords = [] {
  std::array<Keyword, std::size(kWords)> table{};
  std::ranges::copy(kWords, table.begin());
  std::ranges::sort(table, {}, &Keyword::name);
  return table;
}();

static_assert(std::ranges::adjacent_find(kKeywords, {}, &Keyword::name) == kKeywords.end(), "a word is listed twice");
static_assert(std::ranges::all_of(kKeywords, [](const Keyword& k) { return k.kw != Kw::Unknown; }));
static_assert(std::ranges::all_of(kKeywords, [](const Keyword& k) { return (k.kind == Kind::Symbol) == (k.ch != 0); }));

}  // namespace

const Keyword* FindKeyword(std::string_view name) {
  const auto* it = std::ranges::lower_bound(kKeywords, name, {}, &Keyword::name);
  return (it != kKeywords.end() && it->name == name) ? it : nullptr;
}

}  // namespace kp::rtf
