// The decoded first argument of runTambler.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tamble {

inline constexpr std::uint64_t kDefaultCacheMaxBytes = std::uint64_t{1} << 30;

struct Options {
  bool gzip = false;    // run the gzip pass
  bool brotli = false;  // run the Brotli pass
  // Compared byte for byte with "." + a file's extension; kept as passed.
  std::vector<std::string> file_extensions;
  // Required and type-checked by the caller, but read by no stage: the
  // number of files in flight comes from the CPU count.
  std::int32_t batch_size = 0;
  // Opt-in; absent keys leave them false.
  bool zstd = false;            // run the zstd pass, after the gzip pass
  bool incremental = false;     // skip a file whose sibling records the same bytes and settings
  bool skip_larger = false;     // write no sibling that is not smaller than its file
  bool remove_orphans = false;  // remove siblings whose file is gone
  // A directory of encoded streams keyed by their source's content, shared
  // by runs and processes; none when absent.
  std::optional<std::string> cache = std::nullopt;
  std::uint64_t cache_max_bytes = kDefaultCacheMaxBytes;  // of entries, kept at the end of a run
  // Only the files of shard `index` of `count` (1 <= index <= count); all
  // files when absent.
  struct Shard {
    std::uint32_t index = 1;
    std::uint32_t count = 1;
  };
  std::optional<Shard> shard = std::nullopt;
  bool split_brotli = false;  // encode a large file's Brotli stream in parts, on several cores
  // Dictionary-compressed siblings: `file` (below the directory, names
  // joined by '/') compressed against `dictionary` (any path, only read),
  // after the ordinary passes; none when empty.
  struct DictionaryPair {
    std::string file;
    std::string dictionary;
  };
  std::vector<DictionaryPair> dictionaries = {};
  // A file of fewer bytes gets no sibling, and loses those it had; 0: every file.
  std::uint64_t threshold = 0;
  // Keep a sibling only when its size over its file's is at most this
  // (0 < r <= 1); none when absent.
  std::optional<double> min_ratio = std::nullopt;
  // Only the files whose path below the root is one of these (sorted, each
  // once); every selected file when absent.
  std::optional<std::vector<std::string>> paths = std::nullopt;
  // With remove_orphans: an orphan modified or changed at or after this
  // time (milliseconds since the epoch) is kept, a file of this build.
  std::optional<std::uint64_t> keep_orphans_since_ms = std::nullopt;
  // At most this many CPUs for the run's encoders (1 to 1024), never more
  // than the process may use; all of those when absent.
  std::optional<std::uint32_t> cpus = std::nullopt;
  // Progress reports name each sibling written, with the sizes of the file
  // and of the sibling.
  bool report_files = false;
};

}  // namespace tamble
