/*
 * Checks the bytes in one forward pass without decoding them: the lead byte fixes the sequence
 * length and the bounds of the second byte.
 */
#include "common/utf8.h"

#include <cstddef>

namespace tamble {

bool is_valid_utf8(std::string_view bytes) {
  auto data = reinterpret_cast<const unsigned char*>(bytes.data());
  std::size_t i = 0;
  const std::size_t n = bytes.size();
  while (i < n) {
    const unsigned char c = data[i];
    std::size_t len;
    unsigned char lo = 0x80, hi = 0xBF;
    if (c < 0x80) {
      ++i;
      continue;
    }
    if (c >= 0xC2 && c <= 0xDF)
      len = 2;
    else if (c >= 0xE0 && c <= 0xEF) {
      len = 3;
      if (c == 0xE0) lo = 0xA0;
      // ED A0 80 would be the surrogate U+D800; with hi at 0x9F its second byte, 0xA0, is refused.
      if (c == 0xED) hi = 0x9F;
    } else if (c >= 0xF0 && c <= 0xF4) {
      len = 4;
      if (c == 0xF0) lo = 0x90;
      if (c == 0xF4) hi = 0x8F;
    } else
      return false;
    // Must precede the reads below, which could otherwise run past the end of the view.
    if (i + len > n) return false;
    if (data[i + 1] < lo || data[i + 1] > hi) return false;
    for (std::size_t k = 2; k < len; ++k) {
      if (data[i + k] < 0x80 || data[i + k] > 0xBF) return false;
    }
    i += len;
  }
  return true;
}

}  // namespace tamble
