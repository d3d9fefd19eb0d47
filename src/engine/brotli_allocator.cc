#include "engine/brotli_allocator.h"

#include <cstdlib>
#include <new>

namespace tamble {
namespace {

// Smaller blocks are malloc's business; larger ones come from few, large
// files and would hold too much memory idle.
constexpr std::size_t kSmallestKept = 64 * 1024;
constexpr std::size_t kLargestKept = 4 * 1024 * 1024;
constexpr std::size_t kKeptPerThread = 6;

// Each block starts with its capacity, aligned as malloc aligns.
constexpr std::size_t kHeader = alignof(std::max_align_t);

struct Cache {
  void* blocks[kKeptPerThread] = {};
  std::size_t count = 0;

  ~Cache() {
    for (std::size_t i = 0; i < count; ++i) std::free(blocks[i]);
  }
};

thread_local Cache cache;

std::size_t capacity_of(void* block) { return *static_cast<std::size_t*>(block); }

}  // namespace

void* brotli_allocate(void*, std::size_t size) {
  if (size >= kSmallestKept && size <= kLargestKept) {
    // The smallest kept block that fits, and not much larger.
    std::size_t best = cache.count;
    for (std::size_t i = 0; i < cache.count; ++i) {
      const std::size_t capacity = capacity_of(cache.blocks[i]);
      if (capacity >= size && capacity <= 2 * size &&
          (best == cache.count || capacity < capacity_of(cache.blocks[best]))) {
        best = i;
      }
    }
    if (best != cache.count) {
      void* block = cache.blocks[best];
      cache.blocks[best] = cache.blocks[--cache.count];
      return static_cast<char*>(block) + kHeader;
    }
  }
  void* block = std::malloc(kHeader + size);
  if (!block) return nullptr;
  *static_cast<std::size_t*>(block) = size;
  return static_cast<char*>(block) + kHeader;
}

void brotli_free(void*, void* address) {
  if (!address) return;
  void* block = static_cast<char*>(address) - kHeader;
  const std::size_t capacity = capacity_of(block);
  if (capacity >= kSmallestKept && capacity <= kLargestKept) {
    if (cache.count < kKeptPerThread) {
      cache.blocks[cache.count++] = block;
      return;
    }
  }
  std::free(block);
}

}  // namespace tamble
