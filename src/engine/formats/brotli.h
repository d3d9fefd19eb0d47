// The Brotli encoder.
#pragma once

#include "engine/base/bytes.h"
#include "engine/base/io_error.h"

#include <cstddef>
#include <cstdint>
#include <expected>
#include <span>

namespace tamble {

// Encodes `input` as one Brotli stream: quality 11, 22-bit window, generic
// mode. On a compute thread: CPU-bound. Reentrant; the input is only read.
// On failure no partial stream is returned; memory exhaustion is an
// OutOfMemory error, never an exception. The encoder's memory is reserved
// before it starts (EncoderArena): when it cannot be had, or the encoder
// needs more than there is, the file fails with OutOfMemory and the process
// goes on.
std::expected<Bytes, IoError> brotli_compress(std::span<const std::uint8_t> input);

// Any thread. The most memory the encoder takes for an input of `size`
// bytes (its state, not the input or the output), measured: Brotli 1.0.9
// has no estimate of its own.
std::size_t brotli_state_estimate(std::size_t size);

}  // namespace tamble
