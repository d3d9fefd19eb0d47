#include "engine/available_cpus.h"

#include <sched.h>

#include <algorithm>
#include <cmath>
#include <fstream>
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

// The tightest cpu.max quota on the way from the process's cgroup to the
// root, rounded up to whole CPUs.
std::optional<std::size_t> quota_cpus() {
  auto path = cgroup_path();
  if (!path) return std::nullopt;
  std::optional<std::size_t> tightest;
  std::string dir = *path;
  while (true) {
    std::ifstream in("/sys/fs/cgroup" + dir + "/cpu.max");
    std::string quota;
    long long period = 0;
    if (in >> quota >> period && quota != "max" && period > 0) {
      try {
        const double cpus = std::ceil(std::stod(quota) / static_cast<double>(period));
        const auto n = static_cast<std::size_t>(std::max(1.0, cpus));
        tightest = tightest ? std::min(*tightest, n) : n;
      } catch (const std::exception&) {
        // An unreadable quota says nothing about the limit.
      }
    }
    if (dir.empty() || dir == "/") break;
    const auto slash = dir.rfind('/');
    dir = slash == std::string::npos || slash == 0 ? std::string("/") : dir.substr(0, slash);
  }
  return tightest;
}

}  // namespace

std::optional<std::size_t> available_cpus() {
  auto cpus = affinity_cpus();
  const auto quota = quota_cpus();
  if (quota) cpus = cpus ? std::min(*cpus, *quota) : *quota;
  return cpus;
}

}  // namespace tamble
