// The encoding of one pass.
#pragma once

#include <cstdint>
#include <string_view>

namespace tamble {

enum class CompressionType : std::uint8_t { Gzip, Brotli, Zstd };

// "gzip" / "brotli" / "zstd": the label of the pass summary.
constexpr std::string_view label(CompressionType type) {
  switch (type) {
    case CompressionType::Gzip:
      return "gzip";
    case CompressionType::Brotli:
      return "brotli";
    case CompressionType::Zstd:
      return "zstd";
  }
  return {};
}

// "Gzip" / "Brotli" / "Zstd": the debug text, shown as the span field.
constexpr std::string_view debug_text(CompressionType type) {
  switch (type) {
    case CompressionType::Gzip:
      return "Gzip";
    case CompressionType::Brotli:
      return "Brotli";
    case CompressionType::Zstd:
      return "Zstd";
  }
  return {};
}

// "gz" / "br" / "zst": appended, after a dot, to the source path.
constexpr std::string_view extension(CompressionType type) {
  switch (type) {
    case CompressionType::Gzip:
      return "gz";
    case CompressionType::Brotli:
      return "br";
    case CompressionType::Zstd:
      return "zst";
  }
  return {};
}

}  // namespace tamble
