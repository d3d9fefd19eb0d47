#include "engine/formats/gzip.h"

#include "engine/base/format_table.h"

#include <libdeflate.h>

#include <cerrno>
#include <memory>
#include <new>
#include <string>

namespace tamble {
namespace {

struct DeflateCompressorFree {
  void operator()(libdeflate_compressor* c) const { libdeflate_free_compressor(c); }
};

// A level-9 compressor holds about a megabyte of tables; one per compute
// thread saves allocating it again for every small file. It carries no
// state from one call to the next.
libdeflate_compressor* thread_deflate_compressor() {
  thread_local std::unique_ptr<libdeflate_compressor, DeflateCompressorFree> compressor(
      libdeflate_alloc_compressor(format_row(CompressionType::Gzip).level));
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

// libdeflate's compressor holds about a megabyte of tables at level 9,
// whatever the input.
std::size_t gzip_state_estimate(std::size_t /*size*/) { return std::size_t{1} << 20; }

// libdeflate tells its version only in its header.
std::string gzip_version() { return "libdeflate-" LIBDEFLATE_VERSION_STRING; }

}  // namespace tamble
