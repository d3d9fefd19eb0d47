#include "engine/runtime/available_cpus.h"

#include <gtest/gtest.h>

namespace tamble {
namespace {

using std::nullopt;
using Count = std::optional<std::size_t>;

TEST(AvailableCpus, CpuMaxQuotaRoundsUpToWholeCpus) {
  struct Case {
    const char* text;
    Count cpus;
  };
  const Case cases[] = {
      {"max 100000\n", nullopt}, {"200000 100000\n", 2},    {"150000 100000\n", 2},   {"50000 100000", 1},
      {"1000 100000\n", 1},      {"0 100000\n", 1},         {"100000 0\n", nullopt},  {"", nullopt},
      {"100000\n", nullopt},     {"12x 100000\n", nullopt}, {"-5 100000\n", nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(cpu_max_quota(c.text), c.cpus);
  }
}

TEST(AvailableCpus, CfsQuotaRoundsUpToWholeCpus) {
  struct Case {
    const char* quota;
    const char* period;
    Count cpus;
  };
  const Case cases[] = {
      {"-1\n", "100000\n", nullopt}, {"200000\n", "100000\n", 2}, {"150000\n", "100000\n", 2},
      {"50000", "100000", 1},        {"1000\n", "100000\n", 1},   {"100000\n", "0\n", nullopt},
      {"", "100000\n", nullopt},     {"100000\n", "", nullopt},   {"12x\n", "100000\n", nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.quota);
    EXPECT_EQ(cfs_quota(c.quota, c.period), c.cpus);
  }
}

TEST(AvailableCpus, TheTightestOfAffinityAndEveryQuotaOnThePathWins) {
  struct Case {
    Count affinity;
    std::vector<Count> quotas;  // the process's cgroup first, the root last
    Count cpus;
  };
  const Case cases[] = {
      {8, {}, 8},                  // no cgroup v2
      {8, {nullopt, nullopt}, 8},  // no quota anywhere
      {8, {2, nullopt}, 2},        // a quota tighter than the mask
      {2, {8}, 2},                 // a mask tighter than the quota
      {8, {6, 3, nullopt}, 3},     // a tighter parent wins
      {8, {3, 6}, 3},              // and a tighter child
      {nullopt, {nullopt, 4}, 4},  // the quota alone
      {nullopt, {}, nullopt},      // nothing learnt
  };
  for (const auto& c : cases) {
    EXPECT_EQ(combine_cpus(c.affinity, c.quotas), c.cpus);
  }
}

TEST(AvailableCpus, FilesInFlightAreTwiceTheCpusOrTen) {
  EXPECT_EQ(files_in_flight(1), 2u);
  EXPECT_EQ(files_in_flight(15), 30u);
  EXPECT_EQ(files_in_flight(nullopt), 10u);
}

}  // namespace
}  // namespace tamble
