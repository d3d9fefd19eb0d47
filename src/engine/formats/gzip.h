// The gzip encoder.
#pragma once

#include "engine/base/bytes.h"
#include "engine/base/io_error.h"

#include <cstddef>
#include <cstdint>
#include <expected>
#include <span>
#include <string>

namespace tamble {

// Encodes `input` as one gzip member: deflate at level 9 and the fixed
// header 1F 8B 08 00 00000000 02 FF (no name, no time, "maximum
// compression", unknown OS), then the CRC-32 and ISIZE trailer. On a
// compute thread: CPU-bound. Reentrant; the input is only read. On failure
// no partial stream is returned; memory exhaustion is an OutOfMemory error,
// never an exception.
std::expected<Bytes, IoError> gzip_compress(std::span<const std::uint8_t> input);

// Any thread. The memory of the encoder's state for an input of `size` bytes.
std::size_t gzip_state_estimate(std::size_t size);

// Any thread. "libdeflate-1.14": the encoder library and its version.
std::string gzip_version();

}  // namespace tamble
