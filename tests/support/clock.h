#pragma once
// The timers of the screens on a clock that the test moves by hand, so that no timer fires while
// a test looks, however slow the machine, and no test waits for one.
#include "controls.h"

#include <QtGlobal>
#include <vector>

// While it lives, every TTimer made is on this clock: nothing fires until Advance, and then each
// timer that falls due within the step fires at its time, in the order of their times, those due
// at the same time in the order they were started, as the system's timers do. A timer fires
// again after each interval until it is stopped, as a TTimer does.
class TestClock final : public TimerClock {
 public:
  TestClock();
  ~TestClock() override;
  TestClock(const TestClock&) = delete;
  TestClock& operator=(const TestClock&) = delete;

  // Moves the clock on by MS milliseconds, firing what falls due on the way.
  void Advance(int ms);
  // Milliseconds since the clock was made.
  qint64 Now() const { return now_; }
  // How many times timers have fired on this clock.
  int Fired() const { return fired_; }

  void Start(TTimer& timer) override;
  void Stop(TTimer& timer) override;
  int Remaining(const TTimer& timer) const override;

 private:
  struct Due {
    TTimer* timer;
    qint64 at;
    quint64 order;  // when it was started, for timers due at the same time
  };
  std::vector<Due>::iterator Find(const TTimer& timer);
  std::vector<Due> due_;
  qint64 now_ = 0;
  quint64 started_ = 0;
  int fired_ = 0;
};
