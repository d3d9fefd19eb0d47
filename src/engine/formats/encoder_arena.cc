#include "engine/formats/encoder_arena.h"

#include <sys/mman.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <utility>

namespace tamble {
namespace {

// Blocks in the reservation carry a boundary tag: their own size (header
// included, a multiple of 16, the low bit set while in use) and the size
// of the block before them (0 for the first), so a freed block merges
// with free neighbours in constant time.
struct Header {
  std::size_t size;
  std::size_t prev_size;
};
static_assert(sizeof(Header) == 16);

constexpr std::size_t kAlign = 16;
constexpr std::size_t kUsed = 1;

std::size_t round_up(std::size_t n) { return (n + kAlign - 1) & ~(kAlign - 1); }

Header* header_of(void* p) { return reinterpret_cast<Header*>(static_cast<std::byte*>(p) - sizeof(Header)); }
std::size_t block_size(const Header* h) { return h->size & ~kUsed; }
bool in_use(const Header* h) { return (h->size & kUsed) != 0; }
Header* next_of(Header* h) { return reinterpret_cast<Header*>(reinterpret_cast<std::byte*>(h) + block_size(h)); }

// The region a thread keeps for its next arena: small ones only, so an
// idle thread holds little.
constexpr std::size_t kLargestKept = 8 * 1024 * 1024;

struct KeptRegion {
  std::byte* base = nullptr;
  std::size_t size = 0;
  ~KeptRegion() {
    if (base != nullptr) ::munmap(base, size);
  }
};

thread_local KeptRegion kept;

}  // namespace

// A block past the reservation, linked so the destructor frees what the
// encoder left.
struct EncoderArena::Fallback {
  Fallback* prev;
  Fallback* next;
  std::size_t size;
  std::size_t padding;  // keeps the block after it 16-byte aligned
};

std::unique_ptr<EncoderArena> EncoderArena::reserve(std::size_t bytes) {
  std::size_t size = round_up(std::max<std::size_t>(bytes, 4096));
  if (size < bytes) return nullptr;
  std::byte* base = nullptr;
  const bool recycled = kept.base != nullptr && kept.size >= size;
  if (recycled) {
    base = std::exchange(kept.base, nullptr);
    size = kept.size;
  } else {
    void* mapped = ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED) return nullptr;
    base = static_cast<std::byte*>(mapped);
  }
  std::unique_ptr<EncoderArena> arena(new (std::nothrow) EncoderArena(base, size, recycled));
  if (!arena) ::munmap(base, size);
  return arena;
}

EncoderArena::EncoderArena(std::byte* base, std::size_t size, bool recycled)
    : base_(base), end_(base + size), mapped_(size), recycled_(recycled) {
  auto* first = reinterpret_cast<Header*>(base_);
  first->size = size;
  first->prev_size = 0;
}

EncoderArena::~EncoderArena() {
  for (Fallback* block = fallbacks_; block != nullptr;) {
    Fallback* next = block->next;
    std::free(block);
    block = next;
  }
  if (mapped_ <= kLargestKept && kept.base == nullptr) {
    kept.base = base_;
    kept.size = mapped_;
  } else {
    ::munmap(base_, mapped_);
  }
}

void* EncoderArena::allocate(std::size_t bytes) {
  const std::size_t need = round_up(bytes) + sizeof(Header);
  if (need > bytes) {
    // First fit: an encoder holds a few dozen blocks at a time.
    for (auto* block = reinterpret_cast<Header*>(base_); reinterpret_cast<std::byte*>(block) < end_;
         block = next_of(block)) {
      if (in_use(block) || block->size < need) continue;
      if (block->size - need >= 2 * sizeof(Header)) {
        auto* rest = reinterpret_cast<Header*>(reinterpret_cast<std::byte*>(block) + need);
        rest->size = block->size - need;
        rest->prev_size = need;
        if (Header* after = next_of(rest); reinterpret_cast<std::byte*>(after) < end_) after->prev_size = rest->size;
        block->size = need;
      }
      block->size |= kUsed;
      return reinterpret_cast<std::byte*>(block) + sizeof(Header);
    }
  }
  // The estimate was short: take it from the heap while the heap has it.
  void* raw = bytes <= SIZE_MAX - sizeof(Fallback) ? std::malloc(sizeof(Fallback) + bytes) : nullptr;
  if (raw == nullptr) std::longjmp(escape_, 1);
  auto* block = static_cast<Fallback*>(raw);
  block->prev = nullptr;
  block->next = fallbacks_;
  block->size = bytes;
  if (fallbacks_ != nullptr) fallbacks_->prev = block;
  fallbacks_ = block;
  fallback_bytes_ += bytes;
  return block + 1;
}

void EncoderArena::release(void* p) {
  if (p == nullptr) return;
  auto* at = static_cast<std::byte*>(p);
  if (at < base_ || at >= end_) {
    auto* block = static_cast<Fallback*>(p) - 1;
    if (block->prev != nullptr)
      block->prev->next = block->next;
    else
      fallbacks_ = block->next;
    if (block->next != nullptr) block->next->prev = block->prev;
    fallback_bytes_ -= block->size;
    std::free(block);
    return;
  }
  Header* block = header_of(p);
  block->size &= ~kUsed;
  if (Header* next = next_of(block); reinterpret_cast<std::byte*>(next) < end_ && !in_use(next)) {
    block->size += next->size;
  }
  if (block->prev_size != 0) {
    auto* prev = reinterpret_cast<Header*>(reinterpret_cast<std::byte*>(block) - block->prev_size);
    if (!in_use(prev)) {
      prev->size += block->size;
      block = prev;
    }
  }
  if (Header* next = next_of(block); reinterpret_cast<std::byte*>(next) < end_) next->prev_size = block->size;
}

void* EncoderArena::allocate_for(void* opaque, std::size_t bytes) {
  return static_cast<EncoderArena*>(opaque)->allocate(bytes);
}

void EncoderArena::release_for(void* opaque, void* p) { static_cast<EncoderArena*>(opaque)->release(p); }

}  // namespace tamble
