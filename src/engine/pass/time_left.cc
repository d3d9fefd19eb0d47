/*
 * Extrapolates the time left from the pace so far and keeps no state; process_cpu_time counts from
 * the process's start, so PassWork::cpu takes the difference of two readings.
 */
#include "engine/pass/time_left.h"

#include <algorithm>
#include <ctime>

namespace tamble {

std::optional<PassEstimate> estimate_pass(const PassWork& work) {
  if (work.total == 0 || work.elapsed.count() <= 0) return std::nullopt;
  const auto cpu = static_cast<std::uint64_t>(std::max<std::int64_t>(work.cpu.count(), 0));
  // A file in flight is never counted as done: its estimate may be short.
  const std::uint64_t begun = std::max(work.finished, work.admitted);
  // Dividing first keeps the product from overflowing: 100 finished, 200 admitted and 500 of CPU
  // time give 100 + 100 / 10 * 9 = 190.
  const std::uint64_t done = std::clamp(cpu, work.finished, work.finished + (begun - work.finished) / 10 * 9);
  if (done == 0) return std::nullopt;
  if (done >= work.total) return PassEstimate{1, std::chrono::milliseconds(0)};
  const double share = static_cast<double>(done) / static_cast<double>(work.total);
  // A quarter done after 10 s leaves 10 * 0.75 / 0.25 = 30 s.
  const double left = static_cast<double>(work.elapsed.count()) * (1 - share) / share;
  return PassEstimate{
      share, std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::duration<double, std::nano>(left))};
}

std::chrono::nanoseconds process_cpu_time() {
  timespec now{};
  // A failed reading is zero, so a difference from an earlier one can be negative, which
  // estimate_pass raises to zero.
  if (::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now) != 0) return std::chrono::nanoseconds(0);
  return std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec);
}

}  // namespace tamble
