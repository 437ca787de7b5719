#pragma once
// For tests that bound what a computation costs: the processor time of the calling thread, which
// a busy machine does not inflate the way it stretches wall time.
#include <cstdint>
#include <ctime>

inline std::int64_t ThreadCpuNs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return std::int64_t(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
}

inline std::int64_t ThreadCpuMs() { return ThreadCpuNs() / 1'000'000; }
