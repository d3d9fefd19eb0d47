#include "engine/pass/compress_pass.h"

#include "engine/base/encode_cost.h"
#include "engine/formats/file_estimate.h"
#include "engine/pass/admission.h"
#include "engine/pass/compress_file.h"
#include "engine/tree/find_files.h"
#include "engine/tree/orphan.h"
#include "engine/pass/memory_budget.h"
#include "engine/pass/listed_paths.h"
#include "engine/pass/shard.h"
#include "logging/debug_string.h"
#include "logging/log.h"

#include <asio/co_spawn.hpp>
#include <asio/detached.hpp>
#include <asio/steady_timer.hpp>
#include <asio/experimental/concurrent_channel.hpp>
#include <asio/this_coro.hpp>
#include <asio/use_awaitable.hpp>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <memory>
#include <mutex>
#include <utility>

namespace tamble {
namespace {

using logging::LogLevel;

struct LaneEnd {};
// A split stream that did not decode to its file (the file's path): the
// whole-file stream was written instead.
struct SplitMismatch {
  std::string path;
};

// What a lane hands back to its pass: its end, a file that failed, an
// encoding job's fault, or a split stream that failed its check.
using Outcome = std::variant<LaneEnd, IoError, EncodingFault, SplitMismatch>;

using OutcomeChannel = asio::experimental::concurrent_channel<void(asio::error_code, Outcome)>;

// Shared by a pass and its lanes. The lanes' jobs hold it, so it outlives
// the pass's frame when the pass ends on a fault or the runtime shuts down
// mid-pass.
struct PassState {
  PassState(std::vector<FoundFile> found, std::vector<std::uint64_t> planned, std::vector<FoundFile> ahead,
            std::shared_ptr<const Tree> walked, BlockingPools blocking, CompressionType kind,
            FileSettings file_settings, const asio::any_io_executor& executor, std::size_t lanes, bool memory_cgroup,
            std::shared_ptr<PassProgress> counters)
      : files(std::move(found)),
        parts(std::move(planned)),
        head_start(std::move(ahead)),
        tree(std::move(walked)),
        pools(blocking),
        type(kind),
        settings(file_settings),
        progress(std::move(counters)),
        // Room for a failure of every file (and a split stream's mismatch)
        // and the end of every lane, so that a lane never waits to report.
        channel(executor, files.size() * (file_settings.split_brotli ? 2 : 1) + lanes),
        part_jobs(file_settings.part_jobs) {
    settings.start_writeback = memory_cgroup;
    // Called only from a file's job, which holds this state through its
    // `done`.
    settings.split_mismatch = [this](const std::string& path) { report(SplitMismatch{path}); };
  }

  void report(Outcome outcome) { channel.try_send(asio::error_code{}, std::move(outcome)); }

  // The estimated nanoseconds of the file at `index` (encode_cost.h).
  std::uint64_t work_of(std::size_t index) const {
    return encode_cost(type, files[index].size, parts.empty() ? 1 : parts[index]);
  }

  // In admission order; a lane takes the next one.
  std::vector<FoundFile> files;
  // Split Brotli: each file's planned parts, in the same order; empty when
  // every file is encoded whole.
  const std::vector<std::uint64_t> parts;
  // A Brotli pass with a gzip head start: the largest files, whose gzip
  // streams are made once the lanes have taken every file.
  const std::vector<FoundFile> head_start;
  const std::shared_ptr<const Tree> tree;
  const BlockingPools pools;
  const CompressionType type;
  FileSettings settings;
  const std::shared_ptr<PassProgress> progress;  // null without an observer
  // Counted by the lanes, read by the pass once every lane has ended.
  std::atomic<std::size_t> unchanged{0};
  std::atomic<std::size_t> not_smaller{0};
  std::atomic<std::size_t> below_threshold{0};
  std::atomic<std::size_t> cache_hits{0};
  std::atomic<std::size_t> cache_misses{0};
  // Set on a fault: the lanes take no further file.
  std::atomic<bool> stopped{false};
  OutcomeChannel channel;

  // The next file in admission order.
  std::mutex mutex;
  std::size_t next = 0;  // guarded by mutex
  // The most parts of one split file encoded at once: the compute threads.
  const std::size_t part_jobs;
  // The files' encodes take the compute threads in admission order.
  const std::shared_ptr<EncodeOrder> encode_order = std::make_shared<EncodeOrder>();
};

void file_done(std::shared_ptr<PassState> state, std::size_t index, FileOutcome outcome);

// Runs where a Brotli lane found no file left to take: the gzip streams of
// the pass's largest files, for the gzip pass to take, on compute threads
// that the pass's last jobs leave free (queued behind every job already
// posted). Only what fits the memory now: the rest is encoded by the gzip
// pass as usual.
void start_head_start(const PassState& state) {
  FileSettings settings;
  settings.gzip_head_start = state.settings.gzip_head_start;
  settings.head_start_job = true;
  settings.gzip_head_start->expect_from(state.head_start.back().size);
  for (const FoundFile& file : state.head_start) {
    auto grant = state.pools.memory->admit(file_estimate(CompressionType::Gzip, file.size),
                                           [] { return MemoryAdmission::Wake([] {}); });
    if (!grant) break;
    compress_file(
        state.pools, state.tree, file, CompressionType::Gzip, [](FileOutcome) {}, settings, std::move(*grant));
  }
}

// Runs on a runtime worker thread (a lane's start), an I/O pool thread or a
// compute pool thread (the end of the lane's last file, or of another job
// that gave memory back). The pass's one point of admission: a lane takes
// the next file in admission order once its memory estimate fits beside
// the jobs in flight of every run (the runtime's MemoryAdmission), else it
// waits until one of them ends; a file that cannot fit even alone fails at
// once. The end of a file's operation takes the one after, so a finished
// file is replaced without a round trip through the pass or a worker
// thread.
void take_next(std::shared_ptr<PassState> state) {
  std::unique_lock lock(state->mutex);
  while (!state->stopped.load(std::memory_order_relaxed) && state->next < state->files.size()) {
    FileSettings settings = state->settings;
    if (!state->parts.empty()) settings.parts = state->parts[state->next];
    // A split file runs its parts up to the compute threads at once.
    std::size_t part_jobs = state->part_jobs;
    const std::uint64_t estimate = file_job_estimate(settings, state->type, state->files[state->next].size,
                                                     state->pools.memory->budget(), part_jobs);
    auto grant = state->pools.memory->admit(estimate, [&state] { return [state] { take_next(state); }; });
    if (!grant && grant.error() == MemoryAdmission::Refusal::Wait) return;
    if (!grant) {
      const IoError error = IoError::from_errno(ENOMEM);
      if (state->progress) {
        // Begun and done at once.
        state->progress->file_admitted(state->files[state->next].size, state->work_of(state->next));
        state->progress->work_finished(state->work_of(state->next));
        FoundFile& file = state->files[state->next];
        state->progress->file_failed(file.size, std::move(file.path), error);
      }
      ++state->next;
      state->report(error);
      continue;
    }
    const std::size_t index = state->next++;
    settings.encode_order = state->encode_order;
    settings.rank = index;
    if (state->progress) state->progress->file_admitted(state->files[index].size, state->work_of(index));
    // An observer is told which file failed: the list keeps its path.
    FoundFile file = state->progress ? state->files[index] : std::move(state->files[index]);
    lock.unlock();
    auto tree = state->tree;
    const BlockingPools pools = state->pools;
    const CompressionType type = state->type;
    settings.part_jobs = part_jobs;
    auto done = [state = std::move(state), index](FileOutcome outcome) mutable {
      file_done(std::move(state), index, std::move(outcome));
    };
    compress_file(pools, std::move(tree), std::move(file), type, std::move(done), settings, std::move(*grant));
    return;
  }
  const bool drained = !state->stopped.load(std::memory_order_relaxed) && state->next >= state->files.size();
  lock.unlock();
  if (drained && !state->head_start.empty() && state->settings.gzip_head_start->claim()) start_head_start(*state);
  state->report(LaneEnd{});
}

// The cache's part in a file with a sibling written or rightly none.
CacheUse cache_use(const FileOutcome& outcome) {
  if (const auto* written = std::get_if<SiblingWritten>(&outcome)) return written->cache;
  if (const auto* not_smaller = std::get_if<SiblingNotSmaller>(&outcome)) return not_smaller->cache;
  return CacheUse::None;
}

// Runs on an I/O or compute pool thread, when a file's buffers are freed
// and its memory given back (which let the waiting lanes try again):
// counts its outcome and takes the lane's next file.
void file_done(std::shared_ptr<PassState> state, std::size_t index, FileOutcome outcome) {
  if (state->progress) state->progress->work_finished(state->work_of(index));
  if (const CacheUse use = cache_use(outcome); use != CacheUse::None) {
    (use == CacheUse::Hit ? state->cache_hits : state->cache_misses).fetch_add(1, std::memory_order_relaxed);
    if (state->progress) state->progress->file_cached(use == CacheUse::Hit);
  }
  if (auto* fault = std::get_if<EncodingFault>(&outcome)) {
    state->stopped.store(true, std::memory_order_relaxed);
    state->report(std::move(*fault));
  } else if (auto* failure = std::get_if<IoError>(&outcome)) {
    if (state->progress) {
      FoundFile& file = state->files[index];
      state->progress->file_failed(file.size, std::move(file.path), *failure);
    }
    state->report(std::move(*failure));
  } else if (auto* written = std::get_if<SiblingWritten>(&outcome)) {
    if (state->progress) {
      if (state->progress->names_written_files()) {
        state->progress->file_named(state->files[index].path, written->source_size, written->sibling_size);
      }
      state->progress->file_written(state->files[index].size, written->source_size, written->sibling_size);
    }
  } else {
    if (std::holds_alternative<SiblingUnchanged>(outcome)) {
      state->unchanged.fetch_add(1, std::memory_order_relaxed);
      if (state->progress) state->progress->file_unchanged(state->files[index].size);
    } else if (std::get<SiblingNotSmaller>(outcome).below_threshold) {
      state->below_threshold.fetch_add(1, std::memory_order_relaxed);
      if (state->progress) state->progress->file_below_threshold(state->files[index].size);
    } else {
      state->not_smaller.fetch_add(1, std::memory_order_relaxed);
      if (state->progress) state->progress->file_not_smaller(state->files[index].size);
    }
  }
  take_next(std::move(state));
}

// What a pass's walk found: the run's tree, the selected files in admission
// order, the memory budget read at the pass's start, and the orphans.
struct Walked {
  std::shared_ptr<const Tree> tree;
  FoundFiles found;
  std::uint64_t memory_budget = kUnlimited;
  bool memory_cgroup = false;  // a memory cgroup limits the process
  // removeOrphans: the paths removed, and those that could not be.
  std::vector<std::string> orphans_removed = {};
  std::vector<FailedFile> orphans_failed = {};
  // Under a memory cgroup: the baseline of the other processes' memory there.
  std::optional<CgroupNeighbours> neighbours = {};
};

// Runs on an I/O pool thread: the walk blocks on the file system, and a
// runtime worker stays free for the steps of other runs meanwhile.
// The first walk of a run opens its tree; later passes walk the same one.
// With an orphan suffix (".br"), the orphans of that format are removed
// before the pass compresses anything.
asio::awaitable<Walked> walk(std::shared_ptr<TreeSlot> slot, std::string root, std::vector<std::string> extensions,
                             std::string orphan_suffix, std::optional<std::uint64_t> keep_orphans_since_ms,
                             std::optional<CgroupSources> cgroups) {
  auto tree = slot->get(root);
  FoundFiles found = find_files(*tree, extensions, orphan_suffix);
  order_for_admission(found.files);
  std::vector<std::string> removed;
  std::vector<FailedFile> not_removed;
  for (FoundFile& orphan : found.orphans) {
    auto gone = remove_orphan(*tree, orphan, orphan_suffix, keep_orphans_since_ms);
    if (!gone) {
      not_removed.push_back(FailedFile{std::move(orphan.path), std::move(gone.error())});
    } else if (*gone) {
      removed.push_back(std::move(orphan.path));
    }
  }
  // Read now, at the pass's start: what the last pass left in flight is free.
  const MemoryReadings memory = read_memory();
  Walked walked{std::move(tree),
                std::move(found),
                budget_from(memory),
                memory.cgroup_room.has_value(),
                std::move(removed),
                std::move(not_removed),
                CgroupNeighbours::start(cgroups ? std::move(*cgroups) : CgroupSources::of_process())};
  co_return walked;
}

// Runs on runtime worker threads: the reports of a running pass, until it
// ends. Not cancelled: it ends at its next tick after the pass.
asio::awaitable<void> tick(std::shared_ptr<PassProgress> progress) {
  asio::steady_timer timer(co_await asio::this_coro::executor);
  do {
    timer.expires_after(kProgressInterval);
    co_await timer.async_wait(asio::use_awaitable);
  } while (progress->tick());
}

void log_in_span(const logging::Span& span, LogLevel level, std::string_view name, const std::string& value) {
  const auto entered = span.enter();
  logging::emit_event(level, kCompressorTarget, {{name, value}});
}

}  // namespace

std::string summary_text(CompressionType type, std::size_t files, std::chrono::nanoseconds elapsed) {
  std::string text(label(type));
  text.resize(8, ' ');
  text += " compressed ";
  text += std::to_string(files);
  text += " files in ";
  const auto ms = elapsed.count() < 0 ? 0 : std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count();
  text += std::to_string(ms);
  text += "ms";
  return text;
}

std::string skipped_text(CompressionType type, std::size_t unchanged, std::size_t not_smaller,
                         std::optional<CacheCounts> cache, std::optional<std::size_t> below_threshold) {
  std::string text(label(type));
  text.resize(8, ' ');
  text += ' ';
  text += std::to_string(unchanged);
  text += " files unchanged, ";
  text += std::to_string(not_smaller);
  text += " files not smaller";
  if (below_threshold) {
    text += ", ";
    text += std::to_string(*below_threshold);
    text += " files below threshold";
  }
  if (cache) {
    text += ", ";
    text += std::to_string(cache->hits);
    text += " cache hits, ";
    text += std::to_string(cache->misses);
    text += " cache misses";
  }
  return text;
}

std::string orphans_text(CompressionType type, std::size_t removed) {
  std::string text(label(type));
  text.resize(8, ' ');
  text += " removed ";
  text += std::to_string(removed);
  text += removed == 1 ? " orphan" : " orphans";
  return text;
}

// Runs on runtime worker threads.
asio::awaitable<std::expected<void, PassError>> compress(Compressor compressor, CompressionType type) {
  const logging::Span span =
      logging::Span::open(LogLevel::Info, "compress", kCompressorTarget, {{"compression_type", debug_text(type)}});
  const std::string orphan_suffix = compressor.remove_orphans() ? "." + std::string(extension(type)) : std::string();
  Walked walked = co_await asio::co_spawn(compressor.pools().io,
                                          walk(compressor.tree(), compressor.root_dir(), compressor.extensions(),
                                               orphan_suffix, compressor.keep_orphans_since_ms(), compressor.cgroups()),
                                          asio::use_awaitable);
  // A directory that could not be listed is a failure of the pass's, not
  // an empty directory; the pass goes on with what it found.
  for (const DirectoryError& failed : walked.found.errors) {
    if (logging::event_enabled(LogLevel::Error, kCompressorTarget, {"message"})) {
      log_in_span(span, LogLevel::Error, "message",
                  "Error reading directory " + logging::debug_string(failed.path) + ": " +
                      CompressionError(failed.error).debug());
    }
  }
  for (const FailedFile& failed : walked.orphans_failed) {
    if (logging::event_enabled(LogLevel::Error, kCompressorTarget, {"message"})) {
      log_in_span(span, LogLevel::Error, "message",
                  "Error removing orphan " + logging::debug_string(failed.path) + ": " +
                      CompressionError(failed.error).debug());
    }
  }
  const std::size_t orphans_removed = walked.orphans_removed.size();
  std::vector<FoundFile> files = std::move(walked.found.files);
  // A shard, or a list of paths, without files of its own is done: only a
  // tree without any is NoFiles.
  const bool found_none = files.empty();
  if (compressor.paths()) keep_listed(files, *compressor.paths());
  if (compressor.shard()) keep_shard(files, *compressor.shard());
  const bool cached = compressor.settings().cache != nullptr;
  // Planned from the files this pass lists (a shard plans its own).
  std::vector<std::uint64_t> parts;
  if (format_row(type).splits && compressor.settings().split_brotli) {
    std::vector<std::uint64_t> sizes;
    sizes.reserve(files.size());
    for (const FoundFile& file : files) sizes.push_back(file.size);
    parts = plan_parts(sizes, compressor.settings().split_cpus, compressor.settings().split_plan);
  }
  std::shared_ptr<PassProgress> progress;
  if (compressor.observer()) {
    std::uint64_t bytes = 0;
    std::uint64_t work = 0;
    for (std::size_t i = 0; i < files.size(); ++i) {
      bytes += files[i].size;
      work += encode_cost(type, files[i].size, parts.empty() ? 1 : parts[i]);
    }
    progress = std::make_shared<PassProgress>(compressor.observer(), type, files.size(), bytes,
                                              compressor.settings().cache, compressor.settings().threshold > 0, work);
    if (compressor.report_files()) progress->name_written_files();
    progress->directories_failed(std::move(walked.found.errors));
    progress->paths_skipped(std::move(walked.found.skipped));
    progress->orphans(std::move(walked.orphans_removed), std::move(walked.orphans_failed));
  }
  if (compressor.remove_orphans() && logging::event_enabled(LogLevel::Info, kCompressorTarget, {"message"})) {
    log_in_span(span, LogLevel::Info, "message", orphans_text(type, orphans_removed));
  }
  if (found_none) {
    if (progress) progress->end();
    const CompressionError error{NoFiles{}};
    if (logging::event_enabled(LogLevel::Error, kCompressorTarget, {"error"})) {
      log_in_span(span, LogLevel::Error, "error", error.display());
    }
    co_return std::unexpected(PassError(error));
  }

  const auto start = std::chrono::steady_clock::now();
  const std::size_t listed = files.size();

  // batch_size lanes share the list in admission order: at most batch_size
  // files are in flight, and fewer when their memory estimates would exceed
  // the budget; each is admitted (and its operation created) only when a
  // lane takes it. Only failures and the lanes' ends reach this frame.
  const auto executor = co_await asio::this_coro::executor;
  const std::size_t lanes = std::min(compressor.batch_size(), listed);
  // Shared with the other runs of the process: while they have jobs in
  // flight, the budget stays the one read when nothing was.
  MemoryAdmission& memory = *compressor.pools().memory;
  MemoryAdmission::CgroupBudget cgroup_budget;
  if (walked.neighbours) {
    cgroup_budget = [watched = std::move(*walked.neighbours)] {
      return budget_from(MemoryReadings{watched.room(), std::nullopt, std::nullopt});
    };
  }
  memory.offer_budget(walked.memory_budget, std::move(cgroup_budget));
  // The files whose gzip streams alone would take longer than the gzip
  // pass's work spread over the CPUs (the largest, listed first): the tail
  // of that pass, made at the end of this one.
  std::vector<FoundFile> head_start;
  if (type == CompressionType::Brotli && compressor.settings().gzip_head_start) {
    const std::size_t cpus = compressor.settings().split_cpus;
    unsigned __int128 total = 0;
    for (const FoundFile& file : files) total += file.size;
    for (const FoundFile& file : files) {
      if (head_start.size() >= cpus || static_cast<unsigned __int128>(file.size) * cpus <= total) break;
      head_start.push_back(file);
    }
  }
  const auto state = std::make_shared<PassState>(
      std::move(files), std::move(parts), std::move(head_start), std::move(walked.tree), compressor.pools(), type,
      compressor.settings(), executor, lanes, walked.memory_cgroup, progress);
  for (std::size_t i = 0; i < lanes; ++i) take_next(state);
  if (progress) asio::co_spawn(executor, tick(progress), asio::detached);
  for (std::size_t running = lanes; running > 0;) {
    Outcome outcome = co_await state->channel.async_receive(asio::use_awaitable);
    if (auto* fault = std::get_if<EncodingFault>(&outcome)) {
      // The run stops: the observer hears of this pass for the last time.
      if (progress) progress->end();
      co_return std::unexpected(PassError(std::move(*fault)));
    }
    if (std::holds_alternative<LaneEnd>(outcome)) {
      --running;
    } else if (auto* mismatch = std::get_if<SplitMismatch>(&outcome)) {
      if (logging::event_enabled(LogLevel::Error, kCompressorTarget, {"message"})) {
        log_in_span(span, LogLevel::Error, "message",
                    "Error checking the split stream of " + logging::debug_string(mismatch->path) +
                        ": it does not decode to the file, so the file was compressed whole");
      }
    } else if (logging::event_enabled(LogLevel::Error, kCompressorTarget, {"message"})) {
      const CompressionError error(std::move(std::get<IoError>(outcome)));
      log_in_span(span, LogLevel::Error, "message", "Error compressing file: " + error.debug());
    }
  }

  const auto elapsed = std::chrono::steady_clock::now() - start;
  if (type == CompressionType::Gzip && compressor.settings().gzip_head_start) {
    compressor.settings().gzip_head_start->close();
  }
  if (progress) progress->end();
  if (logging::event_enabled(LogLevel::Info, kCompressorTarget, {"message"})) {
    log_in_span(span, LogLevel::Info, "message", summary_text(type, listed, elapsed));
  }
  const FileSettings settings = compressor.settings();
  const bool threshold = settings.threshold > 0;
  if ((settings.incremental || settings.skip_larger || settings.min_ratio || threshold || cached) &&
      logging::event_enabled(LogLevel::Info, kCompressorTarget, {"message"})) {
    // The lanes' counts are complete: each counted before it reported its end.
    const auto counts = cached ? std::optional(CacheCounts{state->cache_hits.load(std::memory_order_relaxed),
                                                           state->cache_misses.load(std::memory_order_relaxed)})
                               : std::nullopt;
    log_in_span(
        span, LogLevel::Info, "message",
        skipped_text(type, state->unchanged.load(std::memory_order_relaxed),
                     state->not_smaller.load(std::memory_order_relaxed), counts,
                     threshold ? std::optional(state->below_threshold.load(std::memory_order_relaxed)) : std::nullopt));
  }
  co_return std::expected<void, PassError>{};
}

}  // namespace tamble
