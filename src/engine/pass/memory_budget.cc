/*
 * Turns the kernel's text files on memory into the number of bytes a run may use: the least room
 * any readable source reports, less a margin. The parsers return nullopt for a limit or figure
 * they cannot read, and such a source drops out instead of counting as zero room. CgroupNeighbours
 * works from a baseline: start() records each limited cgroup's room and the anonymous memory of
 * other processes in it, and room() later rereads the anonymous figures and subtracts the others'
 * growth.
 */
#include "engine/pass/memory_budget.h"

#include "engine/runtime/cgroups.h"

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <fstream>
#include <iterator>
#include <string>

namespace tamble {
namespace {

// v1 reports "no limit" as the largest page-aligned signed 64-bit value.
constexpr std::uint64_t kNoV1Limit = 1ULL << 62;
constexpr std::uint64_t kMarginBytes = 64ULL << 20;

// The whole text has to be one number, apart from trailing spaces and newlines. The "max" of a
// cgroup v2 file without a limit therefore gives nullopt, as do empty text and a value that
// overflows 64 bits.
std::optional<std::uint64_t> number(std::string_view text) {
  while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.remove_suffix(1);
  std::uint64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// The number after "key" at the start of a line ("key 123", "Key:  123 kB").
std::optional<std::uint64_t> field(std::string_view text, std::string_view key) {
  for (std::size_t at = 0; at < text.size();) {
    std::size_t end = text.find('\n', at);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(at, end - at);
    at = end + 1;
    // A line that is only the key is skipped here, so front() below never sees an empty view.
    if (!line.starts_with(key) || line.size() == key.size()) continue;
    line.remove_prefix(key.size());
    // The key has to end here: "anon" must not match a line such as "anon_thp 4096".
    if (line.front() != ' ' && line.front() != ':' && line.front() != '\t') continue;
    const std::size_t digits = line.find_first_of("0123456789");
    if (digits == std::string_view::npos) return std::nullopt;
    line.remove_prefix(digits);
    return number(line.substr(0, line.find_first_not_of("0123456789")));
  }
  return std::nullopt;
}

// A file that cannot be opened gives an empty string, which the parsers turn into nullopt.
std::string read_text(const std::string& path) {
  std::ifstream in(path);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// An absent value leaves `least` as it was, while a value of 0 is a real reading and becomes the
// minimum.
void lower(std::optional<std::uint64_t>& least, std::optional<std::uint64_t> value) {
  if (value) least = least ? std::min(*least, *value) : *value;
}

}  // namespace

std::optional<std::uint64_t> cgroup_room(std::string_view limit, std::string_view usage, std::string_view stat,
                                         std::string_view inactive_key) {
  const auto max = number(limit);
  const auto used = number(usage);
  if (!max || *max >= kNoV1Limit || !used) return std::nullopt;
  // Inactive page cache is reclaimed before the cgroup runs out.
  const std::uint64_t inactive = field(stat, inactive_key).value_or(0);
  // Usage and stat come from separate reads, so inactive can exceed used; the subtraction is
  // clamped because it is unsigned. With limit 1000, usage 700 and inactive 200, working is 500
  // and the room is 500.
  const std::uint64_t working = *used > inactive ? *used - inactive : 0;
  return *max > working ? *max - working : 0;
}

std::optional<std::uint64_t> meminfo_available(std::string_view meminfo) {
  const auto kib = field(meminfo, "MemAvailable");
  if (!kib) return std::nullopt;
  return *kib * 1024;
}

std::optional<std::uint64_t> status_vm_size(std::string_view status) {
  const auto kib = field(status, "VmSize");
  if (!kib) return std::nullopt;
  return *kib * 1024;
}

std::uint64_t budget_from(const MemoryReadings& readings) {
  std::optional<std::uint64_t> least;
  lower(least, readings.cgroup_room);
  lower(least, readings.address_room);
  lower(least, readings.available);
  if (!least) return kUnlimited;
  // For 1 GiB the margin is 64 + 128 = 192 MiB, leaving 832 MiB. At about 73 MiB or less the
  // margin takes everything and the budget is 0.
  const std::uint64_t margin = kMarginBytes + *least / 8;
  return *least > margin ? *least - margin : 0;
}

// Both keys cover the cgroup's descendants too, so the figures of v1 and v2 compare alike.
std::optional<std::uint64_t> cgroup_anonymous(std::string_view stat, bool v2) {
  return field(stat, v2 ? "anon" : "total_rss");
}

std::optional<std::uint64_t> statm_anonymous(std::string_view statm, std::uint64_t page_size) {
  // "size resident shared text lib data dt", in pages.
  std::uint64_t values[3] = {};
  for (std::uint64_t& value : values) {
    while (!statm.empty() && statm.front() == ' ') statm.remove_prefix(1);
    const auto [end, error] = std::from_chars(statm.data(), statm.data() + statm.size(), value);
    if (error != std::errc()) return std::nullopt;
    statm.remove_prefix(static_cast<std::size_t>(end - statm.data()));
  }
  // Resident less shared pages approximates the anonymous ones: "100 50 20" with 4096-byte pages
  // gives 30 * 4096 = 122880.
  return values[1] > values[2] ? (values[1] - values[2]) * page_size : 0;
}

namespace {

std::optional<std::uint64_t> own_anonymous() {
  static const std::uint64_t page_size = static_cast<std::uint64_t>(::sysconf(_SC_PAGESIZE));
  return statm_anonymous(read_text("/proc/self/statm"), page_size);
}

}  // namespace

CgroupSources CgroupSources::of_process() {
  return {cgroup_directories(""), cgroup_directories("memory"), own_anonymous};
}

std::optional<CgroupNeighbours> CgroupNeighbours::start(CgroupSources sources) {
  CgroupNeighbours neighbours;
  neighbours.own_ = std::move(sources.own);
  const auto own = neighbours.own_().value_or(0);
  auto add = [&](const std::string& dir, const char* limit, const char* usage, const char* inactive, bool v2) {
    const std::string stat = read_text(dir + "/memory.stat");
    const auto room = cgroup_room(read_text(dir + limit), read_text(dir + usage), stat, inactive);
    const auto anonymous = cgroup_anonymous(stat, v2);
    // A cgroup without a finite limit, or without an anonymous figure to compare with later,
    // cannot be tracked and is left out.
    if (!room || !anonymous) return;
    neighbours.levels_.push_back({dir + "/memory.stat", v2, *room, *anonymous > own ? *anonymous - own : 0});
  };
  for (const std::string& dir : sources.v2) add(dir, "/memory.max", "/memory.current", "inactive_file", true);
  for (const std::string& dir : sources.v1) {
    add(dir, "/memory.limit_in_bytes", "/memory.usage_in_bytes", "total_inactive_file", false);
  }
  if (neighbours.levels_.empty()) return std::nullopt;
  return neighbours;
}

// This process's own memory is taken out of both figures, so only growth of the others lowers the
// room. With a starting room of 800 and others going from 100 to 250, 650 is left. Others that
// shrink do not raise it above the starting room.
std::uint64_t CgroupNeighbours::room() const {
  const auto own = own_().value_or(0);
  std::uint64_t least = kUnlimited;
  for (const Level& level : levels_) {
    const auto anonymous = cgroup_anonymous(read_text(level.stat), level.v2);
    // An unreadable stat counts as no others, hence no growth, and the level keeps its starting
    // room.
    const std::uint64_t others = anonymous && *anonymous > own ? *anonymous - own : 0;
    const std::uint64_t growth = others > level.others ? others - level.others : 0;
    least = std::min(least, level.room > growth ? level.room - growth : 0);
  }
  return least;
}

MemoryReadings read_memory() {
  MemoryReadings readings;
  for (const std::string& dir : cgroup_directories("")) {
    lower(readings.cgroup_room, cgroup_room(read_text(dir + "/memory.max"), read_text(dir + "/memory.current"),
                                            read_text(dir + "/memory.stat"), "inactive_file"));
  }
  for (const std::string& dir : cgroup_directories("memory")) {
    lower(readings.cgroup_room,
          cgroup_room(read_text(dir + "/memory.limit_in_bytes"), read_text(dir + "/memory.usage_in_bytes"),
                      read_text(dir + "/memory.stat"), "total_inactive_file"));
  }
  rlimit limit{};
  // An unlimited address space sets no reading, so it cannot lower the budget.
  if (::getrlimit(RLIMIT_AS, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY) {
    const auto mapped = status_vm_size(read_text("/proc/self/status"));
    if (mapped) readings.address_room = limit.rlim_cur > *mapped ? limit.rlim_cur - *mapped : 0;
  }
  readings.available = meminfo_available(read_text("/proc/meminfo"));
  return readings;
}

std::uint64_t read_memory_budget() { return budget_from(read_memory()); }

}  // namespace tamble
