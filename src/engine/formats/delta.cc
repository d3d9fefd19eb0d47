/*
 * Builds and checks dictionary-compressed files: a magic, the dictionary's digest, then a Brotli
 * or zstd body. Compression runs the encoder first and puts the header in front of its result;
 * checking takes the header apart in the same order before it decodes the body. Both directions
 * get the header layout from the same two functions, so they cannot drift apart.
 */
#include "engine/formats/delta.h"

#include "engine/formats/brotli.h"
#include "engine/formats/zstd.h"

#define ZSTD_STATIC_LINKING_ONLY
#include <zstd.h>
#include <zstd_errors.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <memory>
#include <new>

namespace tamble {
namespace {

constexpr std::array<std::uint8_t, 4> kDcbMagic = {0xFF, 0x44, 0x43, 0x42};
constexpr std::array<std::uint8_t, 8> kDczMagic = {0x5E, 0x2A, 0x4D, 0x18, 0x20, 0x00, 0x00, 0x00};

struct DCtxFree {
  void operator()(ZSTD_DCtx* c) const { ZSTD_freeDCtx(c); }
};

// Decodes the one frame of `frame` against `dictionary` as a browser would:
// a window above the limit is refused before anything is decoded.
StreamCheck zstd_check(std::span<const std::uint8_t> frame, std::span<const std::uint8_t> expected,
                       std::span<const std::uint8_t> dictionary) {
  // A nonzero result covers both an error and a header cut short. The window limit grows with the
  // dictionary: 4 MiB allows 8 MiB, the minimum, and 8 MiB allows 10 MiB.
  ZSTD_frameHeader header;
  if (ZSTD_getFrameHeader(&header, frame.data(), frame.size()) != 0 || header.frameType != ZSTD_frame ||
      header.windowSize > zstd_dictionary_window_limit(dictionary.size())) {
    return StreamCheck::Differs;
  }
  std::unique_ptr<ZSTD_DCtx, DCtxFree> context(ZSTD_createDCtx());
  if (!context) return StreamCheck::OutOfMemory;
  ZSTD_DCtx* dctx = context.get();
  // A fixed ceiling of 2^27 bytes (128 MiB) on top of the limit above, which passes it for very
  // large dictionaries. The encoder's window log stops at 27 too.
  ZSTD_DCtx_setParameter(dctx, ZSTD_d_windowLogMax, 27);
  // The prefix is referenced, not copied, and serves one frame only, so the dictionary's bytes
  // must stay in place until the loop ends.
  if (ZSTD_isError(ZSTD_DCtx_refPrefix_advanced(dctx, dictionary.data(), dictionary.size(), ZSTD_dct_rawContent))) {
    return StreamCheck::OutOfMemory;
  }
  std::array<std::uint8_t, 64 * 1024> chunk;
  ZSTD_inBuffer in{frame.data(), frame.size(), 0};
  std::size_t compared = 0;
  while (true) {
    ZSTD_outBuffer out{chunk.data(), chunk.size(), 0};
    const std::size_t left = ZSTD_decompressStream(dctx, &out, &in);
    if (ZSTD_isError(left)) {
      return ZSTD_getErrorCode(left) == ZSTD_error_memory_allocation ? StreamCheck::OutOfMemory : StreamCheck::Differs;
    }
    // Checking the length first keeps memcmp within the expected bytes.
    if (out.pos > expected.size() - compared || std::memcmp(chunk.data(), expected.data() + compared, out.pos) != 0) {
      return StreamCheck::Differs;
    }
    compared += out.pos;
    // Zero means the frame is decoded and fully flushed. Anything after it, even another valid
    // frame, makes the result Differs.
    if (left == 0)
      return in.pos == in.size && compared == expected.size() ? StreamCheck::Matches : StreamCheck::Differs;
    // Input all taken and nothing more to give: the frame was cut short.
    if (in.pos == in.size && out.pos < out.size) return StreamCheck::Differs;
  }
}

}  // namespace

std::span<const std::uint8_t> delta_magic(DeltaFormat format) {
  if (format == DeltaFormat::Dcb) return kDcbMagic;
  return kDczMagic;
}

// The 32 is the digest's length: 4 + 32 = 36 bytes for dcb, 8 + 32 = 40 for dcz.
std::size_t delta_header_size(DeltaFormat format) { return delta_magic(format).size() + 32; }

std::expected<Bytes, IoError> compress_delta(DeltaFormat format, std::span<const std::uint8_t> input,
                                             std::span<const std::uint8_t> dictionary, const Sha256Digest& digest) {
  // Without this test the zstd path would treat an empty dictionary as none and make an ordinary
  // frame under a header that names a digest.
  if (dictionary.empty()) return std::unexpected(IoError::custom(IoErrorKind::InvalidInput, "empty dictionary"));
  auto stream = format == DeltaFormat::Dcb ? brotli_compress_with_dictionary(input, dictionary)
                                           : zstd_compress_with_dictionary(input, dictionary);
  if (!stream) return stream;
  try {
    const std::span<const std::uint8_t> magic = delta_magic(format);
    Bytes out;
    // Reserving the exact total lets the three inserts run without reallocating.
    out.reserve(magic.size() + digest.size() + stream->size());
    out.insert(out.end(), magic.begin(), magic.end());
    out.insert(out.end(), digest.begin(), digest.end());
    out.insert(out.end(), stream->begin(), stream->end());
    return out;
  } catch (const std::bad_alloc&) {
    return std::unexpected(IoError::from_errno(ENOMEM));
  }
}

StreamCheck check_delta(DeltaFormat format, std::span<const std::uint8_t> stream,
                        std::span<const std::uint8_t> expected, std::span<const std::uint8_t> dictionary,
                        const Sha256Digest& digest) {
  const std::span<const std::uint8_t> magic = delta_magic(format);
  const std::size_t header = delta_header_size(format);
  // The size test guards the reads of magic and digest below.
  if (dictionary.empty() || stream.size() < header || !std::equal(magic.begin(), magic.end(), stream.begin())) {
    return StreamCheck::Differs;
  }
  // The digest is compared as given; the dictionary is not hashed here.
  if (!std::equal(digest.begin(), digest.end(), stream.begin() + magic.size())) return StreamCheck::Differs;
  // The decoders get the body alone: zstd_check would refuse the dcz header, since it is a
  // skippable frame.
  const std::span<const std::uint8_t> body = stream.subspan(header);
  return format == DeltaFormat::Dcb ? brotli_check_stream(body, expected, dictionary)
                                    : zstd_check(body, expected, dictionary);
}

std::size_t delta_state_estimate(DeltaFormat format, std::size_t dictionary_size, std::size_t size) {
  return format == DeltaFormat::Dcb ? brotli_dictionary_state_estimate(dictionary_size, size)
                                    : zstd_dictionary_state_estimate(dictionary_size, size);
}

}  // namespace tamble
