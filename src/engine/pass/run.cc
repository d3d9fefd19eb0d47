#include "engine/pass/run.h"

#include "engine/runtime/available_cpus.h"
#include "engine/pass/compress_pass.h"
#include "engine/pass/delta_pass.h"
#include "engine/pass/fatal_stop.h"
#include "engine/pass/run_cache.h"
#include "logging/log.h"

#include <asio/co_spawn.hpp>
#include <asio/use_awaitable.hpp>

#include <algorithm>
#include <source_location>
#include <string>

namespace tamble {
namespace {

constexpr std::string_view kRunTarget = "orvel_tamble";

void log_info(const std::string& message, std::source_location where = std::source_location::current()) {
  logging::log_record(logging::LogLevel::Info, kRunTarget, message, kRunTarget, where.file_name(), where.line());
}

// A pass that did not complete stops the run: a fault of an encoding job,
// or a pass without files ("compressor brotli: NoFiles").
[[noreturn]] void stop(CompressionType type, const PassError& error,
                       std::source_location where = std::source_location::current()) {
  if (const auto* fault = std::get_if<EncodingFault>(&error)) {
    fatal_stop("encoding job failed: " + fault->what, where);
  }
  fatal_stop("compressor " + std::string(label(type)) + ": " + std::get<CompressionError>(error).debug(), where);
}

// Runs on an I/O pool thread: opening (or creating) the cache blocks on the
// file system, and so does keeping it to its size.
asio::awaitable<std::shared_ptr<RunCache>> open_cache(std::string path, std::uint64_t max_bytes) {
  co_return RunCache::open(path, max_bytes);
}
asio::awaitable<void> trim_cache(std::shared_ptr<RunCache> cache) {
  cache->trim();
  co_return;
}

}  // namespace

asio::awaitable<void> run_tambler(BlockingPools pools, Options options, std::string directory,
                                  std::shared_ptr<ProgressObserver> observer) {
  logging::install_logging();
  RunSettings run{.pools = pools};
  FileSettings& settings = run.files;
  settings.incremental = options.incremental;
  settings.skip_larger = options.skip_larger;
  settings.min_ratio = options.min_ratio;
  settings.threshold = options.threshold;
  if (options.cache && std::ranges::any_of(kFormats, [&](const FormatRow& f) { return options.*f.enabled; })) {
    settings.cache =
        co_await asio::co_spawn(pools.io, open_cache(*options.cache, options.cache_max_bytes), asio::use_awaitable);
  }
  const std::shared_ptr<RunCache> cache = settings.cache;
  std::vector<Options::DictionaryPair> dictionaries = std::move(options.dictionaries);
  const bool zstd = options.zstd;
  // batchSize is decoded for the caller's sake only: the window follows the
  // CPUs the process may use, as do the parts of one split file at once.
  std::optional<std::size_t> cpus = available_cpus();
  // A cap lowers the CPUs, never raises them.
  if (options.cpus) cpus = std::min<std::size_t>(cpus.value_or(*options.cpus), *options.cpus);
  settings.split_brotli = options.split_brotli;
  settings.split_cpus = cpus.value_or(1);
  settings.part_jobs = cpus.value_or(1);
  // The gzip pass's largest files are encoded at the Brotli pass's end,
  // where its last jobs leave CPUs free. Not with incremental or a cache,
  // which may well keep those siblings or find their streams.
  if (options.brotli && options.gzip && !options.incremental && !options.cache) {
    settings.gzip_head_start = std::make_shared<GzipHeadStart>();
  }
  run.root_dir = std::move(directory);
  run.extensions = std::move(options.file_extensions);
  run.batch_size = files_in_flight(cpus);
  run.observer = std::move(observer);
  run.remove_orphans = options.remove_orphans;
  run.keep_orphans_since_ms = options.keep_orphans_since_ms;
  run.shard = options.shard;
  run.report_files = options.report_files;
  if (options.paths) run.paths = std::make_shared<const std::vector<std::string>>(std::move(*options.paths));
  const Compressor compressor(std::move(run));

  // Each enabled format's pass, in the order of kFormats.
  for (const FormatRow& format : kFormats) {
    if (!(options.*format.enabled)) continue;
    log_info("starting " + std::string(format.label) + " compression");
    auto result = co_await compress(compressor, format.type);
    if (!result) stop(format.type, result.error());
  }
  if (!dictionaries.empty()) {
    log_info("starting dictionary compression");
    std::vector<DeltaFormat> formats{DeltaFormat::Dcb};
    if (zstd) formats.push_back(DeltaFormat::Dcz);
    // Made first: g++ 12 mishandles temporaries in a co_await's operand.
    asio::awaitable<void> deltas = compress_deltas(compressor, std::move(dictionaries), std::move(formats));
    co_await std::move(deltas);
  }
  if (cache && cache->stored_any()) co_await asio::co_spawn(pools.io, trim_cache(cache), asio::use_awaitable);
}

}  // namespace tamble
