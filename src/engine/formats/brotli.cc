#include "engine/formats/brotli.h"

#include "engine/base/format_table.h"
#include "engine/formats/encoder_arena.h"

#include <brotli/encode.h>
#include <continuation_prefix.h>

#include <algorithm>
#include <cerrno>
#include <csetjmp>
#include <new>
#include <string>

namespace tamble {
namespace {

// What one encoder encodes: all of `input` as a whole stream, or bytes
// [begin, end) of it as one part of a split stream.
struct EncodeRange {
  std::span<const std::uint8_t> input;
  std::size_t begin = 0;
  std::size_t end = 0;
  bool part = false;
  std::size_t prefix_cap = 0;
  // A whole stream against a raw dictionary: its bytes come as if just
  // before the input, within a window of 2^lgwin bytes.
  std::span<const std::uint8_t> dictionary = {};
  int lgwin = format_row(CompressionType::Brotli).window_log;
};

// Runs on a compute pool thread. The encoder from creation to its last
// output, with every allocation served by `arena`. False when the arena
// ran dry (it jumped back here): the encoder's state is then abandoned, its
// memory freed with the arena. Holds nothing with a destructor between the
// setjmp and the encoder's calls, which the jump would skip.
bool encode_in_arena(EncoderArena& arena, const EncodeRange& range, Bytes& out, bool& encoded) {
  BrotliEncoderState* volatile state = nullptr;
  BrotliEncoderPreparedDictionary* volatile prepared = nullptr;
  if (setjmp(arena.escape()) != 0) return false;
  state = BrotliEncoderCreateInstance(EncoderArena::allocate_for, EncoderArena::release_for, &arena);
  BrotliEncoderSetParameter(state, BROTLI_PARAM_QUALITY, format_row(CompressionType::Brotli).level);
  BrotliEncoderSetParameter(state, BROTLI_PARAM_LGWIN, static_cast<std::uint32_t>(range.lgwin));
  BrotliEncoderSetParameter(state, BROTLI_PARAM_MODE, BROTLI_MODE_GENERIC);
  BrotliEncoderSetParameter(state, BROTLI_PARAM_LGBLOCK, 0);
  BrotliEncoderSetParameter(state, BROTLI_PARAM_LARGE_WINDOW, BROTLI_FALSE);
  const std::size_t size = range.end - range.begin;
  const bool last = range.end == range.input.size();
  encoded = true;
  if (!range.dictionary.empty()) {
    prepared =
        BrotliEncoderPrepareDictionary(BROTLI_SHARED_DICTIONARY_RAW, range.dictionary.size(), range.dictionary.data(),
                                       11, EncoderArena::allocate_for, EncoderArena::release_for, &arena);
    if (prepared == nullptr || !BrotliEncoderAttachPreparedDictionary(state, prepared)) encoded = false;
  }
  if (range.part) {
    // What the encoder would take from the first call, said outright.
    BrotliEncoderSetParameter(state, BROTLI_PARAM_SIZE_HINT,
                              static_cast<std::uint32_t>(std::min<std::size_t>(size, std::size_t{1} << 30)));
    if (range.begin > 0) {
      const std::size_t prefix = std::min(range.begin, range.prefix_cap);
      if (!BrotliEncoderSetContinuationPrefix(state, range.input.data() + range.begin - prefix, prefix,
                                              range.begin - prefix)) {
        encoded = false;
      }
    }
  }

  // The whole input goes in with FINISH, as Node's zlib does it; the
  // encoder sets its size hint from the first call, so feeding the same
  // input in small pieces would change the bytes of the stream (not their
  // meaning). A part that does not end the stream ends with FLUSH instead:
  // byte-aligned, so that the next part's bytes follow it.
  const BrotliEncoderOperation operation = last ? BROTLI_OPERATION_FINISH : BROTLI_OPERATION_FLUSH;
  std::size_t available_in = size;
  const std::uint8_t* next_in = range.input.data() + range.begin;
  while (encoded) {
    std::size_t available_out = 0;
    if (!BrotliEncoderCompressStream(state, operation, &available_in, &next_in, &available_out, nullptr, nullptr)) {
      encoded = false;
      break;
    }
    // Asked before the output is taken: a call that took input may have
    // produced nothing yet, and only a call with neither is the flush's end.
    const bool produced = BrotliEncoderHasMoreOutput(state);
    std::size_t taken = 0;
    const std::uint8_t* chunk = BrotliEncoderTakeOutput(state, &taken);
    // Within the capacity reserved for the bound: never reallocates.
    out.insert(out.end(), chunk, chunk + taken);
    if (last ? BrotliEncoderIsFinished(state) : available_in == 0 && !produced) break;
  }
  BrotliEncoderDestroyInstance(state);
  // After the encoder that refers to it.
  if (prepared != nullptr) BrotliEncoderDestroyPreparedDictionary(prepared);
  return true;
}

std::expected<Bytes, IoError> encode(const EncodeRange& range, std::size_t state_estimate) {
  try {
    const std::unique_ptr<EncoderArena> arena = EncoderArena::reserve(state_estimate);
    if (!arena) return std::unexpected(IoError::from_errno(ENOMEM));
    const std::size_t size = range.end - range.begin;
    Bytes out;
    // The bound, so that output never reallocates (untouched pages stay
    // free).
    out.reserve(std::max<std::size_t>(BrotliEncoderMaxCompressedSize(size), size + 1024));
    bool encoded = false;
    if (!encode_in_arena(*arena, range, out, encoded)) return std::unexpected(IoError::from_errno(ENOMEM));
    if (!encoded) return std::unexpected(IoError::custom(IoErrorKind::UnexpectedEof, "Unexpected EOF"));
    return out;
  } catch (const std::bad_alloc&) {
    return std::unexpected(IoError::from_errno(ENOMEM));
  } catch (const std::length_error&) {
    return std::unexpected(IoError::from_errno(ENOMEM));
  }
}

}  // namespace

std::size_t brotli_state_estimate(std::size_t size) {
  // Measured with a counting allocator for Brotli 1.0.9 at quality 11,
  // window 22, on text and on random bytes (1.1.0 takes as much or less:
  // 61 MB at 1 MiB, 63 MB at 4 MiB, 83 MB at 16 MiB): 0.53 MB for an empty input,
  // 0.75 MB at 1 KB, 1.3 MB at 10 KB,
  // 5.6 MB at 64 KiB, 15.9 MB at 200 KB, 61 MB at 1 MiB, 76 MB at 4 MiB,
  // then 96 MB at most however large (16 to 64 MiB): the Zopfli nodes and
  // commands grow with the metablock, the hashers with the window. About
  // 80 bytes per input byte up to a cap, with room above each point.
  constexpr std::size_t kBase = 1024 * 1024;
  constexpr std::size_t kPerByte = 80;
  constexpr std::size_t kCap = 112 * 1024 * 1024;
  return size >= (kCap - kBase) / kPerByte ? kCap : kBase + size * kPerByte;
}

std::size_t brotli_part_state_estimate(std::size_t part_size) {
  // Measured with a counting allocator at quality 11, window 22, on text
  // and on random bytes: 43 MB for a part of 1 KB, 61 MB from 256 KiB to
  // 1 MiB, 63 MB at 4 MiB, whether the prefix before it is 1 KB or 4 MiB:
  // a part's encoder never runs one-shot, so its match finder always spans
  // the whole window. Room above each point.
  constexpr std::size_t kBase = 58 * 1024 * 1024;
  constexpr std::size_t kPerByte = 2;
  return std::min(kBase + std::min(part_size, std::size_t{1} << 30) * kPerByte, brotli_state_estimate(SIZE_MAX));
}

std::expected<Bytes, IoError> brotli_compress(std::span<const std::uint8_t> input) {
  return encode(EncodeRange{input, 0, input.size()}, brotli_state_estimate(input.size()));
}

std::size_t brotli_dictionary_lgwin(std::size_t dictionary_size, std::size_t size) {
  int lgwin = format_row(CompressionType::Brotli).window_log;
  // The window less its 16 bytes must reach from the input's end back to
  // the dictionary's start.
  while (lgwin < kBrotliDictionaryMaxLgwin && (std::size_t{1} << lgwin) - 16 < dictionary_size + size) ++lgwin;
  return static_cast<std::size_t>(lgwin);
}

std::size_t brotli_dictionary_state_estimate(std::size_t dictionary_size, std::size_t size) {
  // The prepared dictionary: its bytes, a 4-byte item per position and the
  // bucket heads (compound_dictionary.c grows them with it up to 2^22).
  std::size_t buckets = std::size_t{1} << 17;
  while ((buckets << 4) < dictionary_size && buckets < (std::size_t{1} << 22)) buckets <<= 1;
  return brotli_state_estimate(size) + 5 * dictionary_size + 3 * buckets;
}

std::expected<Bytes, IoError> brotli_compress_with_dictionary(std::span<const std::uint8_t> input,
                                                              std::span<const std::uint8_t> dictionary) {
  EncodeRange range{input, 0, input.size()};
  range.dictionary = dictionary;
  range.lgwin = static_cast<int>(brotli_dictionary_lgwin(dictionary.size(), input.size()));
  return encode(range, brotli_dictionary_state_estimate(dictionary.size(), input.size()));
}

std::expected<Bytes, IoError> brotli_compress_part(std::span<const std::uint8_t> input, std::size_t begin,
                                                   std::size_t end, std::size_t prefix_cap) {
  // At least the two bytes of literal context; at most the window.
  const std::size_t cap = std::clamp<std::size_t>(prefix_cap, 2, (std::size_t{1} << 22) - 16);
  const EncodeRange range{input, begin, end, true, cap};
  return encode(range, brotli_part_state_estimate(end - begin));
}

std::string brotli_version() {
  const std::uint32_t v = BrotliEncoderVersion();
  return "brotli-" + std::to_string(v >> 24) + "." + std::to_string((v >> 12) & 0xfff) + "." +
         std::to_string(v & 0xfff);
}

}  // namespace tamble
