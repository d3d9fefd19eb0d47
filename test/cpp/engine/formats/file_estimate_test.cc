#include "engine/formats/file_estimate.h"

#include "engine/formats/brotli.h"

#include <gtest/gtest.h>

namespace tamble {
namespace {

TEST(FileEstimate, AFileCountsItsContentItsStreamAndItsEncoder) {
  for (CompressionType type : {CompressionType::Gzip, CompressionType::Brotli, CompressionType::Zstd}) {
    std::uint64_t previous = 0;
    for (std::uint64_t size : {0ULL, 1000ULL, 1ULL << 20, 100ULL << 20, 8ULL << 30}) {
      const std::uint64_t estimate = file_estimate(type, size);
      // At least the content and a stream as large; growing with the size.
      EXPECT_GE(estimate, 2 * size) << label(type) << " " << size;
      EXPECT_GT(estimate, previous) << label(type) << " " << size;
      previous = estimate;
    }
    EXPECT_EQ(file_estimate(type, UINT64_MAX), kUnlimited) << label(type);
  }
}

// A split file holds its content and stream once, and an encoder for each
// part running at once; never less than the whole-file encoder that a
// stream failing its check falls back to.
TEST(FileEstimate, ASplitFileCountsThePartEncodersRunningAtOnce) {
  for (std::uint64_t size : {3ULL << 20, 64ULL << 20}) {
    const std::uint64_t parts = size >> 20;
    const std::uint64_t longest = 1 << 20;
    EXPECT_EQ(split_file_estimate(size, longest, 1), file_estimate(CompressionType::Brotli, size)) << size;
    for (std::uint64_t jobs = 2; jobs <= parts; ++jobs) {
      EXPECT_GE(split_file_estimate(size, longest, jobs), 2 * size + jobs * brotli_part_state_estimate(1 << 20));
      EXPECT_GT(split_file_estimate(size, longest, jobs), split_file_estimate(size, longest, jobs - 1));
    }
  }
  EXPECT_EQ(split_file_estimate(UINT64_MAX, 1 << 20, 2), kUnlimited);
}

}  // namespace
}  // namespace tamble
