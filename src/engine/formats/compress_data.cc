#include "engine/formats/compress_data.h"

#include "engine/formats/brotli.h"
#include "engine/formats/gzip.h"
#include "engine/formats/zstd.h"

namespace tamble {

std::expected<Bytes, IoError> compress_data(CompressionType type, std::span<const std::uint8_t> input) {
  switch (type) {
    case CompressionType::Gzip:
      return gzip_compress(input);
    case CompressionType::Brotli:
      return brotli_compress(input);
    case CompressionType::Zstd:
      return zstd_compress(input);
  }
  return std::unexpected(IoError::custom(IoErrorKind::InvalidInput, "unknown compression type"));
}

}  // namespace tamble
