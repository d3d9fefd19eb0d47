/*
 * Two switches over the compression type: one returns the matching encoder's result unchanged, the
 * other names the library behind that encoder. A new type needs a case in both.
 */
#include "engine/formats/compress_data.h"

#include "engine/formats/brotli.h"
#include "engine/formats/gzip.h"
#include "engine/formats/zstd.h"

#include <brotli/encode.h>
#include <libdeflate.h>
#include <zstd.h>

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
  // Reached only by a value that no case above handles.
  return std::unexpected(IoError::custom(IoErrorKind::InvalidInput, "unknown compression type"));
}

std::string encoder_version(CompressionType type) {
  switch (type) {
    case CompressionType::Gzip:
      // libdeflate tells its version only in its header.
      return "libdeflate-" LIBDEFLATE_VERSION_STRING;
    case CompressionType::Brotli: {
      // Packed as major in the top 8 bits, then 12 bits each of minor and patch: 0x1001000 gives
      // "brotli-1.1.0".
      const std::uint32_t v = BrotliEncoderVersion();
      return "brotli-" + std::to_string(v >> 24) + "." + std::to_string((v >> 12) & 0xfff) + "." +
             std::to_string(v & 0xfff);
    }
    case CompressionType::Zstd:
      return std::string("zstd-") + ZSTD_versionString();
  }
  return {};
}

}  // namespace tamble
