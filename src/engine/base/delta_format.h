// The dictionary-compressed formats of HTTP (Compression Dictionary
// Transport): a stream of a file made against an earlier file that the
// client already holds.
#pragma once

#include "engine/base/format_table.h"

#include <cstdint>
#include <string_view>

namespace tamble {

enum class DeltaFormat : std::uint8_t { Dcb, Dcz };

// "dcb" / "dcz": the Content-Encoding, and the last part of the sibling's
// name ("<name>.<dictionary's SHA-256 in hex>.dcb").
constexpr std::string_view extension(DeltaFormat format) { return format == DeltaFormat::Dcb ? "dcb" : "dcz"; }

// The ordinary format of the same encoder, whose sibling a delta must beat.
constexpr CompressionType ordinary_type(DeltaFormat format) {
  return format == DeltaFormat::Dcb ? CompressionType::Brotli : CompressionType::Zstd;
}

}  // namespace tamble
