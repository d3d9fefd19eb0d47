#include "engine/formats/brotli.h"

#include "support/test_support.h"

#include <brotli/encode.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <unordered_map>

namespace tamble {
namespace {

struct Counting {
  std::unordered_map<void*, std::size_t> sizes;
  std::size_t current = 0;
  std::size_t peak = 0;
};

void* counting_alloc(void* opaque, std::size_t size) {
  auto* c = static_cast<Counting*>(opaque);
  void* p = std::malloc(size);
  c->sizes[p] = size;
  c->current += size;
  c->peak = std::max(c->peak, c->current);
  return p;
}

void counting_free(void* opaque, void* p) {
  if (p == nullptr) return;
  auto* c = static_cast<Counting*>(opaque);
  c->current -= c->sizes[p];
  c->sizes.erase(p);
  std::free(p);
}

// The encoder's real peak at the settings in use, by a counting allocator.
std::size_t peak_of(const test::ByteVector& input) {
  Counting counting;
  BrotliEncoderState* s = BrotliEncoderCreateInstance(counting_alloc, counting_free, &counting);
  BrotliEncoderSetParameter(s, BROTLI_PARAM_QUALITY, 11);
  BrotliEncoderSetParameter(s, BROTLI_PARAM_LGWIN, 22);
  std::size_t available_in = input.size();
  const std::uint8_t* next_in = input.data();
  while (!BrotliEncoderIsFinished(s)) {
    std::size_t available_out = 0;
    if (!BrotliEncoderCompressStream(s, BROTLI_OPERATION_FINISH, &available_in, &next_in, &available_out, nullptr,
                                     nullptr)) {
      break;
    }
    std::size_t size = 0;
    BrotliEncoderTakeOutput(s, &size);
  }
  BrotliEncoderDestroyInstance(s);
  return counting.peak;
}

// The reservation is made from this estimate: it must hold the encoder's
// real peak (a short one falls back to the heap, which under a limit may
// fail the file).
TEST(Brotli, TheStateEstimateHoldsTheEncodersPeak) {
  // Small sizes only: quality 11 over megabytes is minutes under valgrind.
  // Larger inputs were measured once (see brotli_state_estimate).
  for (std::size_t size : {std::size_t{0}, std::size_t{1000}, std::size_t{64} << 10, std::size_t{200000}}) {
    for (bool text : {true, false}) {
      const test::ByteVector input = text ? test::text_bytes(size) : test::random_bytes(size);
      const std::size_t peak = peak_of(input);
      EXPECT_GE(brotli_state_estimate(size), peak) << size << (text ? " text" : " random");
      // Not wildly above it either, or files would wait for nothing.
      EXPECT_LE(brotli_state_estimate(size), 2 * peak + (1 << 20)) << size;
    }
  }
}

// An encoder on a thread reuses the region that the one before it left
// dirty: every stream must still be the same bytes as from fresh memory
// (the first encoding of each input) and decode to its input.
TEST(Brotli, RecycledRegionsGiveTheSameStreams) {
  const std::vector<test::ByteVector> inputs = {test::text_bytes(3000), test::random_bytes(200 * 1024),
                                                test::text_bytes(150 * 1024), test::text_bytes(40)};
  std::vector<test::ByteVector> first;
  for (const test::ByteVector& input : inputs) {
    auto stream = brotli_compress(input);
    ASSERT_TRUE(stream.has_value());
    first.emplace_back(stream->begin(), stream->end());
  }
  for (int again = 0; again < 2; ++again) {
    for (std::size_t i = inputs.size(); i-- > 0;) {
      SCOPED_TRACE(i);
      auto stream = brotli_compress(inputs[i]);
      ASSERT_TRUE(stream.has_value());
      const test::ByteVector bytes(stream->begin(), stream->end());
      EXPECT_EQ(bytes, first[i]);
      EXPECT_EQ(test::unbrotli(bytes), inputs[i]);
    }
  }
}

}  // namespace
}  // namespace tamble
