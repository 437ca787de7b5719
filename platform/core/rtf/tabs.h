#pragma once

// Tab stops (\tqr\tldot\tx5000 ...): every list of stops the paragraphs name, each kept once, so
// that a paragraph's state holds its stops as one number and compares and hashes as before.

#include <QHash>

#include <cstdint>
#include <vector>

namespace kp::rtf {

struct TabStop {
  enum Kind : uint8_t { Left, Centre, Right, Decimal };
  // what fills the space the tab leaves
  enum Leader : uint8_t { NoLeader, Dots, Hyphens, Underline, ThickLine, EqualSigns };
  int position = 0;  // twips from the left edge of the text
  Kind kind = Left;
  Leader leader = NoLeader;
  bool operator==(const TabStop&) const = default;
};

// Word's limit per paragraph; further stops are left out.
inline constexpr int kMaxTabStops = 64;

class TabStops {
 public:
  static constexpr int kNone = 0;

  // The list `list` with `stop` added. Past the limits (stops per paragraph, lists per document:
  // at most one for each \tx read) the list stays as it was.
  int add(int list, TabStop stop);

  // The stops of `list` by position, a stop given twice at one position once (the later one).
  std::vector<TabStop> stops(int list) const;
  bool hasLeader(int list) const { return list > 0 && list < int(nodes_.size()) && nodes_[size_t(list)].leader; }

 private:
  struct Node {
    int parent = kNone;
    TabStop stop;
    int depth = 0;
    bool leader = false;  // some stop of the list has a leader
  };
  static constexpr int kMaxLists = 1 << 16;
  std::vector<Node> nodes_{Node{}};
  QHash<quint64, int> children_;
};

}  // namespace kp::rtf
