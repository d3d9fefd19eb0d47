// The dictionary-compressed streams: dcb (Brotli) and dcz (zstd), each a
// header naming the dictionary by its SHA-256, then the stream made with
// the dictionary's bytes as a raw prefix.
#pragma once

#include "engine/base/bytes.h"
#include "engine/base/delta_format.h"
#include "engine/base/io_error.h"
#include "engine/base/sha256.h"
#include "engine/formats/brotli_check.h"

#include <cstddef>
#include <cstdint>
#include <expected>
#include <span>

namespace tamble {

// dcb: FF 44 43 42, then the digest. dcz: a zstd skippable frame of 32
// bytes (5E 2A 4D 18 20 00 00 00), then the digest; the whole body is then
// a valid sequence of zstd frames.
std::span<const std::uint8_t> delta_magic(DeltaFormat format);
std::size_t delta_header_size(DeltaFormat format);

// On a compute thread: CPU-bound. Reentrant. The header with `digest`, the
// SHA-256 of `dictionary` (the caller computes it from the very bytes it
// passes), and the stream of
// `input` against it: Brotli quality 11 (brotli.h), or zstd level 19
// (zstd.h), within the windows that browsers accept. Errors as the
// ordinary encoders give them; an empty dictionary is InvalidInput.
std::expected<Bytes, IoError> compress_delta(DeltaFormat format, std::span<const std::uint8_t> input,
                                             std::span<const std::uint8_t> dictionary, const Sha256Digest& digest);

// On a compute thread. Whether `stream` is a complete delta of `format`
// whose header names `digest` (`dictionary`'s) and whose stream, decoded
// against it within the windows browsers accept, gives exactly `expected`.
StreamCheck check_delta(DeltaFormat format, std::span<const std::uint8_t> stream,
                        std::span<const std::uint8_t> expected, std::span<const std::uint8_t> dictionary,
                        const Sha256Digest& digest);

// Any thread. The encoder's memory for a dictionary and an input of these
// sizes (not the buffers themselves).
std::size_t delta_state_estimate(DeltaFormat format, std::size_t dictionary_size, std::size_t size);

}  // namespace tamble
