// How a large file's Brotli stream is cut into parts that several cores
// encode at once (formats/brotli.h joins them into one standard stream).
//
// The cut is a function of the file's size alone, never of the CPUs, the
// memory or the load, so a file gives the same stream on every machine.
#pragma once

#include <cstdint>

namespace tamble {

struct SplitPlan {
  // Files larger than `threshold` are cut into ceil(size / part_size)
  // parts of equal size (within a byte). Chosen from the benchmark's
  // figures: parts of 512 KiB pack the bundles best but cost up to 0.49 %
  // more bytes on real scripts; parts of 1 MiB cost 0.13-0.28 % but are too
  // few to keep every CPU busy to a pass's end. 768 KiB costs 0.16-0.36 %
  // (0.24 % over the bundles), and a 6 MiB script takes a quarter of its
  // single-stream time. A file up to 1 MiB is encoded whole: it takes a
  // core under two seconds, and a pass of many files keeps the cores busy.
  std::uint64_t part_size = 768 * 1024;
  std::uint64_t threshold = 1024 * 1024;
  // How many of the bytes before a part its encoder is given to refer back
  // into: the whole window, less the 16 bytes the format keeps out of it.
  // Each part indexes them again (the extra CPU time of a split file).
  std::uint64_t prefix_cap = (std::uint64_t{1} << 22) - 16;
};

inline constexpr SplitPlan kSplitPlan{};

// Any thread. The number of parts of a file of `size` bytes: 1 for a file
// that is not split.
constexpr std::uint64_t part_count(std::uint64_t size, const SplitPlan& plan) {
  if (size <= plan.threshold || plan.part_size == 0) return 1;
  return size / plan.part_size + (size % plan.part_size != 0 ? 1 : 0);
}

// Any thread. Where part `k` of `parts` of a file of `size` bytes begins
// (part `parts` begins at the end).
constexpr std::uint64_t part_begin(std::uint64_t size, std::uint64_t parts, std::uint64_t k) {
  return static_cast<std::uint64_t>(static_cast<unsigned __int128>(size) * k / parts);
}

}  // namespace tamble
