// Brotli's memory, recycled per thread.
#pragma once

#include <cstddef>

namespace tamble {

// Run on a compute pool thread, inside an encoder: allocation functions for
// BrotliEncoderCreateInstance (opaque unused). A
// quality-11 encoder takes the same few large blocks for every file (the
// hasher's 512 KiB bucket table first); each thread keeps a few freed ones
// for its next encoder, so a small file does not pay for fresh pages every
// time. Blocks go back to the thread that allocated them: one encoder lives
// on one thread. Returns nullptr when memory is exhausted.
void* brotli_allocate(void* opaque, std::size_t size);
void brotli_free(void* opaque, void* address);

}  // namespace tamble
