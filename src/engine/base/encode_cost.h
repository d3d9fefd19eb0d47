// What one file's pass costs, estimated from its size: one core's
// nanoseconds for its encoder (its row's cost a byte, format_table.h; a
// split Brotli stream's parts with their prefixes, split_plan.h) and for the
// file's own system calls. For the time a pass has left; never measured at
// run time, so that an estimate depends on the sizes alone.
//
// gzip (libdeflate level 9) about 25 ns a byte and zstd (level 19) about
// 250, the CPU time of each pass alone over the benchmark's bundle corpus on
// one core; a file's open, read, write and rename about 30 us.
#pragma once

#include "engine/base/format_table.h"
#include "engine/base/split_plan.h"

#include <cstdint>

namespace tamble {

inline constexpr std::uint64_t kFileNanos = 30'000;

// Any thread. One core's estimated nanoseconds for a file of `size` bytes
// in a pass of `type`, its stream cut into `parts` where the format splits.
inline std::uint64_t encode_cost(CompressionType type, std::uint64_t size, std::uint64_t parts = 1) {
  const FormatRow& row = format_row(type);
  const std::uint64_t encode = row.splits && parts > 1 ? split_cost(size, parts) : size * row.nanos_per_byte;
  return encode + kFileNanos;
}

}  // namespace tamble
