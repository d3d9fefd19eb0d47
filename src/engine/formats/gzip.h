// The gzip encoder.
#pragma once

#include "engine/base/bytes.h"
#include "engine/base/io_error.h"

#include <cstdint>
#include <expected>
#include <span>

namespace tamble {

// Encodes `input` as one gzip member: deflate at level 9 and the fixed
// header 1F 8B 08 00 00000000 02 FF (no name, no time, "maximum
// compression", unknown OS), then the CRC-32 and ISIZE trailer. On a
// compute thread: CPU-bound. Reentrant; the input is only read. On failure
// no partial stream is returned; memory exhaustion is an OutOfMemory error,
// never an exception.
std::expected<Bytes, IoError> gzip_compress(std::span<const std::uint8_t> input);

}  // namespace tamble
