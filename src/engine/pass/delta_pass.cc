#include "engine/pass/delta_pass.h"

#include "engine/base/sha256.h"
#include "engine/formats/delta.h"
#include "engine/pass/compress_file.h"
#include "engine/pass/listed_paths.h"
#include "engine/pass/memory_budget.h"
#include "engine/pass/shard.h"
#include "engine/tree/file_io.h"
#include "engine/tree/open_beneath.h"
#include "engine/tree/sibling_record.h"
#include "logging/debug_string.h"
#include "logging/log.h"

#include <asio/co_spawn.hpp>
#include <asio/detached.hpp>
#include <asio/experimental/concurrent_channel.hpp>
#include <asio/this_coro.hpp>
#include <asio/use_awaitable.hpp>

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <memory>
#include <optional>
#include <utility>

namespace tamble {
namespace {

using logging::LogLevel;

// One pair in flight, filled in step by step.
struct DeltaJob {
  // First, so that it is given back after the buffers below are freed.
  MemoryGrant grant;
  Options::DictionaryPair pair;
  FileDescriptor directory;  // the file's, from the sizing to the write
  std::string name;          // the file's own name in it
  FileDescriptor dictionary_fd;
  std::uint64_t file_size = 0;
  std::uint64_t dictionary_size = 0;
  SourceFile source;
  SourceFile dictionary;
  std::string digest_hex;
  // The checked stream of each format, or none when encoding failed.
  std::vector<std::pair<DeltaFormat, Bytes>> streams;
  std::optional<IoError> error;
  bool below_threshold = false;  // nothing more to do
};

struct DeltaCounts {
  std::atomic<std::size_t> written[2] = {0, 0};
  std::atomic<std::size_t> not_smaller[2] = {0, 0};
  std::atomic<std::size_t> cache_hits[2] = {0, 0};
  std::atomic<std::size_t> cache_misses[2] = {0, 0};
};

std::size_t index_of(DeltaFormat format) { return format == DeltaFormat::Dcb ? 0 : 1; }

IoError regular_only(const struct stat& st) { return IoError::from_errno(S_ISDIR(st.st_mode) ? EISDIR : EINVAL); }

// Runs on an I/O pool thread. The file's directory beneath the root and
// both sizes; the dictionary is held open from here to its read.
void open_pair(DeltaJob& job, const Tree& tree, std::uint64_t threshold) {
  const std::string& file = job.pair.file;
  if (!is_listable_path(file) || !tree.is_open()) {
    job.error = IoError::custom(IoErrorKind::InvalidInput, "not a file below the directory: " + file);
    return;
  }
  const std::size_t slash = file.rfind('/');
  const std::string parent = slash == std::string::npos ? std::string() : file.substr(0, slash);
  job.name = slash == std::string::npos ? file : file.substr(slash + 1);
  auto directory = open_beneath(tree.fd(), parent, O_PATH | O_DIRECTORY);
  if (!directory) {
    job.error = directory.error();
    return;
  }
  job.directory = std::move(*directory);
  struct stat st {};
  if (::fstatat(job.directory.get(), job.name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
    job.error = IoError::from_errno(errno);
    return;
  }
  if (!S_ISREG(st.st_mode)) {
    job.error = S_ISLNK(st.st_mode) ? IoError::from_errno(ELOOP) : regular_only(st);
    return;
  }
  job.file_size = static_cast<std::uint64_t>(st.st_size);
  // Below the run's threshold a file gets no sibling of any format.
  if (job.file_size < threshold) {
    job.below_threshold = true;
    return;
  }
  // O_NONBLOCK: a FIFO at the path never hangs the thread.
  job.dictionary_fd = FileDescriptor(::open(job.pair.dictionary.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
  if (!job.dictionary_fd.valid()) {
    job.error = IoError::from_errno(errno);
    return;
  }
  if (::fstat(job.dictionary_fd.get(), &st) != 0) {
    job.error = IoError::from_errno(errno);
    return;
  }
  if (!S_ISREG(st.st_mode)) {
    job.error = regular_only(st);
    return;
  }
  job.dictionary_size = static_cast<std::uint64_t>(st.st_size);
  if (job.dictionary_size == 0) job.error = IoError::custom(IoErrorKind::InvalidInput, "empty dictionary");
}

// Any thread. Both buffers, each format's stream and encoder, and the
// check's decoder (its window at most, 16 MiB for Brotli).
std::uint64_t estimate(const DeltaJob& job, const std::vector<DeltaFormat>& formats) {
  std::uint64_t most = 0;
  for (DeltaFormat format : formats) {
    most = std::max<std::uint64_t>(most, delta_state_estimate(format, job.dictionary_size, job.file_size));
  }
  const std::uint64_t streams = formats.size() * (job.file_size + job.file_size / 8 + 64 * 1024);
  return job.file_size + job.dictionary_size + streams + most + (std::uint64_t{1} << 24);
}

// Runs on an I/O pool thread. Reads both, no more than they were sized at:
// a file grown since fails (its admission was for less).
void read_pair(DeltaJob& job) {
  auto source = read_file(job.directory.get(), job.name, job.file_size);
  if (!source) {
    job.error = source.error();
    return;
  }
  auto dictionary = read_open_file(job.dictionary_fd.get(), job.dictionary_size);
  job.dictionary_fd.reset();
  if (!dictionary) {
    job.error = dictionary.error();
    return;
  }
  if (source->larger_size || dictionary->larger_size) {
    job.error = IoError::custom(IoErrorKind::Other, "the file or its dictionary grew while it was read");
    return;
  }
  job.source = std::move(*source);
  job.dictionary = std::move(*dictionary);
  if (job.dictionary.content.empty()) job.error = IoError::custom(IoErrorKind::InvalidInput, "empty dictionary");
}

// Any thread. Whether a stream from the cache begins with the header of
// `format` for `digest` (the entry itself is checked when read).
bool names_dictionary(DeltaFormat format, const Bytes& stream, const Sha256Digest& digest) {
  const std::span<const std::uint8_t> magic = delta_magic(format);
  return stream.size() > delta_header_size(format) && std::equal(magic.begin(), magic.end(), stream.begin()) &&
         std::equal(digest.begin(), digest.end(), stream.begin() + static_cast<std::ptrdiff_t>(magic.size()));
}

// Runs on a compute pool thread. The digest of the bytes just read, then
// each format's stream, from the run's cache or encoded and checked before
// anything may name it (and then kept in the cache).
void encode_pair(DeltaJob& job, const std::vector<DeltaFormat>& formats, RunCache* cache, DeltaCounts& counts) {
  const Sha256Digest digest = sha256(job.dictionary.content);
  job.digest_hex = hex_text(digest);
  const bool cached = cache != nullptr && !cache->given_up();
  const std::string source_digest = cached ? content_digest(job.source.content) : std::string();
  for (DeltaFormat format : formats) {
    if (cached) {
      auto found = cache->find_delta(format, source_digest, job.digest_hex, job.source.content.size());
      if (found && names_dictionary(format, *found, digest)) {
        counts.cache_hits[index_of(format)].fetch_add(1, std::memory_order_relaxed);
        job.streams.emplace_back(format, std::move(*found));
        continue;
      }
      counts.cache_misses[index_of(format)].fetch_add(1, std::memory_order_relaxed);
    }
    auto stream = compress_delta(format, job.source.content, job.dictionary.content, digest);
    if (!stream) {
      job.error = stream.error();
      return;
    }
    switch (check_delta(format, *stream, job.source.content, job.dictionary.content, digest)) {
      case StreamCheck::Matches:
        break;
      case StreamCheck::OutOfMemory:
        job.error = IoError::from_errno(ENOMEM);
        return;
      case StreamCheck::Differs:
        job.error = IoError::custom(IoErrorKind::Other,
                                    "the " + std::string(extension(format)) + " stream does not decode to the file");
        return;
    }
    if (cached) cache->store_delta(format, source_digest, job.digest_hex, *stream);
    job.streams.emplace_back(format, std::move(*stream));
  }
  job.dictionary.content = Bytes();
}

// Runs on an I/O pool thread. The size of the ordinary sibling `name` in
// `dir_fd`, when a regular file stands there.
std::optional<std::uint64_t> sibling_size(int dir_fd, const std::string& name) {
  struct stat st {};
  if (::fstatat(dir_fd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
  return static_cast<std::uint64_t>(st.st_size);
}

// Runs on an I/O pool thread. Each stream smaller than the file and its
// ordinary sibling becomes its delta sibling; any other leaves none there.
void write_pair(DeltaJob& job, DeltaCounts& counts, std::optional<double> min_ratio) {
  const int dir_fd = job.directory.get();
  for (auto& [format, stream] : job.streams) {
    std::uint64_t limit = job.source.content.size();
    // minRatio: at most r times the file's size, so below the next byte.
    if (min_ratio) limit = std::min(limit, static_cast<std::uint64_t>(*min_ratio * static_cast<double>(limit)) + 1);
    if (auto ordinary = sibling_size(dir_fd, sibling_path(job.name, ordinary_type(format)))) {
      limit = std::min(limit, *ordinary);
    }
    const std::string name = delta_sibling_name(job.name, job.digest_hex, format);
    const bool keep = stream.size() < limit;
    auto done = keep ? replace_file(dir_fd, name, stream, job.source.permissions) : remove_file(dir_fd, name);
    stream = Bytes();
    if (!done) {
      job.error = done.error();
      return;
    }
    (keep ? counts.written : counts.not_smaller)[index_of(format)].fetch_add(1, std::memory_order_relaxed);
  }
}

template <typename F>
asio::awaitable<void> call(F f) {
  f();
  co_return;
}

// Runs on a runtime worker thread: `f` on `executor`, resumed here after.
// The callable lives in a coroutine's parameters, never in a lambda
// coroutine's captures (g++ 12 loses those).
template <typename F>
asio::awaitable<void> on(PoolExecutor executor, F f) {
  asio::awaitable<void> step = call(std::move(f));
  auto spawned = asio::co_spawn(executor, std::move(step), asio::use_awaitable);
  co_await std::move(spawned);
}

// Runs on a runtime worker thread. A grant of `bytes` from the admission,
// waiting while the jobs in flight leave too little room; empty when it
// can never fit.
asio::awaitable<std::optional<MemoryGrant>> admit(MemoryAdmission& memory, std::uint64_t bytes) {
  const auto executor = co_await asio::this_coro::executor;
  while (true) {
    auto woken = std::make_shared<asio::experimental::concurrent_channel<void(asio::error_code, bool)>>(executor, 1);
    auto grant = memory.admit(bytes, [&woken] { return [woken] { woken->try_send(asio::error_code{}, true); }; });
    if (grant) co_return std::optional<MemoryGrant>(std::move(*grant));
    if (grant.error() == MemoryAdmission::Refusal::TooLarge) co_return std::nullopt;
    co_await woken->async_receive(asio::use_awaitable);
  }
}

struct PassShared {
  PassShared(Compressor c, std::vector<Options::DictionaryPair> p, std::vector<DeltaFormat> f, logging::Span s)
      : compressor(std::move(c)), pairs(std::move(p)), formats(std::move(f)), span(std::move(s)) {}
  Compressor compressor;
  std::shared_ptr<const Tree> tree = nullptr;
  std::vector<Options::DictionaryPair> pairs;
  std::vector<DeltaFormat> formats;
  std::atomic<std::size_t> next{0};
  DeltaCounts counts;
  logging::Span span;
};

void log_failure(const PassShared& shared, const DeltaJob& job) {
  if (!logging::event_enabled(LogLevel::Error, kCompressorTarget, {"message"})) return;
  const auto entered = shared.span.enter();
  logging::emit_event(
      LogLevel::Error, kCompressorTarget,
      {{"message", "Error compressing file " + logging::debug_string(job.pair.file) + " against " +
                       logging::debug_string(job.pair.dictionary) + ": " + CompressionError(*job.error).debug()}});
}

// Runs on runtime worker threads: takes pairs until none is left.
asio::awaitable<void> lane(std::shared_ptr<PassShared> shared) {
  const BlockingPools pools = shared->compressor.pools();
  while (true) {
    const std::size_t i = shared->next.fetch_add(1);
    if (i >= shared->pairs.size()) break;
    auto job = std::make_shared<DeltaJob>();
    job->pair = shared->pairs[i];
    // Each step is made before it is awaited: g++ 12 destroys a temporary
    // in a co_await's operand twice (here, a lambda holding shared_ptrs).
    const std::uint64_t threshold = shared->compressor.settings().threshold;
    asio::awaitable<void> opened =
        on(pools.io, [job, shared, threshold] { open_pair(*job, *shared->tree, threshold); });
    co_await std::move(opened);
    if (job->below_threshold) continue;
    if (!job->error) {
      const std::uint64_t bytes = estimate(*job, shared->formats);
      asio::awaitable<std::optional<MemoryGrant>> admitted = admit(*pools.memory, bytes);
      std::optional<MemoryGrant> grant = co_await std::move(admitted);
      if (grant) {
        job->grant = std::move(*grant);
      } else {
        job->error = IoError::from_errno(ENOMEM);
      }
    }
    if (!job->error) {
      asio::awaitable<void> read = on(pools.io, [job] { read_pair(*job); });
      co_await std::move(read);
    }
    if (!job->error) {
      asio::awaitable<void> encoded = on(pools.compute, [job, shared] {
        encode_pair(*job, shared->formats, shared->compressor.settings().cache.get(), shared->counts);
      });
      co_await std::move(encoded);
    }
    if (!job->error) {
      const std::optional<double> min_ratio = shared->compressor.settings().min_ratio;
      asio::awaitable<void> written =
          on(pools.io, [job, shared, min_ratio] { write_pair(*job, shared->counts, min_ratio); });
      co_await std::move(written);
    }
    if (job->error) log_failure(*shared, *job);
  }
}

std::string counts_text(DeltaFormat format, const DeltaCounts& counts, bool cached) {
  const std::size_t i = index_of(format);
  std::string text(extension(format));
  text.resize(8, ' ');
  text += ' ';
  text += std::to_string(counts.written[i].load());
  text += " deltas written, ";
  text += std::to_string(counts.not_smaller[i].load());
  text += " not smaller";
  if (cached) {
    text += ", ";
    text += std::to_string(counts.cache_hits[i].load());
    text += " cache hits, ";
    text += std::to_string(counts.cache_misses[i].load());
    text += " cache misses";
  }
  return text;
}

}  // namespace

std::string delta_sibling_name(std::string_view name, std::string_view digest_hex, DeltaFormat format) {
  std::string text(name);
  text += '.';
  text += digest_hex;
  text += '.';
  text += extension(format);
  return text;
}

asio::awaitable<void> compress_deltas(Compressor compressor, std::vector<Options::DictionaryPair> pairs,
                                      std::vector<DeltaFormat> formats) {
  // A list of paths keeps only its files' pairs, as it keeps only their siblings.
  if (compressor.paths()) {
    const std::vector<std::string>& listed = *compressor.paths();
    std::erase_if(pairs, [&](const Options::DictionaryPair& pair) { return !is_listed(pair.file, listed); });
  }
  if (compressor.shard()) {
    std::erase_if(pairs,
                  [&](const Options::DictionaryPair& pair) { return !in_shard(pair.file, *compressor.shard()); });
  }
  const BlockingPools pools = compressor.pools();
  const auto start = std::chrono::steady_clock::now();
  auto shared = std::make_shared<PassShared>(
      compressor, std::move(pairs), std::move(formats),
      logging::Span::open(LogLevel::Info, "compress", kCompressorTarget, {{"compression_type", "Dictionary"}}));
  // The run's tree (opened here when no pass ran), and the budget read now:
  // what the ordinary passes had in flight is free again.
  asio::awaitable<void> opened = on(pools.io, [shared, pools] {
    shared->tree = shared->compressor.tree()->get(shared->compressor.root_dir());
    pools.memory->offer_budget(budget_from(read_memory()));
  });
  co_await std::move(opened);

  const auto executor = co_await asio::this_coro::executor;
  const std::size_t lanes = std::min(compressor.batch_size(), shared->pairs.size());
  auto ended = std::make_shared<asio::experimental::concurrent_channel<void(asio::error_code, std::exception_ptr)>>(
      executor, lanes);
  for (std::size_t i = 0; i < lanes; ++i) {
    asio::co_spawn(executor, lane(shared), [ended](std::exception_ptr e) { ended->try_send(asio::error_code{}, e); });
  }
  std::exception_ptr fault;
  for (std::size_t i = 0; i < lanes; ++i) {
    std::exception_ptr e = co_await ended->async_receive(asio::use_awaitable);
    if (e && !fault) fault = e;
  }
  if (fault) std::rethrow_exception(fault);

  if (logging::event_enabled(LogLevel::Info, kCompressorTarget, {"message"})) {
    const auto entered = shared->span.enter();
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
    logging::emit_event(LogLevel::Info, kCompressorTarget,
                        {{"message", "deltas   compressed " + std::to_string(shared->pairs.size()) + " files in " +
                                         std::to_string(ms.count()) + "ms"}});
    for (DeltaFormat format : shared->formats) {
      logging::emit_event(LogLevel::Info, kCompressorTarget,
                          {{"message", counts_text(format, shared->counts, compressor.settings().cache != nullptr)}});
    }
  }
}

}  // namespace tamble
