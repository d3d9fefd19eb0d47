/*
 * Runs compress_data for Gzip and Brotli and decodes the streams again, also pinning framing bytes
 * that a round trip alone would not. One shared set of inputs, from empty to 5 MiB, takes both
 * formats through the same sizes.
 */
#include "engine/formats/compress_data.h"

#include "support/test_support.h"

#include <gtest/gtest.h>
#include <zlib.h>

namespace tamble {
namespace {

using test::ByteVector;

struct Input {
  const char* name;
  ByteVector bytes;
};

std::vector<Input> inputs() {
  return {
      {"empty", {}},
      {"one byte", {0x41}},
      {"small text", test::to_bytes("<!doctype html><title>Hi</title><p>hello, hello, hello</p>\n")},
      {"incompressible 64 KiB", test::random_bytes(64 * 1024)},
      {"text 5 MiB", test::text_bytes(5 * 1024 * 1024)},
  };
}

// Least significant byte first, as in the gzip trailer. The last byte is widened to unsigned
// before its shift, because 0x80 or more shifted by 24 does not fit a signed int. The caller makes
// sure that four bytes exist from at.
std::uint32_t read_le32(const ByteVector& bytes, std::size_t at) {
  return bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 | static_cast<std::uint32_t>(bytes[at + 3]) << 24;
}

TEST(Encoders, GzipRoundTripsWithFixedHeaderAndTrailer) {
  const ByteVector header = {0x1F, 0x8B, 0x08, 0x00, 0x00, 0x00, 0x00, 0x00, 0x02, 0xFF};
  for (const auto& [name, input] : inputs()) {
    SCOPED_TRACE(name);
    auto stream = compress_data(CompressionType::Gzip, input);
    ASSERT_TRUE(stream.has_value());
    // 10 header bytes plus 8 trailer bytes; the fixed offsets below rely on this minimum.
    ASSERT_GE(stream->size(), 18u);
    EXPECT_EQ(ByteVector(stream->begin(), stream->begin() + 10), header);
    const std::uint32_t crc = crc32(0, input.data(), static_cast<uInt>(input.size()));
    EXPECT_EQ(read_le32(*stream, stream->size() - 8), crc);
    EXPECT_EQ(read_le32(*stream, stream->size() - 4), static_cast<std::uint32_t>(input.size()));
    EXPECT_EQ(test::gunzip(*stream), input);
  }
}

TEST(Encoders, GzipOfNothingIsHeaderEmptyFinalBlockAndZeroTrailer) {
  auto stream = compress_data(CompressionType::Gzip, {});
  ASSERT_TRUE(stream.has_value());
  // Header, one empty final block (libdeflate writes an empty stored one), trailer.
  ASSERT_LE(stream->size(), 23u);
  // Byte 10 is the first after the header, and deflate reads bits from the lowest up, so this is
  // the block's final flag.
  EXPECT_EQ((*stream)[10] & 0x01, 0x01) << "BFINAL set";
  EXPECT_TRUE(test::gunzip(*stream).empty());
  // The CRC-32 of no bytes and the length are both zero.
  EXPECT_EQ(ByteVector(stream->end() - 8, stream->end()), ByteVector(8, 0));
}

TEST(Encoders, BrotliRoundTripsAndDeclaresA22BitWindow) {
  for (const auto& [name, input] : inputs()) {
    SCOPED_TRACE(name);
    auto stream = compress_data(CompressionType::Brotli, input);
    ASSERT_TRUE(stream.has_value());
    ASSERT_FALSE(stream->empty());
    // WBITS for a 22-bit window: the 4 bits 1011 at the start of the stream.
    EXPECT_EQ((*stream)[0] & 0x0F, 0x0B);
    EXPECT_EQ(test::unbrotli(*stream), input);
  }
}

TEST(Encoders, OutputIsDeterministic) {
  const ByteVector input = test::text_bytes(300 * 1024);
  for (auto type : {CompressionType::Gzip, CompressionType::Brotli}) {
    EXPECT_EQ(compress_data(type, input), compress_data(type, input)) << debug_text(type);
  }
}

TEST(Encoders, IncompressibleInputStillGivesAStream) {
  const ByteVector input = test::random_bytes(4096, 3);
  for (auto type : {CompressionType::Gzip, CompressionType::Brotli}) {
    auto stream = compress_data(type, input);
    ASSERT_TRUE(stream.has_value());
    // Random bytes leave nothing to save, so the framing makes the stream longer than its input;
    // that still counts as success.
    EXPECT_GT(stream->size(), input.size()) << debug_text(type);
  }
}

}  // namespace
}  // namespace tamble
