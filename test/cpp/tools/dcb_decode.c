/* Decodes a dictionary-compressed Brotli body (dcb) for the JavaScript
 * tests, whose Node.js has no Brotli dictionary option:
 *   tamble_dcb_decode DICTIONARY < body > content
 * The 36-byte header is skipped unread (the tests check it themselves); the
 * rest is decoded by the vendored Brotli decoder with DICTIONARY attached as
 * a raw one, large windows off as in browsers. Exit 1 on any failure. */
#include <brotli/decode.h>

#include <stdio.h>
#include <stdlib.h>

static unsigned char* read_all(FILE* in, size_t* size) {
  size_t capacity = 1 << 16, used = 0;
  unsigned char* data = malloc(capacity);
  for (size_t got; data && (got = fread(data + used, 1, capacity - used, in)) > 0;) {
    used += got;
    if (used == capacity) data = realloc(data, capacity *= 2);
  }
  *size = used;
  return data;
}

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  FILE* dictionary_file = fopen(argv[1], "rb");
  if (!dictionary_file) return 1;
  size_t dictionary_size = 0, body_size = 0;
  unsigned char* dictionary = read_all(dictionary_file, &dictionary_size);
  unsigned char* body = read_all(stdin, &body_size);
  if (!dictionary || !body || body_size < 36) return 1;
  BrotliDecoderState* state = BrotliDecoderCreateInstance(NULL, NULL, NULL);
  if (!state || !BrotliDecoderAttachDictionary(state, BROTLI_SHARED_DICTIONARY_RAW, dictionary_size, dictionary)) {
    return 1;
  }
  const unsigned char* next_in = body + 36;
  size_t available_in = body_size - 36;
  unsigned char chunk[1 << 16];
  for (;;) {
    unsigned char* next_out = chunk;
    size_t available_out = sizeof chunk;
    BrotliDecoderResult result =
        BrotliDecoderDecompressStream(state, &available_in, &next_in, &available_out, &next_out, NULL);
    fwrite(chunk, 1, sizeof chunk - available_out, stdout);
    if (result == BROTLI_DECODER_RESULT_SUCCESS) return available_in == 0 ? 0 : 1;
    if (result != BROTLI_DECODER_RESULT_NEEDS_MORE_OUTPUT) return 1;
  }
}
