/*
 * Derives a format's settings text and stream size limit from its row in kFormats, so both follow
 * any change to the table.
 */
#include "engine/base/format_table.h"

#include <limits>

namespace tamble {

std::string format_settings(CompressionType type, bool split) {
  std::string text(format_row(type).settings);
  if (split && format_row(type).splits) text += " split=allowed";
  return text;
}

std::uint64_t stream_bound(CompressionType type, std::uint64_t size) {
  constexpr std::uint64_t kMax = std::numeric_limits<std::uint64_t>::max();
  const std::uint64_t extra = size / format_row(type).bound_divisor + 4096;
  // Tested by subtraction because size + extra could wrap; 1600 bytes of gzip give 1600 + 100 +
  // 4096 = 5796.
  return size > kMax - extra ? kMax : size + extra;
}

}  // namespace tamble
