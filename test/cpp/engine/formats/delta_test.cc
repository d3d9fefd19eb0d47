/*
 * Compresses an edited text against its old version as the dictionary, in both delta formats, and
 * judges each stream twice: by decoding it and by check_delta. A stream is a header, made of the
 * format's magic and then the dictionary's SHA-256 digest, followed by the compressed body. The
 * refusal test varies one ingredient at a time (content, dictionary, digest, stream bytes) from a
 * set that matches. The window test checks the size arithmetic, then reads the window back out of
 * a real zstd frame.
 */
#include "engine/formats/delta.h"

#include "engine/formats/brotli.h"
#include "engine/formats/zstd.h"
#include "support/test_support.h"

#define ZSTD_STATIC_LINKING_ONLY  // ZSTD_getFrameHeader
#include <brotli/decode.h>
#include <gtest/gtest.h>
#include <zstd.h>

#include <algorithm>

namespace tamble {
namespace {

using test::ByteVector;

// The new version of `old`: one line changed in the middle.
ByteVector edited(ByteVector old) {
  const char change[] = "/* one line changed */";
  // Overwrites in place, without the terminating NUL, so the length stays the same; `old` needs at
  // least 22 bytes from its midpoint on.
  std::copy(change, change + sizeof change - 1, old.begin() + static_cast<std::ptrdiff_t>(old.size() / 2));
  return old;
}

// Decoded with the libraries' own calls, not check_delta's.
ByteVector decode(DeltaFormat format, const Bytes& stream, const ByteVector& dictionary, std::size_t size) {
  // The spare byte lets a stream that decodes to one byte too many show up as a longer result
  // instead of being cut to the expected size.
  ByteVector out(size + 1);
  const std::uint8_t* body = stream.data() + delta_header_size(format);
  const std::size_t body_size = stream.size() - delta_header_size(format);
  if (format == DeltaFormat::Dcb) {
    BrotliDecoderState* state = BrotliDecoderCreateInstance(nullptr, nullptr, nullptr);
    EXPECT_TRUE(
        BrotliDecoderAttachDictionary(state, BROTLI_SHARED_DICTIONARY_RAW, dictionary.size(), dictionary.data()));
    std::size_t in = body_size, available = out.size();
    const std::uint8_t* next_in = body;
    std::uint8_t* next_out = out.data();
    EXPECT_EQ(BrotliDecoderDecompressStream(state, &in, &next_in, &available, &next_out, nullptr),
              BROTLI_DECODER_RESULT_SUCCESS);
    BrotliDecoderDestroyInstance(state);
    // `available` has counted down to the unused space, so this keeps just the bytes written.
    out.resize(out.size() - available);
  } else {
    ZSTD_DCtx* dctx = ZSTD_createDCtx();
    const std::size_t got =
        ZSTD_decompress_usingDict(dctx, out.data(), out.size(), stream.data(), stream.size(), dictionary.data(),
                                  dictionary.size());  // the skippable header frame included
    EXPECT_FALSE(ZSTD_isError(got)) << ZSTD_getErrorName(got);
    // An error code is a huge size_t, which must not reach resize.
    out.resize(ZSTD_isError(got) ? 0 : got);
    ZSTD_freeDCtx(dctx);
  }
  return out;
}

TEST(Delta, HeaderNamesTheDictionaryAndTheStreamDecodesAgainstItSmallerThanAlone) {
  const ByteVector old = test::text_bytes(200 * 1024);
  const ByteVector now = edited(old);
  const Sha256Digest digest = sha256(old);
  for (DeltaFormat format : {DeltaFormat::Dcb, DeltaFormat::Dcz}) {
    SCOPED_TRACE(std::string(extension(format)));
    auto stream = compress_delta(format, now, old, digest);
    ASSERT_TRUE(stream.has_value());
    const auto magic = delta_magic(format);
    ASSERT_TRUE(std::equal(magic.begin(), magic.end(), stream->begin()));
    EXPECT_TRUE(std::equal(digest.begin(), digest.end(), stream->begin() + static_cast<std::ptrdiff_t>(magic.size())));
    EXPECT_EQ(decode(format, *stream, old, now.size()), now);
    EXPECT_EQ(check_delta(format, *stream, now, old, digest), StreamCheck::Matches);
    // A few hundred bytes at most, where the stream alone is kilobytes.
    EXPECT_LT(stream->size(), 400u);
    // The same content without a dictionary: a 390-byte delta passes only if this is over 3900
    // bytes.
    const auto alone = format == DeltaFormat::Dcb ? brotli_compress(now) : zstd_compress(now);
    EXPECT_LT(stream->size() * 10, alone->size());
  }
}

TEST(Delta, TheCheckRefusesAnyOtherDictionaryContentOrDamage) {
  const ByteVector old = test::text_bytes(20 * 1024);
  const ByteVector now = edited(old);
  ByteVector other = old;
  other[100] ^= 1;
  const Sha256Digest digest = sha256(old);
  for (DeltaFormat format : {DeltaFormat::Dcb, DeltaFormat::Dcz}) {
    SCOPED_TRACE(std::string(extension(format)));
    const Bytes stream = *compress_delta(format, now, old, digest);
    EXPECT_EQ(check_delta(format, stream, now, old, digest), StreamCheck::Matches);
    EXPECT_EQ(check_delta(format, stream, old, old, digest), StreamCheck::Differs);
    // Other bytes under the same name, and a header naming other bytes.
    EXPECT_EQ(check_delta(format, stream, now, other, digest), StreamCheck::Differs);
    EXPECT_EQ(check_delta(format, stream, now, other, sha256(other)), StreamCheck::Differs);
    Bytes damaged = stream;
    // Half the size plus 20 is at least 40 in any stream of 40 bytes or more, so the flipped bit
    // lies past a header of up to 40 bytes, in the body.
    damaged[damaged.size() / 2 + 20] ^= 0x10;
    EXPECT_EQ(check_delta(format, damaged, now, old, digest), StreamCheck::Differs);
    const Bytes cut(stream.begin(), stream.end() - 1);
    EXPECT_EQ(check_delta(format, cut, now, old, digest), StreamCheck::Differs);
    // An empty dictionary yields no stream, even with its correct digest.
    EXPECT_FALSE(compress_delta(format, now, {}, sha256({})).has_value());
  }
}

TEST(Delta, WindowsStayWithinWhatBrowsersAccept) {
  // Brotli: from 22 bits up to 24 (16 MiB) as dictionary and content need.
  EXPECT_EQ(brotli_dictionary_lgwin(1000, 1000), 22u);
  // 3 + 2 MiB exceeds the 4 MiB of 22 bits and fits the 8 MiB of 23.
  EXPECT_EQ(brotli_dictionary_lgwin(3 << 20, 2 << 20), 23u);
  EXPECT_EQ(brotli_dictionary_lgwin(10 << 20, 6 << 20), 24u);
  EXPECT_EQ(brotli_dictionary_lgwin(100 << 20, 100 << 20), 24u);
  // zstd: max(8 MiB, 1.25 x the dictionary), as a power of two below it.
  EXPECT_EQ(zstd_dictionary_window_limit(1000), 8u << 20);
  EXPECT_EQ(zstd_dictionary_window_limit(16u << 20), 20u << 20);
  EXPECT_EQ(zstd_dictionary_window_log(1000), 23);
  // 1.25 x 13 MiB is 16.25 MiB, just over 2^24; 12 MiB gives 15 MiB, which rounds down to 2^23.
  EXPECT_EQ(zstd_dictionary_window_log(13u << 20), 24);
  EXPECT_EQ(zstd_dictionary_window_log(12u << 20), 23);
  // 1.25 GiB alone would allow 30, so a separate ceiling of 27 applies here.
  EXPECT_EQ(zstd_dictionary_window_log(1u << 30), 27);

  // A frame past the window asks no more than the limit.
  const ByteVector old = test::random_bytes(1 << 20, 3);
  // Content of 9 MiB exceeds the 8 MiB limit that a 1 MiB dictionary gives, so a window as large
  // as the content would fail below.
  const ByteVector now = test::random_bytes(9 << 20, 4);
  const Bytes stream = *compress_delta(DeltaFormat::Dcz, now, old, sha256(old));
  ZSTD_frameHeader header{};
  // Skips the delta header, itself a skippable frame, which would otherwise be the one described.
  // A result of 0 means the frame header was read whole.
  const std::size_t at = delta_header_size(DeltaFormat::Dcz);
  ASSERT_EQ(ZSTD_getFrameHeader(&header, stream.data() + at, stream.size() - at), 0u);
  EXPECT_EQ(header.windowSize, 8u << 20);
}

}  // namespace
}  // namespace tamble
