// How a pass cuts its large files' Brotli streams into parts that several
// cores encode at once (formats/brotli.h joins them into one standard
// stream).
//
// A file is cut only where its whole stream would end the pass late: the
// plan is made from the pass's listed sizes, its CPU count and the
// encoder's estimated cost (brotli_cost.h), never from the memory, the load
// or a clock, so the same files on the same CPU count give the same bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace tamble {

struct SplitPlan {
  // No part is shorter: every cut costs bytes (a part ends byte-aligned and
  // the next starts a new meta-block with its distance cache reset): 0.16-0.36 %
  // of a file cut into parts of 768 KiB on the benchmark's bundles and this
  // project's large scripts, where parts of 512 KiB reached 0.49 %.
  std::uint64_t min_part_size = 768 * 1024;
  // How many of the bytes before a part its encoder is given to refer back
  // into: the whole window, less the 16 bytes the format keeps out of it.
  // Each part indexes them again (the extra CPU time of a split file).
  std::uint64_t prefix_cap = (std::uint64_t{1} << 22) - 16;
};

inline constexpr SplitPlan kSplitPlan{};

// Any thread. The most parts a file of `size` bytes may be cut into: at
// least min_part_size bytes a part on average; 1 for a file too small to
// cut.
constexpr std::uint64_t most_parts(std::uint64_t size, const SplitPlan& plan) {
  if (plan.min_part_size == 0) return 1;
  const std::uint64_t parts = size / plan.min_part_size;
  return parts < 1 ? 1 : parts;
}

// Any thread. Where the `parts` parts of a file of `size` bytes begin, and
// the file's end: parts + 1 offsets from 0 to `size`. The parts are of
// equal estimated cost (brotli_part_cost), so a later part, which indexes a
// longer prefix first, is shorter, and parts that start together end
// together. Every part holds at least one byte where the file has a byte a
// part.
std::vector<std::uint64_t> part_bounds(std::uint64_t size, std::uint64_t parts, const SplitPlan& plan);

// Any thread. How many parts each file of a pass is cut into (1: encoded
// whole), for the files of `sizes` (as listed; any order) on `cpus` CPUs.
// The files are scheduled largest first, each on the CPU that is free
// first, as the pass admits them. A file is cut only when its whole stream
// would end after the pass could otherwise end (its whole streams' cost
// spread over the CPUs), and then into the fewest parts that end by then,
// its parts taking the CPUs free first; where no count gets there, the
// fewest that end within 2 % of the earliest any count ends. Of those late
// files only as many are cut, largest first, as end the pass soonest (the
// fewest within 1 %; none where no cut ends it sooner): the CPUs a cut
// file's parts free early take smaller files, which may then end later
// than the pass would have. Never more parts than CPUs, nor than
// most_parts.
std::vector<std::uint64_t> plan_parts(std::span<const std::uint64_t> sizes, std::size_t cpus,
                                      const SplitPlan& plan = kSplitPlan);

// Any thread. One core's estimated nanoseconds (brotli_cost.h) for a file of
// `size` bytes cut into `parts` parts, each part's prefix indexed again.
std::uint64_t split_cost(std::uint64_t size, std::uint64_t parts, const SplitPlan& plan = kSplitPlan);

}  // namespace tamble
