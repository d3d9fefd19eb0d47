// What the Brotli encoder (quality 11, window 22) costs, estimated from the
// file's size: the one estimate that plans a pass's cut (split_plan.h) and
// tells how long a pass has left.
//
// Figures of one core of an x64 machine of 2026 with the vendored encoder
// built as shipped, on JavaScript from 64 KiB to 4 MiB: 0.67-1.23 us a byte,
// about 1 us above 1 MiB (the cost a byte grows slowly with the window the
// file fills). A part given a prefix indexes it again before it encodes:
// 0.11-0.17 us for each byte of the prefix. They are estimates, never
// measured at run time, so that the plan depends on the sizes and the CPU
// count alone, and only their ratio matters to the plan.
#pragma once

#include <cstdint>

namespace tamble {

// One core's nanoseconds for one byte encoded, and for one byte of prefix
// indexed by a part's encoder.
inline constexpr std::uint64_t kBrotliNanosPerByte = 1000;
inline constexpr std::uint64_t kBrotliPrefixNanosPerByte = 150;

// Any thread. One core's estimated nanoseconds to encode `size` bytes as one
// stream.
constexpr std::uint64_t brotli_cost(std::uint64_t size) { return size * kBrotliNanosPerByte; }

// Any thread. The same for one part of a split stream: `length` bytes
// encoded after `prefix` bytes indexed.
constexpr std::uint64_t brotli_part_cost(std::uint64_t length, std::uint64_t prefix) {
  return length * kBrotliNanosPerByte + prefix * kBrotliPrefixNanosPerByte;
}

}  // namespace tamble
