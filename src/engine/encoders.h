// The two encoders: whole buffers in, one complete stream out.
#pragma once

#include "engine/compression_error.h"
#include "engine/compression_type.h"

#include <cstdint>
#include <expected>
#include <span>
#include <vector>

namespace tamble {

using Bytes = std::vector<std::uint8_t>;

// Encodes `input` as one gzip member (deflate level 9, the fixed header
// 1F 8B 08 00 00000000 02 FF, CRC-32 and ISIZE trailer) or as one Brotli
// stream (quality 11, 22-bit window, generic mode). CPU-bound: call it on a
// compute thread. Reentrant; the input is only read. On failure no partial
// stream is returned. Memory exhaustion is an OutOfMemory error, not an
// exception.
std::expected<Bytes, IoError> compress_data(CompressionType type, std::span<const std::uint8_t> input);

}  // namespace tamble
