#include "engine/formats/brotli.h"

#include "engine/formats/encoder_arena.h"

#include <brotli/encode.h>

#include <algorithm>
#include <cerrno>
#include <csetjmp>
#include <new>

namespace tamble {
namespace {

// Runs on a compute pool thread. The encoder from creation to its last
// output, with every allocation served by `arena`. False when the arena
// ran dry (it jumped back here): the encoder's state is then abandoned, its
// memory freed with the arena. Holds nothing with a destructor between the
// setjmp and the encoder's calls, which the jump would skip.
bool encode_in_arena(EncoderArena& arena, std::span<const std::uint8_t> input, Bytes& out, bool& encoded) {
  BrotliEncoderState* volatile state = nullptr;
  if (setjmp(arena.escape()) != 0) return false;
  state = BrotliEncoderCreateInstance(EncoderArena::allocate_for, EncoderArena::release_for, &arena);
  BrotliEncoderSetParameter(state, BROTLI_PARAM_QUALITY, 11);
  BrotliEncoderSetParameter(state, BROTLI_PARAM_LGWIN, 22);
  BrotliEncoderSetParameter(state, BROTLI_PARAM_MODE, BROTLI_MODE_GENERIC);
  BrotliEncoderSetParameter(state, BROTLI_PARAM_LGBLOCK, 0);
  BrotliEncoderSetParameter(state, BROTLI_PARAM_LARGE_WINDOW, BROTLI_FALSE);

  // The whole input goes in with FINISH, as Node's zlib does it; the
  // encoder sets its size hint from the first call, so feeding the same
  // input in small pieces would change the bytes of the stream (not their
  // meaning).
  std::size_t available_in = input.size();
  const std::uint8_t* next_in = input.data();
  encoded = true;
  while (true) {
    std::size_t available_out = 0;
    if (!BrotliEncoderCompressStream(state, BROTLI_OPERATION_FINISH, &available_in, &next_in, &available_out, nullptr,
                                     nullptr)) {
      encoded = false;
      break;
    }
    std::size_t size = 0;
    const std::uint8_t* chunk = BrotliEncoderTakeOutput(state, &size);
    // Within the capacity reserved for the bound: never reallocates.
    out.insert(out.end(), chunk, chunk + size);
    if (BrotliEncoderIsFinished(state)) break;
  }
  BrotliEncoderDestroyInstance(state);
  return true;
}

}  // namespace

std::size_t brotli_state_estimate(std::size_t size) {
  // Measured with a counting allocator for Brotli 1.0.9 at quality 11,
  // window 22, on text and on random bytes: 0.53 MB for an empty input,
  // 0.75 MB at 1 KB, 1.3 MB at 10 KB,
  // 5.6 MB at 64 KiB, 15.9 MB at 200 KB, 61 MB at 1 MiB, 76 MB at 4 MiB,
  // then 96 MB at most however large (16 to 64 MiB): the Zopfli nodes and
  // commands grow with the metablock, the hashers with the window. About
  // 80 bytes per input byte up to a cap, with room above each point.
  constexpr std::size_t kBase = 1024 * 1024;
  constexpr std::size_t kPerByte = 80;
  constexpr std::size_t kCap = 112 * 1024 * 1024;
  return size >= (kCap - kBase) / kPerByte ? kCap : kBase + size * kPerByte;
}

std::expected<Bytes, IoError> brotli_compress(std::span<const std::uint8_t> input) {
  try {
    const std::unique_ptr<EncoderArena> arena = EncoderArena::reserve(brotli_state_estimate(input.size()));
    if (!arena) return std::unexpected(IoError::from_errno(ENOMEM));
    Bytes out;
    // The bound, so that output never reallocates (untouched pages stay
    // free).
    out.reserve(std::max<std::size_t>(BrotliEncoderMaxCompressedSize(input.size()), input.size() + 1024));
    bool encoded = false;
    if (!encode_in_arena(*arena, input, out, encoded)) return std::unexpected(IoError::from_errno(ENOMEM));
    if (!encoded) return std::unexpected(IoError::custom(IoErrorKind::UnexpectedEof, "Unexpected EOF"));
    return out;
  } catch (const std::bad_alloc&) {
    return std::unexpected(IoError::from_errno(ENOMEM));
  } catch (const std::length_error&) {
    return std::unexpected(IoError::from_errno(ENOMEM));
  }
}

}  // namespace tamble
