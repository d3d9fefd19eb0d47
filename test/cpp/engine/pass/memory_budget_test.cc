#include "engine/pass/memory_budget.h"

#include "support/test_support.h"

#include <gtest/gtest.h>

#include <string>

namespace tamble {
namespace {

using std::nullopt;
using Reading = std::optional<std::uint64_t>;
constexpr std::uint64_t kMiB = 1024 * 1024;

TEST(MemoryBudget, CgroupRoomIsTheLimitLessTheUseBeyondInactiveCache) {
  // The room is limit - (usage - inactive cache), in the first case 1000 - (600 - 200) = 600. Both
  // subtractions stop at zero: a usage of 1200 under a limit of 1000 leaves 0, and 500 of inactive
  // cache against a usage of 100 leaves the full 1000.
  struct Case {
    const char* limit;
    const char* usage;
    const char* stat;
    const char* key;
    Reading room;
  };
  // The plain inactive_file is a decoy here: taking its 7 instead of 200 would give 407.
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
  // anon_thp stands first, so a match by prefix would give 9.
  EXPECT_EQ(cgroup_anonymous("anon_thp 9\nanon 300\nfile 500\n", true), 300u);
  EXPECT_EQ(cgroup_anonymous("file 500\n", true), nullopt);
  // Resident less shared pages, 3000 - 1000, times the page size.
  EXPECT_EQ(statm_anonymous("120000 3000 1000 500 0 9000 0\n", 4096), 2000u * 4096);
  EXPECT_EQ(statm_anonymous("", 4096), nullopt);
}

TEST(MemoryBudget, TheLeastReadingLessTheMargin) {
  struct Case {
    MemoryReadings readings;
    std::uint64_t budget;
  };
  // The margin is 64 MiB and an eighth of the least reading, so 512 MiB leaves 512 - 64 - 64 =
  // 384. A reading of 0 is still a reading: it gives 0, not kUnlimited.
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

// Cgroups whose files the test writes: a v1 memory cgroup of 1000 MiB with
// a v2 parent of 2000 MiB. The room each leaves shrinks as the others'
// anonymous memory there grows beyond the baseline of the start, not as the
// process's own grows or as page cache comes and goes; the tighter one wins.
TEST(CgroupNeighbours, TheRoomLessWhatOthersTookSinceTheStart) {
  test::TempDir v1;
  test::TempDir v2;
  std::uint64_t own = 100 * kMiB;
  const auto cgroup = [&](std::uint64_t v1_others, std::uint64_t v1_cache, std::uint64_t v2_others) {
    const std::uint64_t v1_anon = own + v1_others;
    test::write_file(v1 / "memory.limit_in_bytes", std::to_string(1000 * kMiB) + "\n");
    test::write_file(v1 / "memory.usage_in_bytes", std::to_string(v1_anon + v1_cache) + "\n");
    test::write_file(v1 / "memory.stat", "total_inactive_file " + std::to_string(v1_cache) + "\ntotal_rss " +
                                             std::to_string(v1_anon) + "\n");
    const std::uint64_t v2_anon = own + v2_others;
    test::write_file(v2 / "memory.max", std::to_string(2000 * kMiB) + "\n");
    test::write_file(v2 / "memory.current", std::to_string(v2_anon) + "\n");
    test::write_file(v2 / "memory.stat", "anon " + std::to_string(v2_anon) + "\ninactive_file 0\n");
  };
  cgroup(200 * kMiB, 50 * kMiB, 1500 * kMiB);
  auto neighbours = CgroupNeighbours::start({{v2.path().string()}, {v1.path().string()}, [&own] { return own; }});
  ASSERT_TRUE(neighbours.has_value());
  // 1000 - 300 in v1, 2000 - 1600 in v2.
  EXPECT_EQ(neighbours->room(), 400 * kMiB);
  cgroup(200 * kMiB, 0, 1700 * kMiB);
  EXPECT_EQ(neighbours->room(), 200 * kMiB) << "v2's others took 200 MiB";
  own += 150 * kMiB;
  cgroup(200 * kMiB, 300 * kMiB, 1700 * kMiB);
  EXPECT_EQ(neighbours->room(), 200 * kMiB) << "the process's own growth and page cache are not counted";
  cgroup(800 * kMiB, 0, 1700 * kMiB);
  EXPECT_EQ(neighbours->room(), 100 * kMiB) << "v1's others took 600 MiB: v1 leaves less";
  cgroup(1200 * kMiB, 0, 1700 * kMiB);
  EXPECT_EQ(neighbours->room(), 0u);

  // No limit in either: no neighbours to watch.
  test::write_file(v1 / "memory.limit_in_bytes", "9223372036854771712\n");
  test::write_file(v2 / "memory.max", "max\n");
  EXPECT_FALSE(CgroupNeighbours::start({{v2.path().string()}, {v1.path().string()}, [&own] { return own; }}));
}

}  // namespace
}  // namespace tamble
