// The check of a split Brotli stream before it becomes a sibling.
#pragma once

#include <cstdint>
#include <span>

namespace tamble {

enum class StreamCheck {
  Matches,      // decodes, whole and alone, to exactly `expected`
  Differs,      // does not decode, or to other bytes, or has bytes after its end
  OutOfMemory,  // the decoder could not get its memory: nothing is known
};

// On a compute thread: CPU-bound but fast (hundreds of MB per second).
// Reentrant. Decodes `stream` with Brotli's own decoder, comparing its
// output with `expected` as it goes, in a small buffer; with a
// `dictionary`, attached to the decoder as a raw one.
StreamCheck brotli_check_stream(std::span<const std::uint8_t> stream, std::span<const std::uint8_t> expected,
                                std::span<const std::uint8_t> dictionary = {});

}  // namespace tamble
