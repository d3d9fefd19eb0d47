#include "engine/base/split_plan.h"

#include "engine/base/brotli_cost.h"

#include <algorithm>
#include <functional>
#include <numeric>

namespace tamble {
namespace {

// When each CPU is next free, in one core's estimated nanoseconds: a heap
// whose front is the earliest.
class Cpus {
 public:
  explicit Cpus(std::size_t count) : free_at_(count, 0) {}

  std::uint64_t earliest() const { return free_at_.front(); }

  // The earliest free CPU takes a job of `cost`; returns when it ends.
  std::uint64_t take(std::uint64_t cost) {
    std::pop_heap(free_at_.begin(), free_at_.end(), std::greater<>());
    free_at_.back() += cost;
    const std::uint64_t end = free_at_.back();
    std::push_heap(free_at_.begin(), free_at_.end(), std::greater<>());
    return end;
  }

 private:
  std::vector<std::uint64_t> free_at_;
};

// The CPUs take the `parts` parts of a file of `size` bytes, the last (the
// longest prefix) first, as the pass starts them; returns when the last
// one ends.
std::uint64_t take_parts(Cpus& cpus, std::uint64_t size, std::uint64_t parts, const SplitPlan& plan) {
  std::uint64_t end = 0;
  for (std::uint64_t k = parts; k-- > 0;) {
    const std::uint64_t begin = part_begin(size, parts, k);
    const std::uint64_t length = part_begin(size, parts, k + 1) - begin;
    end = std::max(end, cpus.take(brotli_part_cost(length, std::min(begin, plan.prefix_cap))));
  }
  return end;
}

}  // namespace

std::vector<std::uint64_t> plan_parts(std::span<const std::uint64_t> sizes, std::size_t cpus, const SplitPlan& plan) {
  std::vector<std::uint64_t> parts(sizes.size(), 1);
  if (cpus <= 1) return parts;
  std::vector<std::size_t> order(sizes.size());
  std::iota(order.begin(), order.end(), std::size_t{0});
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return sizes[a] > sizes[b]; });
  unsigned __int128 total = 0;
  for (const std::uint64_t size : sizes) total += brotli_cost(size);
  // Where the pass could end: its whole streams spread evenly.
  const auto bound = static_cast<std::uint64_t>((total + cpus - 1) / cpus);

  // The files whose whole stream, scheduled with every other one whole,
  // ends after that bound. Only these are cut: cutting any other would
  // cost CPU time for a pass that ends no sooner.
  std::vector<bool> late(sizes.size(), false);
  Cpus whole(cpus);
  for (const std::size_t i : order) late[i] = whole.take(brotli_cost(sizes[i])) > bound;

  Cpus cut(cpus);
  for (const std::size_t i : order) {
    const std::uint64_t size = sizes[i];
    const std::uint64_t most = std::min<std::uint64_t>(cpus, most_parts(size, plan));
    if (!late[i] || most == 1) {
      cut.take(brotli_cost(size));
      continue;
    }
    std::vector<std::uint64_t> ends(most + 1);
    for (std::uint64_t k = 1; k <= most; ++k) {
      Cpus trial = cut;
      ends[k] = k == 1 ? trial.take(brotli_cost(size)) : take_parts(trial, size, k, plan);
    }
    const std::uint64_t earliest = *std::min_element(ends.begin() + 1, ends.end());
    const std::uint64_t target = std::max(bound, earliest + earliest / 50);
    std::uint64_t chosen = 1;
    while (ends[chosen] > target) ++chosen;
    parts[i] = chosen;
    if (chosen == 1) {
      cut.take(brotli_cost(size));
    } else {
      take_parts(cut, size, chosen, plan);
    }
  }
  return parts;
}

}  // namespace tamble
