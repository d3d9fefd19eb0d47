// A run's use of its cache directory (the `cache` option): the key of each
// stream, lookups and stores that never fail a file or the run, the one
// warning when the directory cannot be used, and the trim at the run's end.
// Shared by the passes and file operations of one run.
#pragma once

#include "engine/base/bytes.h"
#include "engine/base/delta_format.h"
#include "engine/base/format_table.h"
#include "engine/cache/cache_store.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace tamble {

inline constexpr std::string_view kCacheTarget = "orvel_tamble::cache";

// Whether a file's stream came from the cache, was encoded and stored
// (a miss), or the cache had no part in it.
enum class CacheUse : std::uint8_t { None, Hit, Miss };

// Gzip streams of sources up to this size are not kept (base/format_table.h).
inline constexpr std::uint64_t kGzipUncachedSize = kSmallUncachedSize;

class RunCache {
 public:
  // Blocking; I/O thread. The cache at `path`, created when absent. When it
  // cannot be opened or created: one warning, and a cache given up from the
  // start.
  static std::shared_ptr<RunCache> open(const std::string& path, std::uint64_t max_bytes);

  // Everything that shapes the bytes of a stream of `type` made from content
  // whose XXH3-128 digest is `digest`: the format and its settings, the
  // encoder library and its version, the machine's architecture (where
  // the format's row says so), and the entry layout's own version. `split`: a Brotli stream
  // encoded in parts, whatever its parts (format_settings).
  static std::string key(CompressionType type, std::string_view digest, bool split = false);

  // Whether the stream of `type` for a source of `size` bytes goes through
  // the cache at all (see kSmallUncachedSize); those that do not count
  // neither as hits nor as misses.
  static bool keeps(CompressionType type, std::uint64_t size) {
    return format_row(type).cache_keeps_small || size > kSmallUncachedSize;
  }

  // Blocking; any blocking thread. The stream of `type` for content of
  // `source_size` bytes with `digest`, when a whole entry holds it; nullopt
  // for a miss, and once the cache was given up. A whole stream, or with
  // `split_allowed` (a Brotli pass that splits) a whole or a split one.
  std::optional<Bytes> find(CompressionType type, std::string_view digest, std::uint64_t source_size,
                            bool split_allowed = false) const;

  // Blocking; any blocking thread. Keeps `stream` for the next run. A
  // failure (a full disk, a directory that may not be written) gives the
  // one warning, and the run goes on without the cache. `split`: the stream
  // was encoded in parts.
  void store(CompressionType type, std::string_view digest, std::span<const std::uint8_t> stream, bool split = false);

  // The same for a dictionary-compressed stream of `format` against the
  // dictionary whose SHA-256 is `dictionary_hex`: the key of the ordinary
  // format of its encoder, with the delta's format and the dictionary. Its
  // window follows from the two sizes, which the two digests fix.
  static std::string delta_key(DeltaFormat format, std::string_view digest, std::string_view dictionary_hex);
  // Blocking; any blocking thread. find and store for such a stream.
  std::optional<Bytes> find_delta(DeltaFormat format, std::string_view digest, std::string_view dictionary_hex,
                                  std::uint64_t source_size) const;
  void store_delta(DeltaFormat format, std::string_view digest, std::string_view dictionary_hex,
                   std::span<const std::uint8_t> stream);

  // Blocking; I/O thread; at the end of a run. Keeps the entries to the
  // run's size limit, least recently used removed first.
  CacheTrim trim() const;

  // Any thread. Whether this run stored an entry: a run of hits alone
  // cannot have grown the cache, and need not pay for listing it.
  bool stored_any() const { return stored_any_.load(std::memory_order_relaxed); }

  // Any thread. Whether the run goes on without the cache, and the one
  // warning that said why (empty before).
  bool given_up() const { return given_up_.load(std::memory_order_acquire); }
  std::string warning() const;

  RunCache(std::optional<CacheStore> store, std::uint64_t max_bytes)
      : store_(std::move(store)), max_bytes_(max_bytes) {}

 private:
  // Logs the warning and keeps its text; only the first call counts.
  void give_up(std::string warning);
  // Keeps `stream` under `key`, as store() does.
  void put(const std::string& key, std::span<const std::uint8_t> stream);

  std::optional<CacheStore> store_;  // none when it could not be opened
  const std::uint64_t max_bytes_;
  std::atomic<bool> given_up_{false};
  std::atomic<bool> stored_any_{false};
  mutable std::mutex mutex_;
  std::string warning_;  // guarded by mutex_
};

}  // namespace tamble
