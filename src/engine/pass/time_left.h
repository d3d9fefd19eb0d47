// The time a pass has left, from its estimated work (encode_cost.h) and the
// CPU time the process has spent since the pass began: the work done is
// that CPU time, but never less than the work of the files finished nor
// more than that of the files admitted (nine tenths of the files in
// flight), so that a large file being encoded counts as it goes, and a cost
// estimate that is off for this machine is held between what is surely done
// and what has surely begun. The pace so
// far then gives the rest: a loaded machine slows CPU time and wall time
// alike.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>

namespace tamble {

struct PassWork {
  std::uint64_t total = 0;              // estimated nanoseconds of every listed file
  std::uint64_t finished = 0;           // of the files done
  std::uint64_t admitted = 0;           // of the files begun, those done included
  std::chrono::nanoseconds cpu{0};      // the process's CPU time since the pass began
  std::chrono::nanoseconds elapsed{0};  // wall time since the pass began
};

struct PassEstimate {
  double share = 0;                   // of the pass's work done, 0 to 1
  std::chrono::milliseconds left{0};  // the time it has left
};

// Any thread. The estimate, or none while no work is known to be done.
std::optional<PassEstimate> estimate_pass(const PassWork& work);

// Any thread. The CPU time of every thread of the process so far.
std::chrono::nanoseconds process_cpu_time();

}  // namespace tamble
