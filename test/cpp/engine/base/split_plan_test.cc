#include "engine/base/split_plan.h"

#include "engine/base/brotli_cost.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace tamble {
namespace {

constexpr std::uint64_t kMiB = 1024 * 1024;

std::vector<std::uint64_t> repeated(std::size_t count, std::uint64_t size) { return std::vector(count, size); }

std::vector<std::uint64_t> joined(std::vector<std::uint64_t> a, const std::vector<std::uint64_t>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// 20 bundles of 0.6 to 2.5 MB in steps of 0.1 MB, smallest first.
std::vector<std::uint64_t> bundles() {
  std::vector<std::uint64_t> sizes;
  for (std::uint64_t tenth = 6; tenth <= 25; ++tenth) sizes.push_back(tenth * 100'000);
  return sizes;
}

// Which files a pass cuts, and into how many parts, from its listed sizes
// and CPU count alone (parts of at least 768 KiB, each part's prefix up to
// the window).
TEST(SplitPlan, CutsOnlyTheFilesThatWouldEndThePassLate) {
  struct Case {
    std::string name;
    std::vector<std::uint64_t> sizes;
    std::size_t cpus;
    std::vector<std::uint64_t> parts;
  };
  const std::vector<Case> cases = {
      {"no file", {}, 15, {}},
      // Alone, a large file takes as many parts as make it end soonest: its
      // last part is the longest, a 768 KiB part after a 4 MiB prefix.
      {"6 MiB alone on 15 CPUs", {6 * kMiB}, 15, {8}},
      {"6 MiB alone on 4 CPUs", {6 * kMiB}, 4, {4}},
      {"6 MiB alone on 1 CPU", {6 * kMiB}, 1, {1}},
      {"1 MiB alone: too small for two parts", {kMiB}, 15, {1}},
      {"1.5 MiB alone", {3 * kMiB / 2}, 15, {2}},
      {"6 MiB listed among small files", {100'000, 6 * kMiB, 100'000}, 15, {1, 8, 1}},
      {"many small files", repeated(100, 100'000), 4, repeated(100, 1)},
      // A Vite app: one 2.5 MB vendor chunk among 50 chunks of 20 KB. On 2
      // CPUs two parts bring it under the rest's end; on 4 none can, and 3
      // (its most) end soonest.
      {"vendor chunk on 2 CPUs", joined({2'500'000}, repeated(50, 20'000)), 2, joined({2}, repeated(50, 1))},
      {"vendor chunk on 4 CPUs", joined({2'500'000}, repeated(50, 20'000)), 4, joined({3}, repeated(50, 1))},
      // Two equal files on two CPUs end together: cutting gains nothing.
      {"two 3 MB files on 2 CPUs", repeated(2, 3'000'000), 2, {1, 1}},
      // The third would run alone after the first two: it is cut, and
      // files of equal size are taken in the order listed.
      {"three 3 MB files on 2 CPUs", repeated(3, 3'000'000), 2, {1, 1, 2}},
      // The five largest alone would end after the whole work spread over
      // 15 CPUs (2.07 MB), but cutting all five frees CPUs on which the
      // 1.5 MB file then starts late and ends after 2.5 MB would have:
      // only the largest is cut, and the 2.4 MB file then bounds the pass.
      {"20 bundles on 15 CPUs", bundles(), 15, joined(repeated(19, 1), {2})},
      // The 1.7 MB file ends late only behind the parts of the 4 MB one: it
      // stays whole (cut, its parts would push the 1.5 MB file later still).
      {"one file late behind another's parts", {4'000'000, 1'700'000, 1'500'000}, 2, {2, 1, 1}},
      // Fifteen files take the CPUs; the other five would run after them.
      {"20 equal bundles on 15 CPUs", repeated(20, 3'000'000), 15, joined(repeated(15, 1), repeated(5, 3))},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(plan_parts(c.sizes, c.cpus), c.parts);
  }
}

TEST(SplitPlan, NoMorePartsThanAMinimumPartEach) {
  for (const std::uint64_t size : {std::uint64_t{0}, kMiB, 3 * kMiB / 2 - 1, 3 * kMiB / 2, 100 * kMiB}) {
    SCOPED_TRACE(size);
    EXPECT_LE(plan_parts(std::vector{size}, 64)[0], most_parts(size, kSplitPlan));
  }
  EXPECT_EQ(most_parts(3 * kMiB / 2 - 1, kSplitPlan), 1u);
  EXPECT_EQ(most_parts(3 * kMiB / 2, kSplitPlan), 2u);
  EXPECT_EQ(most_parts(100 * kMiB, kSplitPlan), 133u);
}

// The parts cover the file in order and cost the same (within a byte's
// cost and the grain of the estimate): a later part, with a longer prefix,
// is shorter, until the prefix reaches the window.
TEST(SplitPlan, PartsOfEqualEstimatedCost) {
  struct Case {
    std::uint64_t size;
    std::uint64_t parts;
  };
  for (const Case c : {Case{3 * kMiB, 2}, Case{6 * kMiB, 8}, Case{20 * kMiB, 15}, Case{100'000, 5}, Case{7, 7}}) {
    SCOPED_TRACE(std::to_string(c.size) + " in " + std::to_string(c.parts));
    const std::vector<std::uint64_t> bounds = part_bounds(c.size, c.parts, kSplitPlan);
    ASSERT_EQ(bounds.size(), c.parts + 1);
    EXPECT_EQ(bounds.front(), 0u);
    EXPECT_EQ(bounds.back(), c.size);
    std::vector<std::uint64_t> costs;
    for (std::uint64_t k = 0; k < c.parts; ++k) {
      ASSERT_LT(bounds[k], bounds[k + 1]) << k;
      if (k > 0) {
        EXPECT_LE(bounds[k + 1] - bounds[k], bounds[k] - bounds[k - 1]) << k;
      }
      costs.push_back(brotli_part_cost(bounds[k + 1] - bounds[k], std::min(bounds[k], kSplitPlan.prefix_cap)));
    }
    // The last part takes what is left: no more than the others but a byte.
    const auto [least, most] = std::minmax_element(costs.begin(), costs.end() - 1);
    EXPECT_LE(*most - *least, 2 * kBrotliNanosPerByte);
    EXPECT_LE(costs.back(), *most + kBrotliNanosPerByte);
  }
  EXPECT_EQ(part_bounds(5 * kMiB, 1, kSplitPlan), (std::vector<std::uint64_t>{0, 5 * kMiB}));
}

}  // namespace
}  // namespace tamble
