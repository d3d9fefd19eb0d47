#include "engine/brotli.h"

#include "support/test_support.h"

#include <gtest/gtest.h>

namespace tamble {
namespace {

using test::ByteVector;

// An encoder on a thread reuses the blocks that the one before it left
// dirty: every stream must still be the same bytes as from fresh memory
// (the first encoding of each input) and decode to its input.
TEST(BrotliAllocator, RecycledBlocksGiveTheSameStreams) {
  const std::vector<ByteVector> inputs = {test::text_bytes(3000), test::random_bytes(200 * 1024),
                                          test::text_bytes(150 * 1024), test::text_bytes(40)};
  std::vector<ByteVector> first;
  for (const ByteVector& input : inputs) {
    auto stream = brotli_compress(input);
    ASSERT_TRUE(stream.has_value());
    first.emplace_back(stream->begin(), stream->end());
  }
  for (int again = 0; again < 2; ++again) {
    for (std::size_t i = inputs.size(); i-- > 0;) {
      SCOPED_TRACE(i);
      auto stream = brotli_compress(inputs[i]);
      ASSERT_TRUE(stream.has_value());
      const ByteVector bytes(stream->begin(), stream->end());
      EXPECT_EQ(bytes, first[i]);
      EXPECT_EQ(test::unbrotli(bytes), inputs[i]);
    }
  }
}

}  // namespace
}  // namespace tamble
