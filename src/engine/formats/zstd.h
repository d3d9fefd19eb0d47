// The zstd encoder: a whole buffer in, one complete frame out.
#pragma once

#include "engine/base/bytes.h"
#include "engine/base/format_table.h"
#include "engine/base/io_error.h"

#include <cstddef>
#include <cstdint>
#include <expected>
#include <span>
#include <string>

namespace tamble {

// The largest window a frame may ask of its decoder: 8 MiB, the limit that
// HTTP clients may enforce for Content-Encoding: zstd (RFC 9659).
inline constexpr int kZstdMaxWindowLog = format_row(CompressionType::Zstd).window_log;
inline constexpr int kZstdLevel = format_row(CompressionType::Zstd).level;

// Encodes `input` as one zstd frame at level 19, its window at most 8 MiB
// whatever the input's size, with the content size and a checksum in the
// frame. Single-threaded, so the same input always gives the same bytes.
// CPU-bound: call it on a compute thread. Reentrant. On failure no partial
// frame is returned; memory exhaustion is an OutOfMemory error.
std::expected<Bytes, IoError> zstd_compress(std::span<const std::uint8_t> input);

// Encodes `input` as zstd_compress does, with `dictionary` (not empty) as
// raw content before it: the frame decodes only with the same bytes given
// as a raw dictionary (or prefix). Its window is at most
// zstd_dictionary_window_limit, what HTTP clients accept for
// Content-Encoding: dcz.
std::expected<Bytes, IoError> zstd_compress_with_dictionary(std::span<const std::uint8_t> input,
                                                            std::span<const std::uint8_t> dictionary);
// Any thread. max(8 MiB, 1.25 x the dictionary's size); the window log the
// encoder is given (the largest power of two within that limit, at most
// 2^27); the encoder's memory.
std::uint64_t zstd_dictionary_window_limit(std::size_t dictionary_size);
int zstd_dictionary_window_log(std::size_t dictionary_size);
std::size_t zstd_dictionary_state_estimate(std::size_t dictionary_size, std::size_t size);

// Any thread. The memory of the encoder's context for an input of `size`
// bytes (zstd's own estimate for these parameters).
std::size_t zstd_state_estimate(std::size_t size);

// Any thread. "zstd-1.5.4": the encoder library and its version.
std::string zstd_version();

}  // namespace tamble
