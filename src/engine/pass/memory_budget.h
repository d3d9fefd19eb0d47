// How much memory a pass may give its files in flight (what a file takes:
// formats/file_estimate.h).
//
// The budget is read at the start of each pass: the least of the room a
// memory cgroup leaves (v2 memory.max, v1 memory.limit_in_bytes, less
// what the cgroup uses beyond reclaimable page cache, for the process's
// cgroup and each parent), RLIMIT_AS less the address space mapped, and
// MemAvailable; less a margin for the rest of the process. It is offered to
// the runtime's MemoryAdmission, which admits a job only while the
// estimates of the jobs in flight fit, and, under a memory cgroup, while
// they fit beside what other processes there have taken since
// (CgroupNeighbours).
#pragma once

#include "engine/formats/file_estimate.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tamble {

// What the system says about memory, each nullopt where it says nothing.
struct MemoryReadings {
  std::optional<std::uint64_t> cgroup_room;
  std::optional<std::uint64_t> address_room;
  std::optional<std::uint64_t> available;
};

// Pure, for tests and for read_memory_budget.

// The room under one cgroup's limit: limit less (usage less inactive page
// cache), 0 when the usage is over. nullopt for no limit ("max", or v1's
// near-2^63 "unlimited") or a text that does not parse. `stat` is the
// cgroup's memory.stat; `inactive_key` its "inactive_file" (v2) or
// "total_inactive_file" (v1).
std::optional<std::uint64_t> cgroup_room(std::string_view limit, std::string_view usage, std::string_view stat,
                                         std::string_view inactive_key);
// MemAvailable from /proc/meminfo, in bytes.
std::optional<std::uint64_t> meminfo_available(std::string_view meminfo);
// VmSize from /proc/self/status, in bytes.
std::optional<std::uint64_t> status_vm_size(std::string_view status);
// The least of the readings less the margin (an eighth of it and 64 MiB);
// kUnlimited when there is none.
std::uint64_t budget_from(const MemoryReadings& readings);

// The anonymous memory that a cgroup's memory.stat counts for it and its
// children: "total_rss" in v1, "anon" in v2.
std::optional<std::uint64_t> cgroup_anonymous(std::string_view stat, bool v2);
// This process's anonymous memory from /proc/self/statm: resident less
// shared pages.
std::optional<std::uint64_t> statm_anonymous(std::string_view statm, std::uint64_t page_size);

// Where CgroupNeighbours reads: the directories of the memory cgroups that
// may limit the process, in the unified hierarchy (v2) and in v1's memory
// one, each the process's own first and then its parents; and the process's
// own anonymous memory.
struct CgroupSources {
  std::vector<std::string> v2 = {};
  std::vector<std::string> v1 = {};
  std::function<std::optional<std::uint64_t>()> own = {};
  // This process's: from /proc/self/cgroup, mountinfo and statm.
  static CgroupSources of_process();
};

// The room under the memory cgroups that limit this process, as the other
// processes there leave it: each limited cgroup's room at a pass's start,
// less how much more anonymous memory it holds now beyond this process's
// own; the least of any. Page cache and this process's own growth are not
// counted, so a single run is admitted as by its budget alone. Cheap to
// read: one memory.stat of each limited cgroup and /proc/self/statm.
class CgroupNeighbours {
 public:
  // Runs on an I/O pool thread (a pass's start): the baseline. nullopt when
  // no memory cgroup limits the process.
  static std::optional<CgroupNeighbours> start(CgroupSources sources = CgroupSources::of_process());
  // Any thread.
  std::uint64_t room() const;

 private:
  struct Level {
    std::string stat;  // the path of its memory.stat
    bool v2 = false;
    std::uint64_t room = 0;    // at the start
    std::uint64_t others = 0;  // at the start
  };
  std::vector<Level> levels_;
  std::function<std::optional<std::uint64_t>()> own_;
};

// Runs on a runtime worker thread or an I/O pool thread (the pass's
// start). Reads /proc and /sys.
MemoryReadings read_memory();
std::uint64_t read_memory_budget();

}  // namespace tamble
