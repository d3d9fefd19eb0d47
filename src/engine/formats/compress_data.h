// The encoders of the passes, one per CompressionType.
#pragma once

#include "engine/base/bytes.h"
#include "engine/base/io_error.h"
#include "engine/base/compression_type.h"

#include <cstdint>
#include <expected>
#include <span>

namespace tamble {

// Encodes `input` whole as one complete stream of `type` (gzip.h,
// brotli.h, zstd.h). On a compute thread: CPU-bound. Reentrant; the input
// is only read. On failure no partial stream is returned; memory exhaustion
// is an OutOfMemory error, not an exception.
std::expected<Bytes, IoError> compress_data(CompressionType type, std::span<const std::uint8_t> input);

}  // namespace tamble
