// The encoding of one pass.
#pragma once

#include <cstdint>
#include <string_view>

namespace tamble {

enum class CompressionType : std::uint8_t { Gzip, Brotli };

// "gzip" / "brotli": the label of the pass summary.
constexpr std::string_view label(CompressionType type) {
  return type == CompressionType::Gzip ? "gzip" : "brotli";
}

// "Gzip" / "Brotli": the debug text, shown as the span field.
constexpr std::string_view debug_text(CompressionType type) {
  return type == CompressionType::Gzip ? "Gzip" : "Brotli";
}

// "gz" / "br": appended, after a dot, to the source path.
constexpr std::string_view extension(CompressionType type) {
  return type == CompressionType::Gzip ? "gz" : "br";
}

}  // namespace tamble
