#include "engine/available_cpus.h"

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

// The cgroup v2 path of this process ("0::/a/b" in /proc/self/cgroup).
std::optional<std::string> cgroup_path() {
  std::ifstream in("/proc/self/cgroup");
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind("0::", 0) == 0) return line.substr(3);
  }
  return std::nullopt;
}

// The cpu.max quotas on the way from the process's cgroup to the root.
std::vector<std::optional<std::size_t>> cgroup_quotas() {
  std::vector<std::optional<std::size_t>> quotas;
  auto path = cgroup_path();
  if (!path) return quotas;
  std::string dir = *path;
  while (true) {
    std::ifstream in("/sys/fs/cgroup" + dir + "/cpu.max");
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    quotas.push_back(cpu_max_quota(text));
    if (dir.empty() || dir == "/") break;
    const auto slash = dir.rfind('/');
    dir = slash == std::string::npos || slash == 0 ? std::string("/") : dir.substr(0, slash);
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
