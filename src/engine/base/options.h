// The decoded first argument of runTambler.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tamble {

struct Options {
  bool gzip = false;    // run the gzip pass
  bool brotli = false;  // run the Brotli pass
  // Compared byte for byte with "." + a file's extension; kept as passed.
  std::vector<std::string> file_extensions;
  // Required and type-checked by the caller, but read by no stage: the
  // number of files in flight comes from the CPU count.
  std::int32_t batch_size = 0;
  // Opt-in; absent keys leave them false.
  bool zstd = false;         // run the zstd pass, after the gzip pass
  bool incremental = false;  // skip a file whose sibling records the same bytes and settings
  bool skip_larger = false;  // write no sibling that is not smaller than its file
};

}  // namespace tamble
