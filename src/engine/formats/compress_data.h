// The encoders of the passes, one per CompressionType: a table of each
// format's encoding function, library version and state estimate.
#pragma once

#include "engine/base/bytes.h"
#include "engine/base/io_error.h"
#include "engine/base/format_table.h"

#include <cstddef>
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

// Any thread. The memory the encoder of `type` takes for an input of `size`
// bytes: its state, not the input or the output (gzip.h, brotli.h, zstd.h).
std::size_t encoder_state_estimate(CompressionType type, std::size_t size);

}  // namespace tamble
