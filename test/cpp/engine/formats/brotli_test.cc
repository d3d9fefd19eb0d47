#include "engine/formats/brotli.h"

#include "engine/base/split_plan.h"
#include "engine/formats/brotli_check.h"

#include "support/test_support.h"

#include <brotli/encode.h>
#include <continuation_prefix.h>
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

// The same for the encoder of bytes [begin, end) of `input` as a part,
// given the whole window before it.
std::size_t part_peak_of(const test::ByteVector& input, std::size_t begin, std::size_t end) {
  Counting counting;
  BrotliEncoderState* s = BrotliEncoderCreateInstance(counting_alloc, counting_free, &counting);
  BrotliEncoderSetParameter(s, BROTLI_PARAM_QUALITY, 11);
  BrotliEncoderSetParameter(s, BROTLI_PARAM_LGWIN, 22);
  const std::size_t prefix = std::min<std::size_t>(begin, kSplitPlan.prefix_cap);
  if (begin > 0) BrotliEncoderSetContinuationPrefix(s, input.data() + begin - prefix, prefix, begin - prefix);
  const bool last = end == input.size();
  std::size_t available_in = end - begin;
  const std::uint8_t* next_in = input.data() + begin;
  while (true) {
    std::size_t available_out = 0;
    if (!BrotliEncoderCompressStream(s, last ? BROTLI_OPERATION_FINISH : BROTLI_OPERATION_FLUSH, &available_in,
                                     &next_in, &available_out, nullptr, nullptr)) {
      break;
    }
    const bool produced = BrotliEncoderHasMoreOutput(s);
    std::size_t size = 0;
    BrotliEncoderTakeOutput(s, &size);
    if (last ? BrotliEncoderIsFinished(s) : available_in == 0 && !produced) break;
  }
  BrotliEncoderDestroyInstance(s);
  return counting.peak;
}

// The parts of `input` cut into even parts of at most `part_size` bytes,
// each encoded alone, the last first (the order threads may take), joined
// in order.
test::ByteVector split_stream(const test::ByteVector& input, std::size_t part_size, std::size_t prefix_cap) {
  const std::uint64_t parts = std::max<std::uint64_t>(1, (input.size() + part_size - 1) / part_size);
  std::vector<test::ByteVector> streams(parts);
  for (std::uint64_t k = parts; k-- > 0;) {
    auto stream = brotli_compress_part(input, input.size() * k / parts, input.size() * (k + 1) / parts, prefix_cap);
    EXPECT_TRUE(stream.has_value()) << "part " << k;
    if (stream) streams[k] = std::move(*stream);
  }
  test::ByteVector joined;
  for (const auto& stream : streams) joined.insert(joined.end(), stream.begin(), stream.end());
  return joined;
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

// The same for the part encoders, whose match finder always spans the
// whole window: a part after none, after a little, and after much.
TEST(Brotli, ThePartStateEstimateHoldsThePartEncodersPeak) {
  const test::ByteVector text = test::text_bytes(300 * 1024);
  const test::ByteVector random = test::random_bytes(300 * 1024);
  struct Case {
    std::size_t begin, end;
  };
  for (const Case c : {Case{0, 1000}, Case{1000, 3000}, Case{100 * 1024, 300 * 1024}}) {
    for (const test::ByteVector* input : {&text, &random}) {
      const std::size_t peak = part_peak_of(*input, c.begin, c.end);
      EXPECT_GE(brotli_part_state_estimate(c.end - c.begin), peak) << c.begin << ".." << c.end;
      EXPECT_LE(brotli_part_state_estimate(c.end - c.begin), 2 * peak) << c.begin << ".." << c.end;
    }
  }
}

// Every cut of an input into parts, with every prefix cap, joins into one
// stream that an independent decoder (Debian's 1.0.9) reads back exactly and
// that the engine's own check accepts. The cases put part edges next to one
// another (parts of one and two bytes), on odd offsets and one byte either
// side of a round size, the cap at 2 (the literal context alone), on either
// side of the 128 bytes the match finder compares from a position, and at
// the whole window; over text (with static-dictionary words, whose distances
// depend on the stream offset), random bytes and one byte repeated.
TEST(BrotliParts, EveryCutJoinsIntoOneStreamOfItsInput) {
  struct Case {
    const char* name;
    test::ByteVector input;
    std::vector<std::size_t> part_sizes;
  };
  const std::vector<Case> cases = {
      {"five bytes", test::to_bytes("hello"), {1, 2, 4}},
      {"text", test::text_bytes(40 * 1000), {4095, 4097, 7777}},
      {"random", test::random_bytes(24 * 1000), {1000, 12001}},
      {"one byte repeated", test::ByteVector(30 * 1000, 'a'), {3000}},
  };
  const std::size_t caps[] = {2, 127, 128, 129, kSplitPlan.prefix_cap};
  for (const Case& c : cases) {
    for (std::size_t part_size : c.part_sizes) {
      for (std::size_t cap : caps) {
        SCOPED_TRACE(std::string(c.name) + ", parts of " + std::to_string(part_size) + ", cap " + std::to_string(cap));
        const test::ByteVector joined = split_stream(c.input, part_size, cap);
        EXPECT_EQ(test::unbrotli(joined), c.input);
        EXPECT_EQ(brotli_check_stream(joined, c.input), StreamCheck::Matches);
      }
    }
  }
}

// Prefixes of the encoder's 256 KiB input blocks and one byte either side
// (the prefix goes into the ring buffer block by block), and parts longer
// than a block. Random blocks repeated: each part refers far back into its
// prefix, so a misplaced byte there would decode wrong.
TEST(BrotliParts, PrefixesAndPartsAcrossTheEncodersInputBlocks) {
  constexpr std::size_t kBlock = 256 * 1024;
  const test::ByteVector block = test::random_bytes(60 * 1000, 3);
  test::ByteVector input;
  while (input.size() < 2 * kBlock + 20 * 1000) input.insert(input.end(), block.begin(), block.end());
  const test::ByteVector shorter(input.begin(), input.begin() + kBlock + 40 * 1000);
  for (std::size_t cap : {kBlock - 1, kBlock, kBlock + 1}) {
    SCOPED_TRACE(cap);
    EXPECT_EQ(test::unbrotli(split_stream(shorter, 20 * 1000, cap)), shorter);
  }
  EXPECT_EQ(test::unbrotli(split_stream(input, kBlock + 10 * 1000, kSplitPlan.prefix_cap)), input);
}

// Later parts refer back into the bytes before them: a block of random bytes
// repeated compresses split about as well as whole, and without the prefix
// (a cap of 2) not at all. The same cut gives the same bytes every time.
TEST(BrotliParts, LaterPartsReferBackIntoThePrefix) {
  const test::ByteVector block = test::random_bytes(5000);
  test::ByteVector input;
  for (int i = 0; i < 8; ++i) input.insert(input.end(), block.begin(), block.end());
  const auto whole = brotli_compress(input);
  ASSERT_TRUE(whole.has_value());
  const test::ByteVector split = split_stream(input, 5000, kSplitPlan.prefix_cap);
  EXPECT_LE(split.size(), whole->size() + 200);
  EXPECT_GT(split_stream(input, 5000, 2).size(), 4 * whole->size());
  EXPECT_EQ(split_stream(input, 5000, kSplitPlan.prefix_cap), split);
}

// The check accepts exactly the stream of its input: not another input's,
// nor one cut short, damaged, or followed by more bytes.
TEST(BrotliCheck, OnlyTheStreamOfTheInputMatches) {
  const test::ByteVector input = test::text_bytes(20 * 1000);
  const test::ByteVector stream = split_stream(input, 7000, kSplitPlan.prefix_cap);
  test::ByteVector other = input;
  other[12345] ^= 1;
  test::ByteVector damaged = stream;
  damaged[damaged.size() / 2] ^= 0x20;
  test::ByteVector longer = stream;
  longer.push_back(0);
  const test::ByteVector shorter(stream.begin(), stream.end() - 1);
  EXPECT_EQ(brotli_check_stream(stream, input), StreamCheck::Matches);
  EXPECT_EQ(brotli_check_stream(stream, other), StreamCheck::Differs);
  EXPECT_EQ(brotli_check_stream(stream, test::ByteVector(input.begin(), input.end() - 1)), StreamCheck::Differs);
  test::ByteVector input_longer = input;
  input_longer.push_back('x');
  EXPECT_EQ(brotli_check_stream(stream, input_longer), StreamCheck::Differs);
  for (const test::ByteVector& bad : {damaged, longer, shorter}) {
    EXPECT_EQ(brotli_check_stream(bad, input), StreamCheck::Differs);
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
