// The byte buffer of one file in flight: its content, then its stream.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace tamble {

// Grows without zero-filling: a buffer is sized first and then filled by a
// read or an encoder, so only the pages that really receive data are
// touched.
template <typename T>
struct UninitialisedAllocator : std::allocator<T> {
  template <typename U>
  struct rebind {
    using other = UninitialisedAllocator<U>;
  };
  using std::allocator<T>::allocator;
  template <typename U>
  void construct(U* at) noexcept {
    ::new (static_cast<void*>(at)) U;
  }
  template <typename U, typename... Args>
  void construct(U* at, Args&&... args) {
    std::construct_at(at, std::forward<Args>(args)...);
  }
};

using Bytes = std::vector<std::uint8_t, UninitialisedAllocator<std::uint8_t>>;

}  // namespace tamble
