// The zstd encoder: a whole buffer in, one complete frame out.
#pragma once

#include "engine/base/bytes.h"
#include "engine/base/io_error.h"

#include <cstddef>
#include <cstdint>
#include <expected>
#include <span>

namespace tamble {

// The largest window a frame may ask of its decoder: 8 MiB, the limit that
// HTTP clients may enforce for Content-Encoding: zstd (RFC 9659).
inline constexpr int kZstdMaxWindowLog = 23;
inline constexpr int kZstdLevel = 19;

// Encodes `input` as one zstd frame at level 19, its window at most 8 MiB
// whatever the input's size, with the content size and a checksum in the
// frame. Single-threaded, so the same input always gives the same bytes.
// CPU-bound: call it on a compute thread. Reentrant. On failure no partial
// frame is returned; memory exhaustion is an OutOfMemory error.
std::expected<Bytes, IoError> zstd_compress(std::span<const std::uint8_t> input);

// Any thread. The memory of the encoder's context for an input of `size`
// bytes (zstd's own estimate for these parameters).
std::size_t zstd_state_estimate(std::size_t size);

}  // namespace tamble
