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

// The CPUs take the `parts` parts of a file of `size` bytes, the last first,
// as the pass starts them; returns when the last one ends.
std::uint64_t take_parts(Cpus& cpus, std::uint64_t size, std::uint64_t parts, const SplitPlan& plan) {
  const std::vector<std::uint64_t> bounds = part_bounds(size, parts, plan);
  std::uint64_t end = 0;
  for (std::uint64_t k = parts; k-- > 0;) {
    const std::uint64_t length = bounds[k + 1] - bounds[k];
    end = std::max(end, cpus.take(brotli_part_cost(length, std::min(bounds[k], plan.prefix_cap))));
  }
  return end;
}

// Where `parts` parts that each cost `cost` reach, from the file's start,
// stopping at `size`; the bounds written to `bounds` when given.
std::uint64_t reach(std::uint64_t cost, std::uint64_t size, std::uint64_t parts, const SplitPlan& plan,
                    std::vector<std::uint64_t>* bounds) {
  std::uint64_t begin = 0;
  for (std::uint64_t k = 0; k < parts; ++k) {
    if (bounds) (*bounds)[k] = begin;
    const std::uint64_t prefix = brotli_part_cost(0, std::min(begin, plan.prefix_cap));
    begin += cost > prefix ? (cost - prefix) / kBrotliNanosPerByte : 0;
    begin = std::min(begin, size);
  }
  return begin;
}

}  // namespace

std::vector<std::uint64_t> part_bounds(std::uint64_t size, std::uint64_t parts, const SplitPlan& plan) {
  parts = std::max<std::uint64_t>(parts, 1);
  std::vector<std::uint64_t> bounds(parts + 1, size);
  bounds[0] = 0;
  if (parts == 1) return bounds;
  // The least cost a part that lets the parts reach the end: one part of
  // it all (with the longest prefix) always does.
  std::uint64_t low = 0;
  std::uint64_t high = brotli_part_cost(size, plan.prefix_cap);
  while (low < high) {
    const std::uint64_t middle = low + (high - low) / 2;
    if (reach(middle, size, parts, plan, nullptr) >= size) {
      high = middle;
    } else {
      low = middle + 1;
    }
  }
  reach(high, size, parts, plan, &bounds);
  bounds[parts] = size;
  bool empty = false;
  for (std::uint64_t k = 0; k < parts; ++k) empty = empty || bounds[k + 1] <= bounds[k];
  if (empty && size >= parts) {
    // Too few bytes for the estimate's grain: even parts.
    for (std::uint64_t k = 0; k <= parts; ++k) {
      bounds[k] = static_cast<std::uint64_t>(static_cast<unsigned __int128>(size) * k / parts);
    }
  }
  return bounds;
}

std::uint64_t split_cost(std::uint64_t size, std::uint64_t parts, const SplitPlan& plan) {
  if (parts <= 1) return brotli_cost(size);
  const std::vector<std::uint64_t> bounds = part_bounds(size, parts, plan);
  std::uint64_t cost = 0;
  for (std::uint64_t k = 0; k < parts; ++k) {
    cost += brotli_part_cost(bounds[k + 1] - bounds[k], std::min(bounds[k], plan.prefix_cap));
  }
  return cost;
}

namespace {

// The schedule of the files in `order` on `cpus` CPUs where the files marked
// in `cut` are cut, each into the fewest parts that end by `bound` (or,
// where no count does, the fewest within 2 % of the soonest): their counts
// in `parts`, and when the pass ends.
std::uint64_t schedule(std::span<const std::uint64_t> sizes, std::span<const std::size_t> order, std::size_t cpus,
                       const SplitPlan& plan, std::uint64_t bound, const std::vector<bool>& cut,
                       std::vector<std::uint64_t>& parts) {
  Cpus free(cpus);
  std::uint64_t pass_end = 0;
  for (const std::size_t i : order) {
    const std::uint64_t size = sizes[i];
    parts[i] = 1;
    if (!cut[i]) {
      pass_end = std::max(pass_end, free.take(brotli_cost(size)));
      continue;
    }
    const std::uint64_t most = std::min<std::uint64_t>(cpus, most_parts(size, plan));
    std::vector<std::uint64_t> ends(most + 1);
    for (std::uint64_t k = 1; k <= most; ++k) {
      Cpus trial = free;
      ends[k] = k == 1 ? trial.take(brotli_cost(size)) : take_parts(trial, size, k, plan);
    }
    const std::uint64_t earliest = *std::min_element(ends.begin() + 1, ends.end());
    const std::uint64_t target = std::max(bound, earliest + earliest / 50);
    std::uint64_t chosen = 1;
    while (ends[chosen] > target) ++chosen;
    parts[i] = chosen;
    pass_end = std::max(pass_end, chosen == 1 ? free.take(brotli_cost(size)) : take_parts(free, size, chosen, plan));
  }
  return pass_end;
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
  // ends after that bound, largest first: only these may be cut (cutting
  // any other would cost CPU time for a pass that ends no sooner).
  std::vector<std::size_t> late;
  Cpus whole(cpus);
  for (const std::size_t i : order) {
    const bool ends_late = whole.take(brotli_cost(sizes[i])) > bound;
    if (ends_late && most_parts(sizes[i], plan) > 1 && late.size() < 4 * cpus) late.push_back(i);
  }
  if (late.empty()) return parts;

  // Cutting the largest lets smaller files start on the CPUs its parts free,
  // and one of them may then end after the pass would have: cut the first
  // `count` late files for every count, and keep the fewest that end the
  // pass within 1 % of the soonest (none, where no cut ends it sooner).
  std::vector<bool> cut(sizes.size(), false);
  std::vector<std::uint64_t> trial(sizes.size(), 1);
  std::uint64_t best_end = schedule(sizes, order, cpus, plan, bound, cut, parts);
  std::vector<std::uint64_t> ends{best_end};
  for (const std::size_t i : late) {
    cut[i] = true;
    ends.push_back(schedule(sizes, order, cpus, plan, bound, cut, trial));
    best_end = std::min(best_end, ends.back());
  }
  std::size_t count = 0;
  while (ends[count] > best_end + best_end / 100) ++count;
  std::fill(cut.begin(), cut.end(), false);
  for (std::size_t k = 0; k < count; ++k) cut[late[k]] = true;
  schedule(sizes, order, cpus, plan, bound, cut, parts);
  return parts;
}

}  // namespace tamble
