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
  // parts of equal size (within a byte). A part this size takes a core
  // about 1.5 s at quality 11; its cut costs about 0.2 % more bytes.
  std::uint64_t part_size = 1024 * 1024;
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
