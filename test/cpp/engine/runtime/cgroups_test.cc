#include "engine/runtime/cgroups.h"

#include <gtest/gtest.h>

namespace tamble {
namespace {

using Dirs = std::vector<std::string>;

// A hybrid host (v1 controllers and a v2 hierarchy), as on this kind of
// machine, and a container that sees its own cgroup as the mount's root.
constexpr std::string_view kHybridMounts =
    "32 23 0:29 / /sys/fs/cgroup rw,relatime - tmpfs tmpfs rw,mode=755\n"
    "33 32 0:30 / /sys/fs/cgroup/cpu,cpuacct rw,relatime shared:9 - cgroup cgroup rw,cpu,cpuacct\n"
    "36 32 0:33 / /sys/fs/cgroup/memory rw,relatime - cgroup cgroup rw,memory\n"
    "41 32 0:38 / /sys/fs/cgroup/systemd rw,relatime - cgroup cgroup rw,xattr,name=systemd\n"
    "42 32 0:39 / /sys/fs/cgroup/unified\\040v2 rw,relatime - cgroup2 cgroup2 rw\n";
constexpr std::string_view kHybridCgroup = "9:name=systemd:/\n4:memory:/jobs/a7\n1:cpu,cpuacct:/\n0::/user.slice/u\n";

TEST(Cgroups, DirectoriesOfTheProcessUpToTheRoot) {
  struct Case {
    std::string_view cgroup;
    std::string_view mounts;
    std::string_view controller;
    Dirs expected;
  };
  const Case cases[] = {
      {kHybridCgroup,
       kHybridMounts,
       "memory",
       {"/sys/fs/cgroup/memory/jobs/a7", "/sys/fs/cgroup/memory/jobs", "/sys/fs/cgroup/memory"}},
      {kHybridCgroup, kHybridMounts, "cpu", {"/sys/fs/cgroup/cpu,cpuacct"}},
      {kHybridCgroup,
       kHybridMounts,
       "",
       {"/sys/fs/cgroup/unified v2/user.slice/u", "/sys/fs/cgroup/unified v2/user.slice", "/sys/fs/cgroup/unified v2"}},
      // "cpu" is not "cpuset", nor a part of "name=systemd".
      {kHybridCgroup, kHybridMounts, "pids", {}},
      {"0::/\n", "30 1 0:26 / /sys/fs/cgroup rw - cgroup2 cgroup2 rw\n", "", {"/sys/fs/cgroup"}},
      // The mount's root is the process's own cgroup (a container).
      {"4:memory:/docker/c1\n",
       "36 32 0:33 /docker/c1 /sys/fs/cgroup/memory ro - cgroup cgroup rw,memory\n",
       "memory",
       {"/sys/fs/cgroup/memory"}},
      {"4:memory:/docker/c1/x\n",
       "36 32 0:33 /docker/c1 /sys/fs/cgroup/memory ro - cgroup cgroup rw,memory\n",
       "memory",
       {"/sys/fs/cgroup/memory/x", "/sys/fs/cgroup/memory"}},
      // A path outside the mount's root: only the mount point is seen.
      {"4:memory:/other\n",
       "36 32 0:33 /docker/c1 /sys/fs/cgroup/memory ro - cgroup cgroup rw,memory\n",
       "memory",
       {"/sys/fs/cgroup/memory"}},
      {"4:memory:/docker/c10\n",
       "36 32 0:33 /docker/c1 /sys/fs/cgroup/memory ro - cgroup cgroup rw,memory\n",
       "memory",
       {"/sys/fs/cgroup/memory"}},
      // Not mounted, or not in it.
      {kHybridCgroup, "", "memory", {}},
      {"", kHybridMounts, "memory", {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(cgroup_directories(c.cgroup, c.mounts, c.controller), c.expected) << c.cgroup << " / " << c.controller;
  }
}

}  // namespace
}  // namespace tamble
