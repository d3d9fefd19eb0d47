/*
 * Routes each request to the library for a compression type through one constant table of function
 * pointers. The public functions share the same row lookup and differ in what a type without a row
 * gives: an error, an empty string or 0.
 */
#include "engine/formats/compress_data.h"

#include "engine/formats/brotli.h"
#include "engine/formats/gzip.h"
#include "engine/formats/zstd.h"

#include <array>

namespace tamble {
namespace {

// The encoder of each format (base/format_table.h holds the rest of its facts).
struct Encoder {
  CompressionType type;
  std::expected<Bytes, IoError> (*compress)(std::span<const std::uint8_t> input);
  std::string (*version)();
  std::size_t (*state_estimate)(std::size_t size);
};

// A new format needs a row here and a larger array size; without the row its type is reported as
// unknown.
constexpr std::array<Encoder, 3> kEncoders{{
    {CompressionType::Brotli, brotli_compress, brotli_version, brotli_state_estimate},
    {CompressionType::Gzip, gzip_compress, gzip_version, gzip_state_estimate},
    {CompressionType::Zstd, zstd_compress, zstd_version, zstd_state_estimate},
}};

// The pointer refers to the static table, so it stays valid and is not to be freed.
const Encoder* encoder(CompressionType type) {
  for (const Encoder& e : kEncoders) {
    if (e.type == type) return &e;
  }
  return nullptr;
}

}  // namespace

std::expected<Bytes, IoError> compress_data(CompressionType type, std::span<const std::uint8_t> input) {
  if (const Encoder* e = encoder(type)) return e->compress(input);
  return std::unexpected(IoError::custom(IoErrorKind::InvalidInput, "unknown compression type"));
}

std::string encoder_version(CompressionType type) {
  const Encoder* e = encoder(type);
  return e ? e->version() : std::string();
}

std::size_t encoder_state_estimate(CompressionType type, std::size_t size) {
  const Encoder* e = encoder(type);
  return e ? e->state_estimate(size) : 0;
}

}  // namespace tamble
