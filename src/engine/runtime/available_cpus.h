// The number of CPUs this process may really use, and what follows from it.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

namespace tamble {

// The CPUs in the affinity mask, lowered by a CPU quota of the process's
// cgroup or one of its parents (v2 cpu.max, v1 cpu.cfs_quota_us /
// cpu.cfs_period_us); nullopt when neither can be learnt. Reads /proc and
// /sys.
std::optional<std::size_t> available_cpus();

// The files a run keeps in flight: twice the CPUs, or 10 when no CPU count
// can be learnt.
std::size_t files_in_flight(std::optional<std::size_t> cpus);

// The pure parts of available_cpus, for tests.

// The CPUs one cpu.max text allows ("150000 100000": 2, rounded up, at
// least 1); nullopt for "max ..." or a text that does not parse.
std::optional<std::size_t> cpu_max_quota(std::string_view text);

// The CPUs one cgroup v1 quota allows, from the texts of cpu.cfs_quota_us
// and cpu.cfs_period_us, as cpu_max_quota; nullopt for a quota of -1 (none)
// or a text that does not parse.
std::optional<std::size_t> cfs_quota(std::string_view quota, std::string_view period);

// The affinity count lowered by the tightest of the quotas found from the
// process's cgroup up to the root (a tighter parent wins); the quota alone
// when the affinity is unknown.
std::optional<std::size_t> combine_cpus(std::optional<std::size_t> affinity,
                                        const std::vector<std::optional<std::size_t>>& quotas);

}  // namespace tamble
