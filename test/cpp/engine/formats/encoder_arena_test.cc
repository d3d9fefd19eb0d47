#include "engine/formats/encoder_arena.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <random>
#include <thread>
#include <vector>

namespace tamble {
namespace {

struct Block {
  std::uint8_t* at;
  std::size_t size;
  std::uint8_t mark;
};

bool holds_mark(const Block& block) {
  return std::all_of(block.at, block.at + block.size, [&](std::uint8_t b) { return b == block.mark; });
}

// Random allocations and releases, each block filled with its own mark:
// no block overlaps another, freed space is found again, and blocks past
// the reservation come from the heap.
TEST(EncoderArena, ServesDisjointAlignedBlocksAndReusesFreedSpace) {
  auto arena = EncoderArena::reserve(1 << 20);
  ASSERT_NE(arena, nullptr);
  std::mt19937 rng(7);
  std::vector<Block> live;
  for (int step = 0; step < 5000; ++step) {
    if (live.empty() || rng() % 3 != 0) {
      const std::size_t size = rng() % 8 == 0 ? rng() % 100000 : rng() % 2000;
      auto* at = static_cast<std::uint8_t*>(arena->allocate(size));
      ASSERT_EQ(reinterpret_cast<std::uintptr_t>(at) % 16, 0u);
      const auto mark = static_cast<std::uint8_t>(step);
      std::memset(at, mark, size);
      live.push_back({at, size, mark});
    } else {
      const std::size_t index = rng() % live.size();
      const Block block = live[index];
      ASSERT_TRUE(holds_mark(block)) << "step " << step;
      arena->release(block.at);
      live[index] = live.back();
      live.pop_back();
    }
    if (live.size() > 40) {
      arena->release(live.front().at);
      live.erase(live.begin());
    }
  }
  for (const Block& block : live) {
    ASSERT_TRUE(holds_mark(block));
    arena->release(block.at);
  }
  EXPECT_EQ(arena->fallback_bytes(), 0u);
  // All merged again: the whole reservation is one block.
  void* whole = arena->allocate((1 << 20) - 16);
  EXPECT_EQ(arena->fallback_bytes(), 0u);
  arena->release(whole);
  arena->release(nullptr);
}

TEST(EncoderArena, PastTheReservationFromTheHeapThenOutThroughTheEscape) {
  auto arena = EncoderArena::reserve(64 * 1024);
  ASSERT_NE(arena, nullptr);
  // (The thread's kept region may be larger than asked for.)
  const std::size_t capacity = arena->capacity();
  void* inside = arena->allocate(capacity / 2);
  void* beyond = arena->allocate(capacity);
  EXPECT_EQ(arena->fallback_bytes(), capacity);
  std::memset(beyond, 1, capacity);
  arena->release(beyond);
  EXPECT_EQ(arena->fallback_bytes(), 0u);
  void* left = arena->allocate(capacity + 1);  // freed by the arena, not by us

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
  // Their allocators end the process on such a request instead of failing it.
  GTEST_SKIP() << "the sanitizer's malloc aborts on an impossible size";
#endif
  // No heap has this much: the arena jumps out instead of returning null.
  volatile bool escaped = false;
  if (setjmp(arena->escape()) == 0) {
    arena->allocate(std::size_t{1} << 46);
    ADD_FAILURE() << "allocate returned";
  } else {
    escaped = true;
  }
  EXPECT_TRUE(escaped);
  static_cast<void>(inside);
  static_cast<void>(left);
}

// The thread keeps a small region for its next arena, never a large one.
TEST(EncoderArena, AThreadReusesItsLastSmallRegion) {
  std::thread([] {
    void* first = nullptr;
    {
      auto arena = EncoderArena::reserve(2 << 20);
      ASSERT_NE(arena, nullptr);
      EXPECT_FALSE(arena->recycled());
      first = arena->allocate(100);
      std::memset(first, 0xAB, 100);
    }
    {
      auto arena = EncoderArena::reserve(1 << 20);
      ASSERT_NE(arena, nullptr);
      EXPECT_TRUE(arena->recycled());
      EXPECT_EQ(arena->capacity(), std::size_t{2} << 20);
      // The whole region again, whatever the last encoder left in it.
      EXPECT_EQ(arena->allocate(100), first);
      auto larger = EncoderArena::reserve(4 << 20);  // the kept one is taken
      ASSERT_NE(larger, nullptr);
      EXPECT_FALSE(larger->recycled());
    }
    auto large = EncoderArena::reserve(64 << 20);
    ASSERT_NE(large, nullptr);
    EXPECT_FALSE(large->recycled());
  }).join();
}

TEST(EncoderArena, AReservationTooLargeForTheAddressSpaceIsRefused) {
  EXPECT_EQ(EncoderArena::reserve(std::size_t{1} << 62), nullptr);
}

}  // namespace
}  // namespace tamble
