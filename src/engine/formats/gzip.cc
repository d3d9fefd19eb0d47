#include "engine/formats/gzip.h"

#include <libdeflate.h>

#include <cerrno>
#include <memory>
#include <new>

namespace tamble {
namespace {

constexpr int kGzipLevel = 9;

struct DeflateCompressorFree {
  void operator()(libdeflate_compressor* c) const { libdeflate_free_compressor(c); }
};

// A level-9 compressor holds about a megabyte of tables; one per compute
// thread saves allocating it again for every small file. It carries no
// state from one call to the next.
libdeflate_compressor* thread_deflate_compressor() {
  thread_local std::unique_ptr<libdeflate_compressor, DeflateCompressorFree> compressor(
      libdeflate_alloc_compressor(kGzipLevel));
  return compressor.get();
}

}  // namespace

std::expected<Bytes, IoError> gzip_compress(std::span<const std::uint8_t> input) {
  try {
    libdeflate_compressor* compressor = thread_deflate_compressor();
    if (compressor == nullptr) return std::unexpected(IoError::from_errno(ENOMEM));
    // libdeflate writes the whole member, header and trailer included,
    // straight into the output: sized to the bound but not zero-filled, so
    // only the pages the stream really uses get touched.
    Bytes out(libdeflate_gzip_compress_bound(compressor, input.size()));
    const std::size_t size = libdeflate_gzip_compress(compressor, input.data(), input.size(), out.data(), out.size());
    if (size == 0) return std::unexpected(IoError::custom(IoErrorKind::InvalidInput, "corrupt deflate stream"));
    out.resize(size);
    return out;
  } catch (const std::bad_alloc&) {
    return std::unexpected(IoError::from_errno(ENOMEM));
  }
}

}  // namespace tamble
