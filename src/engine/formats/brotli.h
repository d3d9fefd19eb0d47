// The Brotli encoder.
#pragma once

#include "engine/base/bytes.h"
#include "engine/base/io_error.h"

#include <cstddef>
#include <cstdint>
#include <expected>
#include <span>
#include <string>

namespace tamble {

// Encodes `input` as one Brotli stream: quality 11, 22-bit window, generic
// mode. On a compute thread: CPU-bound. Reentrant; the input is only read.
// On failure no partial stream is returned; memory exhaustion is an
// OutOfMemory error, never an exception. The encoder's memory is reserved
// before it starts (EncoderArena): when it cannot be had, or the encoder
// needs more than there is, the file fails with OutOfMemory and the process
// goes on.
std::expected<Bytes, IoError> brotli_compress(std::span<const std::uint8_t> input);

// Encodes bytes [begin, end) of `input` as one part of a split stream, as
// brotli_compress does a whole one (same settings, failures and memory
// rules). The part that begins at 0 starts the stream; any other is given
// up to `prefix_cap` bytes before it (at least 2, at most the window) to
// refer back into, and writes no header; the part that ends at
// input.size() ends the stream, any other ends byte-aligned. The parts of a
// cut, encoded on any threads in any order and concatenated in order, are
// one standard stream of `input`; the same cut gives the same bytes.
std::expected<Bytes, IoError> brotli_compress_part(std::span<const std::uint8_t> input, std::size_t begin,
                                                   std::size_t end, std::size_t prefix_cap);

// The largest window a dictionary-compressed stream may ask of its
// decoder: 16 MiB, what HTTP clients accept for Content-Encoding: dcb.
inline constexpr int kBrotliDictionaryMaxLgwin = 24;

// Encodes `input` as brotli_compress does, with `dictionary` (not empty)
// as a raw prefix: the stream decodes only with the same dictionary
// attached (BrotliDecoderAttachDictionary, raw). The window is the
// smallest from 22 to 24 bits that spans dictionary and input, so a
// reference reaches as far back as a decoder allows; content beyond 16 MiB
// of them refers to the dictionary's tail only.
std::expected<Bytes, IoError> brotli_compress_with_dictionary(std::span<const std::uint8_t> input,
                                                              std::span<const std::uint8_t> dictionary);
// Any thread. The window bits of that stream, and its encoder's memory.
std::size_t brotli_dictionary_lgwin(std::size_t dictionary_size, std::size_t size);
std::size_t brotli_dictionary_state_estimate(std::size_t dictionary_size, std::size_t size);

// Any thread. The most memory the encoder takes for an input of `size`
// bytes (its state, not the input or the output), measured: Brotli has no
// estimate of its own for the settings here.
std::size_t brotli_state_estimate(std::size_t size);
// The same for the encoder of one part of `part_size` bytes.
std::size_t brotli_part_state_estimate(std::size_t part_size);

// Any thread. "brotli-1.1.0": the encoder library and its version.
std::string brotli_version();

}  // namespace tamble
