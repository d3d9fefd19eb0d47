#include "engine/encoders.h"

#include <brotli/encode.h>
#include <libdeflate.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <new>

namespace tamble {
namespace {

constexpr int kGzipLevel = 9;
constexpr std::uint8_t kGzipHeader[10] = {0x1F, 0x8B, 0x08, 0x00, 0, 0, 0, 0, 0x02, 0xFF};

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

void append_le32(Bytes& out, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

std::expected<Bytes, IoError> gzip(std::span<const std::uint8_t> input) {
  libdeflate_compressor* compressor = thread_deflate_compressor();
  if (compressor == nullptr) return std::unexpected(IoError::from_errno(ENOMEM));
  const std::size_t bound = libdeflate_deflate_compress_bound(compressor, input.size());
  // Uninitialised, so that only the pages the stream really uses get touched.
  auto scratch = std::make_unique_for_overwrite<std::uint8_t[]>(bound);
  const std::size_t size =
      libdeflate_deflate_compress(compressor, input.data(), input.size(), scratch.get(), bound);
  if (size == 0) return std::unexpected(IoError::custom("InvalidInput", "corrupt deflate stream"));

  Bytes out;
  out.reserve(sizeof kGzipHeader + size + 8);
  out.insert(out.end(), std::begin(kGzipHeader), std::end(kGzipHeader));
  out.insert(out.end(), scratch.get(), scratch.get() + size);
  append_le32(out, libdeflate_crc32(0, input.data(), input.size()));
  append_le32(out, static_cast<std::uint32_t>(input.size()));  // ISIZE is the length mod 2^32
  return out;
}

struct BrotliEncoderFree {
  void operator()(BrotliEncoderState* s) const { BrotliEncoderDestroyInstance(s); }
};

std::expected<Bytes, IoError> brotli(std::span<const std::uint8_t> input) {
  std::unique_ptr<BrotliEncoderState, BrotliEncoderFree> state(
      BrotliEncoderCreateInstance(nullptr, nullptr, nullptr));
  if (!state) return std::unexpected(IoError::from_errno(ENOMEM));
  BrotliEncoderSetParameter(state.get(), BROTLI_PARAM_QUALITY, 11);
  BrotliEncoderSetParameter(state.get(), BROTLI_PARAM_LGWIN, 22);
  BrotliEncoderSetParameter(state.get(), BROTLI_PARAM_MODE, BROTLI_MODE_GENERIC);
  BrotliEncoderSetParameter(state.get(), BROTLI_PARAM_LGBLOCK, 0);
  BrotliEncoderSetParameter(state.get(), BROTLI_PARAM_LARGE_WINDOW, BROTLI_FALSE);

  // The whole input goes in with FINISH, as Node's zlib does it; the encoder
  // sets its size hint from the first call, so feeding the same input in
  // small pieces would change the bytes of the stream (not their meaning).
  std::size_t available_in = input.size();
  const std::uint8_t* next_in = input.data();
  Bytes out;
  while (true) {
    std::size_t available_out = 0;
    if (!BrotliEncoderCompressStream(state.get(), BROTLI_OPERATION_FINISH, &available_in, &next_in,
                                     &available_out, nullptr, nullptr)) {
      return std::unexpected(IoError::custom("UnexpectedEof", "Unexpected EOF"));
    }
    std::size_t size = 0;
    const std::uint8_t* chunk = BrotliEncoderTakeOutput(state.get(), &size);
    out.insert(out.end(), chunk, chunk + size);
    if (BrotliEncoderIsFinished(state.get())) break;
  }
  return out;
}

}  // namespace

std::expected<Bytes, IoError> compress_data(CompressionType type, std::span<const std::uint8_t> input) {
  try {
    return type == CompressionType::Gzip ? gzip(input) : brotli(input);
  } catch (const std::bad_alloc&) {
    return std::unexpected(IoError::from_errno(ENOMEM));
  }
}

}  // namespace tamble
