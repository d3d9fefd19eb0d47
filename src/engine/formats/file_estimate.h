// What a file's job holds while it is encoded: the estimates a pass admits
// files by (pass/memory_budget.h says how much room there is).
#pragma once

#include "engine/base/format_table.h"

#include <cstdint>

namespace tamble {

// No limit, as a budget; no budget holds it, as an estimate.
inline constexpr std::uint64_t kUnlimited = UINT64_MAX;

// Any thread. What a file of `size` bytes takes while in flight for
// `type`: its content, its stream (up to the format's bound) and the
// encoder's state for that size.
std::uint64_t file_estimate(CompressionType type, std::uint64_t size);
// The same for a file whose Brotli stream is cut into parts, the longest
// of `longest_part` bytes, of which `jobs` are encoded at once: the
// content, the stream, and the states of that many part encoders (or of a
// whole-file encoder, which a stream that fails its check falls back to,
// when that is more).
std::uint64_t split_file_estimate(std::uint64_t size, std::uint64_t longest_part, std::uint64_t jobs);

}  // namespace tamble
