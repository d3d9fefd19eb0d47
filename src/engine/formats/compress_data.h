// The encoders of the passes, one per CompressionType.
#pragma once

#include "engine/base/bytes.h"
#include "engine/base/io_error.h"
#include "engine/base/compression_type.h"

#include <cstdint>
#include <expected>
#include <span>
#include <string>

namespace tamble {

// Encodes `input` whole as one complete stream of `type` (gzip.h,
// brotli.h, zstd.h). On a compute thread: CPU-bound. Reentrant; the input
// is only read. On failure no partial stream is returned; memory exhaustion
// is an OutOfMemory error, not an exception.
std::expected<Bytes, IoError> compress_data(CompressionType type, std::span<const std::uint8_t> input);

// "brotli-1.1.0", "libdeflate-1.14", "zstd-1.5.4": the library that encodes
// `type` and its version, as the library itself gives it (a newer release
// may write other bytes for the same settings). Any thread.
std::string encoder_version(CompressionType type);

}  // namespace tamble
