/*
 * Adds up the memory one file needs while it is encoded, in arithmetic that stops at kUnlimited
 * instead of wrapping, so a huge size cannot pass for a small one.
 */
#include "engine/formats/file_estimate.h"

#include "engine/formats/brotli.h"
#include "engine/formats/compress_data.h"

#include <algorithm>
#include <cstddef>

namespace tamble {
namespace {

// Tests before adding: with b = 1, only a = UINT64_MAX exceeds kUnlimited - b.
std::uint64_t saturating_add(std::uint64_t a, std::uint64_t b) { return a > kUnlimited - b ? kUnlimited : a + b; }

}  // namespace

std::uint64_t file_estimate(CompressionType type, std::uint64_t size) {
  // The read buffer holds one byte more than the size, to see the end.
  const std::uint64_t content = saturating_add(size, 1);
  const std::uint64_t stream = stream_bound(type, size);
  const std::uint64_t state =
      size > SIZE_MAX ? kUnlimited : encoder_state_estimate(type, static_cast<std::size_t>(size));
  return saturating_add(saturating_add(content, stream), state);
}

std::uint64_t split_file_estimate(std::uint64_t size, std::uint64_t longest_part, std::uint64_t jobs) {
  if (size > SIZE_MAX) return kUnlimited;
  const std::uint64_t whole = file_estimate(CompressionType::Brotli, size);
  const std::uint64_t whole_state = brotli_state_estimate(static_cast<std::size_t>(size));
  const std::uint64_t part_state = brotli_part_state_estimate(static_cast<std::size_t>(std::min(longest_part, size)));
  // Dividing first detects an overflow of the product; part_state must not be 0.
  const std::uint64_t states = jobs > kUnlimited / part_state ? kUnlimited : jobs * part_state;
  // Swaps the whole-file state for the parts' states when these are larger: a whole of 100 with
  // state 30, and 4 jobs of 10, gives 70 + 40 = 110.
  return states > whole_state ? saturating_add(whole - whole_state, states) : whole;
}

}  // namespace tamble
