#include "engine/runtime/available_cpus.h"

#include "engine/runtime/cgroups.h"

#include <sched.h>

#include <algorithm>
#include <charconv>
#include <fstream>
#include <iterator>
#include <string>

namespace tamble {
namespace {

std::optional<std::size_t> affinity_cpus() {
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof set, &set) != 0) return std::nullopt;
  const int count = CPU_COUNT(&set);
  if (count <= 0) return std::nullopt;
  return static_cast<std::size_t>(count);
}

std::string read_text(const std::string& path) {
  std::ifstream in(path);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The quotas on the way from the process's cgroup to the root, in the v2
// hierarchy and in the v1 cpu hierarchy (a host may mount either or both).
std::vector<std::optional<std::size_t>> cgroup_quotas() {
  std::vector<std::optional<std::size_t>> quotas;
  for (const std::string& dir : cgroup_directories("")) quotas.push_back(cpu_max_quota(read_text(dir + "/cpu.max")));
  for (const std::string& dir : cgroup_directories("cpu")) {
    quotas.push_back(cfs_quota(read_text(dir + "/cpu.cfs_quota_us"), read_text(dir + "/cpu.cfs_period_us")));
  }
  return quotas;
}

// A decimal number at the start of `text`, whose rest is then dropped with
// the blanks after it.
std::optional<long long> take_number(std::string_view& text) {
  long long value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc{} || end == text.data()) return std::nullopt;
  text.remove_prefix(static_cast<std::size_t>(end - text.data()));
  while (!text.empty() && (text.front() == ' ' || text.front() == '\n')) text.remove_prefix(1);
  return value;
}

}  // namespace

std::optional<std::size_t> cpu_max_quota(std::string_view text) {
  // "<quota> <period>", the quota "max" when there is none.
  const auto quota = take_number(text);
  const auto period = take_number(text);
  if (!quota || !period || *quota < 0 || *period <= 0 || !text.empty()) return std::nullopt;
  return static_cast<std::size_t>(std::max(1LL, (*quota + *period - 1) / *period));
}

std::optional<std::size_t> cfs_quota(std::string_view quota_text, std::string_view period_text) {
  const auto quota = take_number(quota_text);
  const auto period = take_number(period_text);
  if (!quota || !period || *quota < 0 || *period <= 0 || !quota_text.empty() || !period_text.empty()) {
    return std::nullopt;
  }
  return static_cast<std::size_t>(std::max(1LL, (*quota + *period - 1) / *period));
}

std::optional<std::size_t> combine_cpus(std::optional<std::size_t> affinity,
                                        const std::vector<std::optional<std::size_t>>& quotas) {
  std::optional<std::size_t> cpus = affinity;
  for (const auto& quota : quotas) {
    if (quota) cpus = cpus ? std::min(*cpus, *quota) : *quota;
  }
  return cpus;
}

std::optional<std::size_t> available_cpus() { return combine_cpus(affinity_cpus(), cgroup_quotas()); }

std::size_t files_in_flight(std::optional<std::size_t> cpus) { return cpus ? *cpus * 2 : 10; }

}  // namespace tamble
