// The number of CPUs this process may really use.
#pragma once

#include <cstddef>
#include <optional>

namespace tamble {

// The CPUs in the affinity mask, lowered by a cgroup v2 cpu.max quota when
// one applies to the process; nullopt when neither can be learnt.
std::optional<std::size_t> available_cpus();

}  // namespace tamble
