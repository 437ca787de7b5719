#include "tabs.h"

#include <algorithm>

namespace kp::rtf {

int TabStops::add(int list, TabStop stop) {
  if (list < 0 || list >= int(nodes_.size())) list = kNone;
  const Node& parent = nodes_[size_t(list)];
  if (parent.depth >= kMaxTabStops) return list;
  stop.position = std::clamp(stop.position, 0, 0xFFFF);
  const quint64 key = (quint64(list) << 24) | (quint64(stop.position) << 8) | (quint64(stop.kind) << 4) | stop.leader;
  if (const auto it = children_.constFind(key); it != children_.cend()) return *it;
  if (int(nodes_.size()) >= kMaxLists) return list;
  const int child = int(nodes_.size());
  nodes_.push_back({.parent = list,
                    .stop = stop,
                    .depth = parent.depth + 1,
                    .leader = parent.leader || stop.leader != TabStop::NoLeader});
  children_.insert(key, child);
  return child;
}

std::vector<TabStop> TabStops::stops(int list) const {
  std::vector<TabStop> out;
  for (int n = list; n > 0 && n < int(nodes_.size()); n = nodes_[size_t(n)].parent)
    out.push_back(nodes_[size_t(n)].stop);
  std::ranges::reverse(out);  // in the order given
  // stable, so that of two stops at one position the later one stays last, and is kept
  std::ranges::stable_sort(out, {}, &TabStop::position);
  std::vector<TabStop> unique;
  for (const TabStop& s : out) {
    if (!unique.empty() && unique.back().position == s.position)
      unique.back() = s;
    else
      unique.push_back(s);
  }
  return unique;
}

}  // namespace kp::rtf
