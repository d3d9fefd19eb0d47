#include "logging/level.h"

#include <array>
#include <cstddef>

namespace tamble::logging {
namespace {

bool equals_ignoring_ascii_case(std::string_view text, std::string_view lower) {
  if (text.size() != lower.size()) return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != lower[i]) return false;
  }
  return true;
}

}  // namespace

std::optional<LevelLimit> parse_level_limit(std::string_view text) {
  if (text.empty()) return LevelLimit::Error;

  static constexpr std::array<std::string_view, 6> kNames = {"off", "error", "warn", "info", "debug", "trace"};
  for (std::size_t i = 0; i < kNames.size(); ++i) {
    if (equals_ignoring_ascii_case(text, kNames[i])) return static_cast<LevelLimit>(i);
  }

  // A number: leading zeros are fine ("005" is TRACE), so only the value
  // counts; stop accumulating once it is out of range to avoid overflow.
  std::string_view digits = text;
  if (digits.front() == '+') digits.remove_prefix(1);
  if (digits.empty()) return std::nullopt;
  unsigned value = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return std::nullopt;
    if (value <= 5) value = value * 10 + static_cast<unsigned>(c - '0');
  }
  if (value > 5) return std::nullopt;
  return static_cast<LevelLimit>(value);
}

}  // namespace tamble::logging
