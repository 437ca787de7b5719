#include "clock.h"

#include <algorithm>

TestClock::TestClock() { SetTimerClock(this); }

TestClock::~TestClock() {
  SetTimerClock(nullptr);
  // A timer still running here would be left on a clock that is gone.
  if (!due_.empty()) qFatal("TestClock: %d timer(s) still running when the clock ends", int(due_.size()));
}

std::vector<TestClock::Due>::iterator TestClock::Find(const TTimer& timer) {
  return std::find_if(due_.begin(), due_.end(), [&](const Due& d) { return d.timer == &timer; });
}

void TestClock::Start(TTimer& timer) {
  Stop(timer);
  due_.push_back({&timer, now_ + timer.Interval(), started_++});
}

void TestClock::Stop(TTimer& timer) {
  if (auto it = Find(timer); it != due_.end()) due_.erase(it);
}

int TestClock::Remaining(const TTimer& timer) const {
  const auto it = std::find_if(due_.begin(), due_.end(), [&](const Due& d) { return d.timer == &timer; });
  return it == due_.end() ? -1 : int(std::max<qint64>(0, it->at - now_));
}

void TestClock::Advance(int ms) {
  const qint64 until = now_ + ms;
  for (;;) {
    // The next timer due within the step; a handler may start, stop or destroy any timer.
    const auto next = std::min_element(due_.begin(), due_.end(), [](const Due& a, const Due& b) {
      return a.at != b.at ? a.at < b.at : a.order < b.order;
    });
    if (next == due_.end() || next->at > until) break;
    now_ = next->at;
    TTimer* timer = next->timer;
    // Due again an interval on, as a running timer is, unless its handler stops it.
    next->at = now_ + std::max(1, timer->Interval());
    next->order = started_++;
    ++fired_;
    timer->Fire();
  }
  now_ = until;
}
