#include "engine/pass/compress_file.h"

#include "engine/formats/brotli.h"
#include "engine/formats/brotli_check.h"
#include "engine/formats/compress_data.h"
#include "engine/pass/memory_budget.h"
#include "engine/tree/file_io.h"
#include "engine/tree/open_beneath.h"
#include "engine/tree/sibling_record.h"

#include <asio/defer.hpp>
#include <asio/post.hpp>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <exception>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

namespace tamble {
namespace {

// One file in flight, handed from stage to stage: read on the I/O pool,
// encode on the compute pool, write on the I/O pool.
struct FileJob {
  // First, so that it is given back after the buffers below are freed.
  MemoryGrant grant;
  BlockingPools pools;
  bool one_thread;  // every stage on one compute thread
  std::shared_ptr<const Tree> tree;
  FoundFile file;
  CompressionType type;
  FileDone done;
  FileSettings settings;
  // The size its grant was given for (the walk's, until it is found
  // larger): the read takes no more.
  std::uint64_t admitted_size = 0;
  FileDescriptor directory{};  // the file's, from the read to the write
  SourcePermissions permissions{};
  Bytes content{};  // the source, until it is encoded
  std::uint64_t source_size = 0;
  Bytes stream{};        // the sibling's bytes, until they are written
  std::string digest{};  // incremental or cache: the source's content digest
  bool not_smaller = false;
  bool below_threshold = false;
  CacheUse cache_use = CacheUse::None;
  bool split = false;  // the stream is the split one, checked
};

using Job = std::unique_ptr<FileJob>;

void read_stage(Job job);
void start_encode(Job job);
void encode_stage(Job job);
void encoded(Job job, std::expected<Bytes, IoError> stream);
void write_stage(Job job);

// On the thread of the last stage: frees the job's buffers, then reports
// (the lane takes its next file from there).
void finish(Job job, FileOutcome outcome) {
  FileDone done = std::move(job->done);
  job.reset();
  done(std::move(outcome));
}

// Runs on a compute pool thread: the end of a file goes back to the I/O
// pool, where its lane takes the next file; a small file ends where it ran.
void finish_on_io(Job job, FileOutcome outcome) {
  if (job->one_thread) return finish(std::move(job), std::move(outcome));
  const PoolExecutor io = job->pools.io;
  FileDone done = std::move(job->done);
  // Its memory is given back before the lane takes its next file.
  job.reset();
  asio::post(io, [done = std::move(done), outcome = std::move(outcome)]() mutable { done(std::move(outcome)); });
}

// Whether a whole or a split stream serves: a pass that splits (Brotli) takes
// either, whatever its plan for the file now (the plan follows the tree and
// the CPUs; any split stream of the same bytes decodes to them).
bool split_allowed(const FileSettings& settings, CompressionType type) {
  return format_row(type).splits && settings.split_brotli;
}

// What incremental makes of the sibling already there.
enum class Kept {
  No,       // encode the file as usual
  Yes,      // the sibling stays, unchanged
  TooLarge  // the recorded stream is one skip_larger or min_ratio drops
};

// Runs on an I/O pool thread. Incremental: Yes when the sibling there
// records this very content and these settings and still is what it
// recorded, byte for byte; it then gets the source's permission bits and
// owner as a written one would. Anything amiss (no attribute, another size
// or content, a link, a change of mode that fails) is No: the file is
// compressed as usual. So is an inode with another name, or one that is not
// a regular file: it may be anyone's (a hard link planted in the tree), so
// its owner and mode are never changed, and the atomic write replaces this
// name alone. A recorded stream that skip_larger or min_ratio would drop
// (written by a run without them) is TooLarge: encoding it again would give
// the same size.
Kept keep_unchanged_sibling(const FileJob& job) {
  const FileDescriptor fd(open_existing_sibling(job.directory.get(), sibling_path(job.file.name(), job.type)));
  struct stat st;
  if (!fd.valid() || ::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_nlink != 1) return Kept::No;
  if (!record_matches(fd.get(), st, job.type, job.digest, split_allowed(job.settings, job.type))) return Kept::No;
  if (too_large(job.settings, static_cast<std::uint64_t>(st.st_size), job.content.size())) return Kept::TooLarge;
  return match_permissions(fd.get(), job.permissions) ? Kept::Yes : Kept::No;
}

// A file whose Brotli stream is encoded in parts. The parts are jobs of
// their own on the compute pool, at most part_jobs at once, started from
// the last down (as the plan schedules them); the job that ends the last
// part joins the streams, checks the result and carries the file on.
struct SplitEncode {
  SplitEncode(Job file_job, std::uint64_t part_count)
      : job(std::move(file_job)),
        parts(part_count),
        bounds(part_bounds(job->content.size(), part_count, job->settings.split_plan)),
        streams(part_count),
        unstarted(part_count) {}

  Job job;
  const std::uint64_t parts;
  const std::vector<std::uint64_t> bounds;             // where each part begins, and the end
  std::vector<std::expected<Bytes, IoError>> streams;  // each written by its part's job
  std::mutex mutex;
  std::uint64_t unstarted;             // guarded by mutex: parts [0, unstarted) wait
  std::uint64_t running = 0;           // guarded by mutex
  bool failed = false;                 // guarded by mutex: a part failed, start no more
  std::optional<EncodingFault> fault;  // guarded by mutex
};

void join_parts(std::shared_ptr<SplitEncode> split);

// Any thread: an encode of `job`'s file (the whole file, or a part) onto the
// compute pool, in the pass's order where it has one.
void post_encode(const FileJob& job, EncodeOrder::Encode encode) {
  const PoolExecutor compute = job.pools.compute;
  const std::shared_ptr<EncodeOrder> order = job.settings.encode_order;
  if (order) {
    order->post(compute, job.settings.rank, std::move(encode));
  } else {
    asio::post(compute, std::move(encode));
  }
}

// Runs on a compute pool thread: part `k`, then every part still waiting
// when it ends, one after another on this thread.
void encode_parts(std::shared_ptr<SplitEncode> split, std::uint64_t k) {
  const FileJob& job = *split->job;
  while (true) {
    std::expected<Bytes, IoError> stream;
    std::optional<EncodingFault> fault;
    try {
      stream =
          brotli_compress_part(job.content, split->bounds[k], split->bounds[k + 1], job.settings.split_plan.prefix_cap);
    } catch (const std::exception& e) {
      fault = EncodingFault{e.what()};
    } catch (...) {
      fault = EncodingFault{"unknown exception"};
    }
    std::unique_lock lock(split->mutex);
    split->failed = split->failed || fault || !stream;
    if (fault && !split->fault) split->fault = std::move(fault);
    split->streams[k] = std::move(stream);
    if (!split->failed && split->unstarted > 0) {
      k = --split->unstarted;
      continue;
    }
    if (--split->running > 0) return;
    lock.unlock();
    return join_parts(std::move(split));
  }
}

// Runs on a compute pool thread (the reader's, for a small file): starts the
// parts of a file read whole.
void start_parts(Job job, std::uint64_t parts) {
  auto split = std::make_shared<SplitEncode>(std::move(job), parts);
  const std::uint64_t jobs = std::clamp<std::uint64_t>(split->job->settings.part_jobs, 1, parts);
  {
    std::lock_guard lock(split->mutex);
    split->running = jobs;
    split->unstarted = parts - jobs;
  }
  for (std::uint64_t k = parts; k-- > parts - jobs;) {
    post_encode(*split->job, [split, k]() mutable { encode_parts(std::move(split), k); });
  }
}

// Runs on a compute pool thread, once every part has ended: the parts'
// streams in order, checked by decoding, or the first failure. A stream
// that does not decode to the file is never kept: the file is encoded
// whole instead.
void join_parts(std::shared_ptr<SplitEncode> split) {
  Job job = std::move(split->job);
  if (split->fault) return finish_on_io(std::move(job), std::move(*split->fault));
  std::size_t size = 0;
  for (auto& stream : split->streams) {
    if (!stream) return encoded(std::move(job), std::move(stream));
    size += stream->size();
  }
  std::expected<Bytes, IoError> joined;
  StreamCheck check = StreamCheck::Differs;
  try {
    joined.emplace();
    joined->reserve(size);
    for (auto& stream : split->streams) {
      joined->insert(joined->end(), stream->begin(), stream->end());
      Bytes().swap(*stream);
    }
    if (job->settings.damage_split_streams && !joined->empty()) (*joined)[joined->size() / 2] ^= 0x20;
    check = brotli_check_stream(*joined, job->content);
    if (check == StreamCheck::Differs) {
      if (job->settings.split_mismatch) job->settings.split_mismatch(job->file.path);
      joined = compress_data(job->type, job->content);
    }
  } catch (const std::bad_alloc&) {
    check = StreamCheck::OutOfMemory;
  } catch (const std::exception& e) {
    return finish_on_io(std::move(job), EncodingFault{e.what()});
  }
  if (check == StreamCheck::OutOfMemory) joined = std::unexpected(IoError::from_errno(ENOMEM));
  job->split = check == StreamCheck::Matches;
  encoded(std::move(job), std::move(joined));
}

// Runs on an I/O pool thread (a small file's: on a compute pool thread).
// The file holds more than it was admitted for (it grew after the walk):
// with its real size it asks for memory again, and is read once that fits
// beside the jobs in flight; it fails alone when it never can (TooLarge:
// the out-of-memory error, as for a file too large at the walk).
void readmit(Job job) {
  MemoryAdmission& memory = *job->pools.memory;
  const std::uint64_t estimate =
      file_job_estimate(job->settings, job->type, job->admitted_size, memory.budget(), job->settings.part_jobs);
  auto grant = memory.admit(estimate, [&job] {
    // Woken on the thread that gave memory back: asked again where it reads.
    return [job = std::move(job)]() mutable {
      const PoolExecutor pool = job->one_thread ? job->pools.compute : job->pools.io;
      asio::post(pool, [job = std::move(job)]() mutable { readmit(std::move(job)); });
    };
  });
  if (!grant && grant.error() == MemoryAdmission::Refusal::Wait) return;
  if (!grant) return finish(std::move(job), IoError::from_errno(ENOMEM));
  job->grant = std::move(*grant);
  read_stage(std::move(job));
}

// Runs on an I/O pool thread (a small file's: on a compute pool thread).
void read_stage(Job job) {
  std::expected<SourceFile, IoError> source;
  try {
    auto directory = open_beneath(job->tree->fd(), job->file.directory(), O_PATH | O_DIRECTORY);
    if (!directory) return finish(std::move(job), std::move(directory.error()));
    job->directory = std::move(*directory);
    const Tree& tree = *job->tree;
    if (!tree.is_file_root()) {
      source = read_file(job->directory.get(), std::string(job->file.name()), job->admitted_size);
    } else if (tree.file_error() != 0) {
      source = std::unexpected(IoError::from_errno(tree.file_error()));
    } else {
      // The file the run resolved at its start, whatever its name holds now.
      source = read_open_file(tree.file_fd(), job->admitted_size);
    }
  } catch (const std::exception&) {
    source = std::unexpected(IoError::custom(IoErrorKind::Other, "task panicked"));
  }
  if (!source) return finish(std::move(job), std::move(source.error()));
  if (source->larger_size) {
    // Its memory goes back first: while it waits, it holds none.
    job->grant.reset();
    job->admitted_size = *source->larger_size;
    return readmit(std::move(job));
  }
  job->content = std::move(source->content);
  job->permissions = std::move(source->permissions);
  if (job->settings.head_start_job) {
    job->digest = content_digest(job->content);
    return start_encode(std::move(job));
  }
  // A stale sibling of a file that gets none would be served in place of
  // the current file: it is removed, without an encoding. The cache is
  // neither asked nor given anything for a file below the threshold.
  const auto without_sibling = [](Job job) {
    job->source_size = job->content.size();
    Bytes().swap(job->content);
    write_stage(std::move(job));
  };
  if (job->content.size() < job->settings.threshold) {
    job->below_threshold = true;
    return without_sibling(std::move(job));
  }
  if (job->settings.incremental || job->settings.cache) job->digest = content_digest(job->content);
  if (job->settings.incremental) {
    const Kept kept = keep_unchanged_sibling(*job);
    if (kept == Kept::Yes) return finish(std::move(job), SiblingUnchanged{});
    if (kept == Kept::TooLarge) {
      job->not_smaller = true;
      return without_sibling(std::move(job));
    }
  }
  // Cut by the size read, which the stream is made of.
  const std::uint64_t parts = brotli_parts(job->settings, job->type, job->content.size());
  // A cache given up after a failed store is no longer looked at: its files
  // count neither as hits nor as misses, nor do those it does not keep.
  if (job->settings.cache && !job->settings.cache->given_up() && RunCache::keeps(job->type, job->content.size())) {
    if (auto cached = job->settings.cache->find(job->type, job->digest, job->content.size(),
                                                split_allowed(job->settings, job->type))) {
      job->cache_use = CacheUse::Hit;
      job->source_size = job->content.size();
      Bytes().swap(job->content);
      job->not_smaller = too_large(job->settings, cached->size(), job->source_size);
      if (!job->not_smaller) job->stream = std::move(*cached);
      // Written from here: this thread is one the write may run on.
      return write_stage(std::move(job));
    }
    job->cache_use = CacheUse::Miss;
  }
  // Made at the Brotli pass's end from these very bytes: written as if
  // encoded here.
  if (job->type == CompressionType::Gzip && job->settings.gzip_head_start &&
      job->settings.gzip_head_start->may_hold(job->content.size())) {
    if (auto stream = job->settings.gzip_head_start->take(job->file.path, job->content)) {
      return encoded(std::move(job), std::move(*stream));
    }
  }
  if (parts > 1) return start_parts(std::move(job), parts);
  start_encode(std::move(job));
}

// Runs where the file was read: its encoding, on this compute thread for a
// small file, else posted to the compute pool.
void start_encode(Job job) {
  if (job->one_thread) return encode_stage(std::move(job));
  // The FileJob stays where it is while its pointer moves into the encode.
  const FileJob& file = *job;
  post_encode(file, [job = std::move(job)]() mutable { encode_stage(std::move(job)); });
}

// Runs on a compute pool thread.
void encode_stage(Job job) {
  std::expected<Bytes, IoError> stream;
  try {
    stream = compress_data(job->type, job->content);
  } catch (const std::exception& e) {
    return finish_on_io(std::move(job), EncodingFault{e.what()});
  } catch (...) {
    return finish_on_io(std::move(job), EncodingFault{"unknown exception"});
  }
  encoded(std::move(job), std::move(stream));
}

// Runs on a compute pool thread: the file's stream is made (or failed).
void encoded(Job job, std::expected<Bytes, IoError> stream) {
  if (job->settings.head_start_job) {
    // Kept for the gzip pass; a failure is its own to meet and report. The
    // job's memory goes back first: the stream asks for its own.
    const std::size_t size = job->content.size();
    Bytes().swap(job->content);
    job->grant.reset();
    if (stream) {
      job->settings.gzip_head_start->put(job->file.path, std::move(job->digest), size, std::move(*stream),
                                         *job->pools.memory);
    }
    return finish(std::move(job), SiblingUnchanged{});
  }
  // The source is freed as soon as it is encoded, not when the file ends.
  const std::size_t source_size = job->content.size();
  job->source_size = source_size;
  Bytes().swap(job->content);
  if (!stream) return finish_on_io(std::move(job), std::move(stream.error()));
  job->not_smaller = too_large(job->settings, stream->size(), source_size);
  // A miss keeps its stream for the cache, sibling or not.
  if (!job->not_smaller || job->cache_use == CacheUse::Miss) job->stream = std::move(*stream);
  if (job->one_thread) return write_stage(std::move(job));
  const PoolExecutor io = job->pools.io;
  asio::post(io, [job = std::move(job)]() mutable { write_stage(std::move(job)); });
}

// Runs on an I/O pool thread (a small file's: on a compute pool thread).
void write_stage(Job job) {
  std::expected<void, IoError> written;
  try {
    const std::string sibling = sibling_path(job->file.name(), job->type);
    const int dir_fd = job->directory.get();
    if (job->not_smaller || job->below_threshold) {
      // A stale sibling would be served in place of the current file.
      written = remove_file(dir_fd, sibling);
    } else {
      const FileJob& current = *job;
      written = replace_file(dir_fd, sibling, job->stream, job->permissions, [&current](int fd) {
        // Recorded before the sibling gets its name: whoever sees it under
        // that name sees its record with it.
        if (current.settings.incremental) {
          write_record(fd, current.type, current.digest, content_digest(current.stream), current.split);
        }
        // Asynchronous: the pages become clean, and reclaimable, without
        // waiting for the kernel's flusher. Not a sync.
        if (current.settings.start_writeback) ::sync_file_range(fd, 0, 0, SYNC_FILE_RANGE_WRITE);
      });
    }
    // The stream is good whatever became of the sibling; a whole stream that
    // stands in for a split one that failed its check is not kept, so that
    // the next run checks again (and says so), as with incremental.
    if (job->cache_use == CacheUse::Miss) {
      const bool cut = brotli_parts(job->settings, job->type, job->source_size) > 1;
      if (cut == job->split) {
        job->settings.cache->store(job->type, job->digest, job->stream, cut);
      }
    }
  } catch (const std::exception&) {
    written = std::unexpected(IoError::custom(IoErrorKind::Other, "background task failed"));
  }
  if (!written) return finish(std::move(job), std::move(written.error()));
  // Each outcome is read before the job is moved: the order in which a call's
  // arguments are evaluated is unspecified (g++ on arm64 moves the job first).
  if (job->not_smaller || job->below_threshold) {
    const SiblingNotSmaller not_smaller{job->cache_use, job->below_threshold};
    return finish(std::move(job), not_smaller);
  }
  const SiblingWritten sizes{job->source_size, job->stream.size(), job->cache_use};
  finish(std::move(job), sizes);
}

}  // namespace

bool too_large(const FileSettings& settings, std::uint64_t stream, std::uint64_t source) {
  if (settings.skip_larger && stream >= source) return true;
  return settings.min_ratio && !(static_cast<double>(stream) / static_cast<double>(source) <= *settings.min_ratio);
}

std::uint64_t brotli_parts(const FileSettings& settings, CompressionType type, std::uint64_t size) {
  if (!format_row(type).splits || !settings.split_brotli || settings.parts <= 1) return 1;
  return std::min(settings.parts, most_parts(size, settings.split_plan));
}

std::uint64_t file_job_estimate(const FileSettings& settings, CompressionType type, std::uint64_t size,
                                std::uint64_t budget, std::size_t& part_jobs) {
  const std::uint64_t parts = brotli_parts(settings, type, size);
  const std::size_t most = part_jobs;
  part_jobs = 1;
  if (parts == 1) return file_estimate(type, size);
  std::uint64_t jobs = std::clamp<std::uint64_t>(most, 1, parts);
  const std::vector<std::uint64_t> bounds = part_bounds(size, parts, settings.split_plan);
  std::uint64_t longest = 0;
  for (std::uint64_t k = 0; k < parts; ++k) longest = std::max(longest, bounds[k + 1] - bounds[k]);
  std::uint64_t estimate = split_file_estimate(size, longest, jobs);
  while (jobs > 1 && estimate > budget) estimate = split_file_estimate(size, longest, --jobs);
  part_jobs = static_cast<std::size_t>(jobs);
  return estimate;
}

std::string sibling_path(std::string_view path, CompressionType type) {
  std::string sibling(path);
  sibling += '.';
  sibling += extension(type);
  return sibling;
}

void compress_file(BlockingPools pools, std::shared_ptr<const Tree> tree, FoundFile file, CompressionType type,
                   FileDone done, FileSettings settings, MemoryGrant grant) {
  // The size the walk saw: a file that has grown since still runs as one
  // job, and is read whole all the same.
  const bool one_thread = file.size <= kOneThreadLimit;
  const std::uint64_t walked_size = file.size;
  auto job = std::make_unique<FileJob>(FileJob{.grant = std::move(grant),
                                               .pools = pools,
                                               .one_thread = one_thread,
                                               .tree = std::move(tree),
                                               .file = std::move(file),
                                               .type = type,
                                               .done = std::move(done),
                                               .settings = settings,
                                               .admitted_size = walked_size});
  // Deferred: called from a thread of the same pool (a lane taking its next
  // file), the read runs on that same thread after the current job, without
  // waking another one.
  const PoolExecutor pool = one_thread ? pools.compute : pools.io;
  asio::defer(pool, [job = std::move(job)]() mutable { read_stage(std::move(job)); });
}

}  // namespace tamble
