#include "engine/pass/run_cache.h"

#include "engine/formats/compress_data.h"
#include "logging/debug_string.h"
#include "logging/log.h"

#include <source_location>

namespace tamble {
namespace {

// Raised whenever the entries' layout or what a key holds changes: entries
// of another version are never found, and age out.
constexpr std::string_view kKeyVersion = "orvel-tamble-cache 1";

// The architecture the encoders were compiled for, in the keys of the
// formats whose row asks for it (base/format_table.h says why).
constexpr std::string_view kArchitecture =
#if defined(__x86_64__)
    "x86_64";
#elif defined(__aarch64__)
    "aarch64";
#else
#error "an architecture the cache keys do not name"
#endif

void warn(const std::string& message, std::source_location where = std::source_location::current()) {
  logging::log_record(logging::LogLevel::Warn, kCacheTarget, message, kCacheTarget, where.file_name(), where.line());
}

// The longest stream read from an entry for a file of `size` bytes: every
// encoder's worst case is a little above the input (stream_bound, the room
// a job is admitted with, is wider). A longer entry is not read.
std::uint64_t longest_entry(std::uint64_t size) { return size + size / 64 + 4096; }

}  // namespace

std::shared_ptr<RunCache> RunCache::open(const std::string& path, std::uint64_t max_bytes) {
  auto store = CacheStore::open(path);
  if (store) return std::make_shared<RunCache>(std::move(*store), max_bytes);
  auto cache = std::make_shared<RunCache>(std::nullopt, max_bytes);
  cache->give_up("cache " + logging::debug_string(path) + " not used: " + store.error().display());
  return cache;
}

void RunCache::give_up(std::string warning) {
  {
    std::lock_guard lock(mutex_);
    if (!warning_.empty()) return;
    warning_ = warning;
  }
  given_up_.store(true, std::memory_order_release);
  warn(warning);
}

std::string RunCache::warning() const {
  std::lock_guard lock(mutex_);
  return warning_;
}

std::string RunCache::key(CompressionType type, std::string_view digest, bool split) {
  std::string text(kKeyVersion);
  text += ' ';
  text += format_settings(type, split);
  text += ' ';
  text += encoder_version(type);
  if (format_row(type).key_names_architecture) {
    text += ' ';
    text += kArchitecture;
  }
  text += " source=xxh3-128:";
  text += digest;
  return text;
}

std::string RunCache::delta_key(DeltaFormat format, std::string_view digest, std::string_view dictionary_hex) {
  std::string text = key(ordinary_type(format), digest);
  text += " delta=";
  text += extension(format);
  text += " dictionary=sha256:";
  text += dictionary_hex;
  return text;
}

std::optional<Bytes> RunCache::find_delta(DeltaFormat format, std::string_view digest, std::string_view dictionary_hex,
                                          std::uint64_t source_size) const {
  if (given_up()) return std::nullopt;
  try {
    return store_->find(delta_key(format, digest, dictionary_hex), longest_entry(source_size));
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

void RunCache::store_delta(DeltaFormat format, std::string_view digest, std::string_view dictionary_hex,
                           std::span<const std::uint8_t> stream) {
  if (given_up()) return;
  try {
    put(delta_key(format, digest, dictionary_hex), stream);
  } catch (const std::exception&) {
    // No memory for the key: this stream is not kept.
  }
}

std::optional<Bytes> RunCache::find(CompressionType type, std::string_view digest, std::uint64_t source_size,
                                    bool split_allowed) const {
  if (given_up()) return std::nullopt;
  try {
    auto whole = store_->find(key(type, digest), longest_entry(source_size));
    if (whole || !split_allowed || !format_row(type).splits) return whole;
    return store_->find(key(type, digest, true), longest_entry(source_size));
  } catch (const std::exception&) {
    return std::nullopt;  // no memory for the key: encoded, as for any miss
  }
}

void RunCache::store(CompressionType type, std::string_view digest, std::span<const std::uint8_t> stream, bool split) {
  if (given_up()) return;
  try {
    put(key(type, digest, split), stream);
  } catch (const std::exception&) {
    // No memory for the key: this stream is not kept.
  }
}

void RunCache::put(const std::string& key, std::span<const std::uint8_t> stream) {
  if (given_up()) return;
  try {
    auto stored = store_->store(key, stream);
    if (stored) {
      stored_any_.store(true, std::memory_order_relaxed);
      return;
    }
    give_up("cache " + logging::debug_string(store_->path()) +
            " not used for the rest of the run: " + stored.error().display());
  } catch (const std::exception&) {
    // No memory for the key or the header: this stream is not kept.
  }
}

CacheTrim RunCache::trim() const { return store_ ? store_->trim(max_bytes_) : CacheTrim{}; }

}  // namespace tamble
