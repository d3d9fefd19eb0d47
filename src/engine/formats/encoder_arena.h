// Memory reserved for one encoder before it starts, served to it through
// its allocator functions.
//
// Brotli's encoder, built as upstream builds it by default
// (BROTLI_ENCODER_EXIT_ON_OOM), calls exit() when an allocation returns
// NULL, even one made through allocator functions of ours. So its memory is reserved up front
// (the file fails before encoding when the reservation cannot be had), and
// allocate() never returns NULL: past the reservation it falls back to
// malloc, and when that fails too it jumps out of the encoder to escape().
// Every byte the encoder holds then lives in the arena, which frees it all
// when it is destroyed; the encoder's state is dropped, never used again.
//
// Each compute thread keeps the region of its last arena, up to 8 MiB, for
// its next encoder: a quality-11 encoder takes the same few large blocks
// for every file, and a small file then finds its pages already there
// instead of paying for fresh ones every time.
#pragma once

#include <csetjmp>
#include <cstddef>
#include <memory>

namespace tamble {

class EncoderArena {
 public:
  // Compute pool thread. `bytes` of address space, the thread's kept region
  // when it is large enough, else newly mapped (only the pages the encoder
  // touches become resident); nullptr when that cannot be had.
  static std::unique_ptr<EncoderArena> reserve(std::size_t bytes);
  EncoderArena(const EncoderArena&) = delete;
  EncoderArena& operator=(const EncoderArena&) = delete;
  // Frees every fallback block; keeps the region for the thread's next
  // arena when it is small enough and the thread keeps none, else unmaps it.
  ~EncoderArena();

  // The encoder's thread. At least `bytes`, 16-byte aligned, never null:
  // when no memory is left it longjmps to escape(), which the caller must
  // have set with setjmp in a frame still live.
  void* allocate(std::size_t bytes);
  // The encoder's thread. Null is ignored.
  void release(void* p);
  std::jmp_buf& escape() { return escape_; }

  // For the C callbacks of an encoder, `opaque` being the arena.
  static void* allocate_for(void* opaque, std::size_t bytes);
  static void release_for(void* opaque, void* p);

  // Bytes handed out beyond the reservation (an estimate that was short).
  std::size_t fallback_bytes() const { return fallback_bytes_; }
  std::size_t capacity() const { return mapped_; }
  // Whether this arena took the region its thread kept.
  bool recycled() const { return recycled_; }

 private:
  struct Fallback;
  EncoderArena(std::byte* base, std::size_t size, bool recycled);

  std::byte* base_;
  std::byte* end_;
  std::size_t mapped_;
  Fallback* fallbacks_ = nullptr;
  std::size_t fallback_bytes_ = 0;
  bool recycled_;
  std::jmp_buf escape_;
};

}  // namespace tamble
