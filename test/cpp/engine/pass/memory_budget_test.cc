#include "engine/pass/memory_budget.h"

#include <gtest/gtest.h>

namespace tamble {
namespace {

using std::nullopt;
using Reading = std::optional<std::uint64_t>;
constexpr std::uint64_t kMiB = 1024 * 1024;

TEST(MemoryBudget, CgroupRoomIsTheLimitLessTheUseBeyondInactiveCache) {
  struct Case {
    const char* limit;
    const char* usage;
    const char* stat;
    const char* key;
    Reading room;
  };
  const char* v1_stat = "cache 500\nrss 300\ninactive_file 7\ntotal_inactive_file 200\n";
  const char* v2_stat = "anon 300\nfile 500\ninactive_file 200\nactive_file 300\n";
  const Case cases[] = {
      {"1000\n", "600\n", v1_stat, "total_inactive_file", 600},
      {"1000\n", "600\n", v2_stat, "inactive_file", 600},
      // A key is a whole word: "inactive_file" is not read from "total_inactive_file".
      {"1000\n", "600\n", "total_inactive_file 200\n", "inactive_file", 400},
      {"1000\n", "600\n", "", "inactive_file", 400},
      {"1000\n", "1200\n", "", "inactive_file", 0},
      {"1000\n", "100\n", "inactive_file 500\n", "inactive_file", 1000},
      {"max\n", "600\n", v2_stat, "inactive_file", nullopt},
      {"9223372036854771712\n", "600\n", v1_stat, "total_inactive_file", nullopt},
      {"", "600\n", "", "inactive_file", nullopt},
      {"1000\n", "", "", "inactive_file", nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.limit) + "/" + c.usage + "/" + c.key);
    EXPECT_EQ(cgroup_room(c.limit, c.usage, c.stat, c.key), c.room);
  }
}

TEST(MemoryBudget, ProcFields) {
  EXPECT_EQ(meminfo_available("MemTotal:       24680000 kB\nMemFree:  100 kB\nMemAvailable:   2000 kB\n"),
            2000u * 1024);
  EXPECT_EQ(meminfo_available("MemTotal: 100 kB\n"), nullopt);
  EXPECT_EQ(status_vm_size("Name:\tnode\nVmPeak:\t 900 kB\nVmSize:\t  812 kB\nVmRSS:\t 10 kB\n"), 812u * 1024);
  EXPECT_EQ(status_vm_size("Name:\tnode\n"), nullopt);
  // Anonymous memory: a cgroup's (v1 hierarchy totals, v2) and the process's own.
  EXPECT_EQ(cgroup_anonymous("rss 5\nrss_huge 0\ntotal_rss_huge 9\ntotal_rss 700\n", false), 700u);
  EXPECT_EQ(cgroup_anonymous("anon_thp 9\nanon 300\nfile 500\n", true), 300u);
  EXPECT_EQ(cgroup_anonymous("file 500\n", true), nullopt);
  EXPECT_EQ(statm_anonymous("120000 3000 1000 500 0 9000 0\n", 4096), 2000u * 4096);
  EXPECT_EQ(statm_anonymous("", 4096), nullopt);
}

TEST(MemoryBudget, TheLeastReadingLessTheMargin) {
  struct Case {
    MemoryReadings readings;
    std::uint64_t budget;
  };
  const Case cases[] = {
      {{nullopt, nullopt, nullopt}, kUnlimited},
      {{nullopt, nullopt, 8192 * kMiB}, 8192 * kMiB - 64 * kMiB - 1024 * kMiB},
      {{1024 * kMiB, nullopt, 8192 * kMiB}, 1024 * kMiB - 64 * kMiB - 128 * kMiB},
      {{1024 * kMiB, 512 * kMiB, 8192 * kMiB}, 512 * kMiB - 64 * kMiB - 64 * kMiB},
      // Less than the margin leaves nothing.
      {{64 * kMiB, nullopt, nullopt}, 0},
      {{0, nullopt, nullopt}, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(budget_from(c.readings), c.budget);
}

}  // namespace
}  // namespace tamble
