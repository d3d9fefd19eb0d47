// The number of CPUs this process may really use, and what follows from it.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

namespace tamble {

// The CPUs in the affinity mask, lowered by a cgroup v2 cpu.max quota when
// one applies to the process; nullopt when neither can be learnt. Reads
// /proc and /sys.
std::optional<std::size_t> available_cpus();

// The files a run keeps in flight: twice the CPUs, or 10 when no CPU count
// can be learnt.
std::size_t files_in_flight(std::optional<std::size_t> cpus);

// The pure parts of available_cpus, for tests.

// The CPUs one cpu.max text allows ("150000 100000": 2, rounded up, at
// least 1); nullopt for "max ..." or a text that does not parse.
std::optional<std::size_t> cpu_max_quota(std::string_view text);

// The affinity count lowered by the tightest of the quotas found from the
// process's cgroup up to the root (a tighter parent wins); the quota alone
// when the affinity is unknown.
std::optional<std::size_t> combine_cpus(std::optional<std::size_t> affinity,
                                        const std::vector<std::optional<std::size_t>>& quotas);

}  // namespace tamble
