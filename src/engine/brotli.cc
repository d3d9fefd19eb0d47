#include "engine/brotli.h"

#include "engine/brotli_allocator.h"

#include <brotli/encode.h>

#include <cerrno>
#include <memory>
#include <new>

namespace tamble {
namespace {

struct BrotliEncoderFree {
  void operator()(BrotliEncoderState* s) const { BrotliEncoderDestroyInstance(s); }
};

}  // namespace

std::expected<Bytes, IoError> brotli_compress(std::span<const std::uint8_t> input) {
  try {
    std::unique_ptr<BrotliEncoderState, BrotliEncoderFree> state(
        BrotliEncoderCreateInstance(brotli_allocate, brotli_free, nullptr));
    if (!state) return std::unexpected(IoError::from_errno(ENOMEM));
    BrotliEncoderSetParameter(state.get(), BROTLI_PARAM_QUALITY, 11);
    BrotliEncoderSetParameter(state.get(), BROTLI_PARAM_LGWIN, 22);
    BrotliEncoderSetParameter(state.get(), BROTLI_PARAM_MODE, BROTLI_MODE_GENERIC);
    BrotliEncoderSetParameter(state.get(), BROTLI_PARAM_LGBLOCK, 0);
    BrotliEncoderSetParameter(state.get(), BROTLI_PARAM_LARGE_WINDOW, BROTLI_FALSE);

    // The whole input goes in with FINISH, as Node's zlib does it; the
    // encoder sets its size hint from the first call, so feeding the same
    // input in small pieces would change the bytes of the stream (not their
    // meaning).
    std::size_t available_in = input.size();
    const std::uint8_t* next_in = input.data();
    Bytes out;
    while (true) {
      std::size_t available_out = 0;
      if (!BrotliEncoderCompressStream(state.get(), BROTLI_OPERATION_FINISH, &available_in, &next_in,
                                       &available_out, nullptr, nullptr)) {
        return std::unexpected(IoError::custom(IoErrorKind::UnexpectedEof, "Unexpected EOF"));
      }
      std::size_t size = 0;
      const std::uint8_t* chunk = BrotliEncoderTakeOutput(state.get(), &size);
      out.insert(out.end(), chunk, chunk + size);
      if (BrotliEncoderIsFinished(state.get())) break;
    }
    return out;
  } catch (const std::bad_alloc&) {
    return std::unexpected(IoError::from_errno(ENOMEM));
  }
}

}  // namespace tamble
