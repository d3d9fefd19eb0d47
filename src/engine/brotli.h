// The Brotli encoder.
#pragma once

#include "engine/bytes.h"
#include "engine/compression_error.h"

#include <cstdint>
#include <expected>
#include <span>

namespace tamble {

// Encodes `input` as one Brotli stream: quality 11, 22-bit window, generic
// mode. On a compute thread: CPU-bound. Reentrant; the input is only read.
// On failure no partial stream is returned; memory exhaustion is an
// OutOfMemory error, never an exception.
std::expected<Bytes, IoError> brotli_compress(std::span<const std::uint8_t> input);

}  // namespace tamble
