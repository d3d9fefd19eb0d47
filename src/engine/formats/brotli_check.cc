/*
 * Decodes the stream through one 64 KiB stack buffer and compares each piece with the expected
 * bytes as it appears, so the full output is never held. The decoder advances its own input
 * position, while a running count marks the place in the expected data. The first mismatch ends
 * the work.
 */
#include "engine/formats/brotli_check.h"

#include <brotli/decode.h>

#include <array>
#include <cstring>
#include <memory>

namespace tamble {

StreamCheck brotli_check_stream(std::span<const std::uint8_t> stream, std::span<const std::uint8_t> expected,
                                std::span<const std::uint8_t> dictionary) {
  const std::unique_ptr<BrotliDecoderState, decltype(&BrotliDecoderDestroyInstance)> state(
      BrotliDecoderCreateInstance(nullptr, nullptr, nullptr), &BrotliDecoderDestroyInstance);
  if (!state) return StreamCheck::OutOfMemory;
  // Large windows stay off, as in browsers: a stream asking more than
  // 16 MiB fails here.
  if (!dictionary.empty() &&
      !BrotliDecoderAttachDictionary(state.get(), BROTLI_SHARED_DICTIONARY_RAW, dictionary.size(), dictionary.data())) {
    return StreamCheck::OutOfMemory;
  }
  std::array<std::uint8_t, 64 * 1024> chunk;
  std::size_t available_in = stream.size();
  const std::uint8_t* next_in = stream.data();
  std::size_t compared = 0;
  while (true) {
    std::size_t available_out = chunk.size();
    std::uint8_t* next_out = chunk.data();
    const BrotliDecoderResult result =
        BrotliDecoderDecompressStream(state.get(), &available_in, &next_in, &available_out, &next_out, nullptr);
    const std::size_t produced = chunk.size() - available_out;
    // The length test comes first to keep memcmp inside the expected bytes; the subtraction cannot
    // wrap, as compared never passes expected.size(). With 100 bytes expected and 40 compared, a
    // piece of 61 fails before memcmp runs.
    if (produced > expected.size() - compared || std::memcmp(chunk.data(), expected.data() + compared, produced) != 0) {
      return StreamCheck::Differs;
    }
    compared += produced;
    switch (result) {
      case BROTLI_DECODER_RESULT_NEEDS_MORE_OUTPUT:
        continue;
      case BROTLI_DECODER_RESULT_SUCCESS:
        // The end of the stream is not enough: input left over, or output shorter than expected,
        // still differs.
        return available_in == 0 && compared == expected.size() ? StreamCheck::Matches : StreamCheck::Differs;
      case BROTLI_DECODER_RESULT_ERROR: {
        // The allocation failures are the codes from -21 to -30.
        const int code = BrotliDecoderGetErrorCode(state.get());
        // The codes are negative, so the name for -30 is the lower bound.
        const bool allocation =
            code >= BROTLI_DECODER_ERROR_ALLOC_BLOCK_TYPE_TREES && code <= BROTLI_DECODER_ERROR_ALLOC_CONTEXT_MODES;
        return allocation ? StreamCheck::OutOfMemory : StreamCheck::Differs;
      }
      // The first call already offered the whole stream, so no more input can follow.
      case BROTLI_DECODER_RESULT_NEEDS_MORE_INPUT:
        return StreamCheck::Differs;  // cut short
    }
  }
}

}  // namespace tamble
