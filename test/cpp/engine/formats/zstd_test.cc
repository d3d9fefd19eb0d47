#include "engine/formats/zstd.h"

#include "support/test_support.h"

#define ZSTD_STATIC_LINKING_ONLY  // ZSTD_getFrameHeader, ZSTD_getCParams
#include <gtest/gtest.h>
#include <zstd.h>

namespace tamble {
namespace {

using test::ByteVector;

ZSTD_frameHeader frame_header(const Bytes& frame) {
  ZSTD_frameHeader header{};
  EXPECT_EQ(ZSTD_getFrameHeader(&header, frame.data(), frame.size()), 0u);
  return header;
}

ByteVector decompress(const Bytes& frame, std::size_t size) {
  ByteVector out(size);
  const std::size_t got = ZSTD_decompress(out.data(), out.size(), frame.data(), frame.size());
  EXPECT_FALSE(ZSTD_isError(got)) << ZSTD_getErrorName(got);
  out.resize(ZSTD_isError(got) ? 0 : got);
  return out;
}

TEST(Zstd, OneFrameWithContentSizeChecksumAndAWindowOfAtMost8MiB) {
  const struct {
    const char* name;
    ByteVector bytes;
  } inputs[] = {
      {"empty", {}},
      {"one byte", {0x41}},
      {"incompressible 64 KiB", test::random_bytes(64 * 1024)},
      {"text 200 KiB", test::text_bytes(200 * 1024)},
  };
  // Inputs larger than the window are left to test/formats/zstd.test.js:
  // level 19 over megabytes is too slow under valgrind.
  for (const auto& [name, input] : inputs) {
    SCOPED_TRACE(name);
    auto frame = zstd_compress(input);
    ASSERT_TRUE(frame.has_value());
    EXPECT_EQ(ZSTD_findFrameCompressedSize(frame->data(), frame->size()), frame->size());  // one frame, nothing after
    const ZSTD_frameHeader header = frame_header(*frame);
    EXPECT_EQ(header.frameType, ZSTD_frame);
    EXPECT_EQ(header.frameContentSize, input.size());
    EXPECT_TRUE(header.checksumFlag);
    EXPECT_LE(header.windowSize, 1ull << kZstdMaxWindowLog);
    EXPECT_EQ(decompress(*frame, input.size() + 1), input);
  }
}

TEST(Zstd, SameInputSameBytes) {
  const ByteVector input = test::text_bytes(64 * 1024);
  auto first = zstd_compress(input);
  auto second = zstd_compress(input);
  ASSERT_TRUE(first && second);
  EXPECT_EQ(*first, *second);
}

TEST(Zstd, Level19ByItselfWouldNotExceedTheWindowEither) {
  // The window log is set explicitly; this says the level's own table agrees
  // today, so the explicit limit changes no byte of the output.
  EXPECT_LE(ZSTD_getCParams(kZstdLevel, ZSTD_CONTENTSIZE_UNKNOWN, 0).windowLog,
            static_cast<unsigned>(kZstdMaxWindowLog));
}

}  // namespace
}  // namespace tamble
