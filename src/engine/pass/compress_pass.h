// One compression pass over a run's tree, and the lines it logs.
#pragma once

#include "engine/base/compression_error.h"
#include "engine/base/format_table.h"
#include "engine/pass/compressor.h"

#include <asio/awaitable.hpp>

#include <chrono>
#include <cstddef>
#include <expected>
#include <optional>
#include <string>
#include <variant>

namespace tamble {

// Why a pass did not complete: NoFiles when the walk lists no file, or the
// fault of an encoding job, which the run must not survive.
using PassError = std::variant<CompressionError, EncodingFault>;

// One pass, on runtime worker threads (the walk itself on an I/O pool
// thread): walks the tree afresh, then gives every listed file its sibling
// of `type`, with at most batch_size() files in flight. Failed files are
// logged and skipped. With incremental, skip_larger, min_ratio, a threshold
// or a cache set, one more line after the summary counts the unchanged and
// the not-smaller files (and those below the threshold, with one; the
// cache's hits and misses, with a cache). With a list of paths, only the
// files listed are compressed; a list that names none is done, not NoFiles. With remove_orphans, the
// walk's orphans of the pass's format are removed first, and a line counts
// them ("brotli   removed 2 orphans"; an orphan that cannot be removed is an
// ERROR line of its own). With a shard, only its files are compressed; a
// shard without any is done, not NoFiles. With an observer, the pass
// reports to it at most every kProgressInterval while it runs and once when
// it ends (a pass without files included, before it returns NoFiles). On a
// fault the pass ends at once, its lanes take no further file, and the
// files already in flight finish on their own.
// Takes its arguments by value: the frame owns what it reads.
asio::awaitable<std::expected<void, PassError>> compress(Compressor compressor, CompressionType type);

// "brotli   compressed 42 files in 1234ms": the pass summary.
std::string summary_text(CompressionType type, std::size_t files, std::chrono::nanoseconds elapsed);

struct CacheCounts {
  std::size_t hits = 0;
  std::size_t misses = 0;
};

// "brotli   3 files unchanged, 2 files not smaller": the line after it;
// with a threshold ", 5 files below threshold" follows, then with a cache
// ", 4 cache hits, 1 cache misses".
std::string skipped_text(CompressionType type, std::size_t unchanged, std::size_t not_smaller,
                         std::optional<CacheCounts> cache = std::nullopt,
                         std::optional<std::size_t> below_threshold = std::nullopt);

// "brotli   removed 2 orphans": with removeOrphans, before the pass compresses.
std::string orphans_text(CompressionType type, std::size_t removed);

}  // namespace tamble
