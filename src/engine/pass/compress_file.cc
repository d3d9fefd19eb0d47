#include "engine/pass/compress_file.h"

#include "engine/formats/compress_data.h"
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
#include <utility>

namespace tamble {
namespace {

// One file in flight, handed from stage to stage: read on the I/O pool,
// encode on the compute pool, write on the I/O pool.
struct FileJob {
  BlockingPools pools;
  bool one_thread;  // every stage on one compute thread
  std::shared_ptr<const Tree> tree;
  FoundFile file;
  CompressionType type;
  FileDone done;
  FileSettings settings;
  FileDescriptor directory;  // the file's, from the read to the write
  SourcePermissions permissions;
  Bytes content;  // the source, until it is encoded
  std::uint64_t source_size = 0;
  Bytes stream;        // the sibling's bytes, until they are written
  std::string digest;  // incremental or cache: the source's content digest
  bool not_smaller = false;
  CacheUse cache_use = CacheUse::None;
};

using Job = std::unique_ptr<FileJob>;

void encode_stage(Job job);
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
  asio::post(io, [done = std::move(job->done), outcome = std::move(outcome)]() mutable { done(std::move(outcome)); });
}

// Runs on an I/O pool thread. Incremental: true when the sibling there
// records this very content and these settings and still is what it
// recorded, byte for byte; it then gets the source's permission bits and
// owner as a written one would. Anything amiss (no attribute, another size
// or content, a link, a change of mode that fails) is false: the file is
// compressed as usual. So is an inode with another name, or one that is not
// a regular file: it may be anyone's (a hard link planted in the tree), so
// its owner and mode are never changed, and the atomic write replaces this
// name alone.
bool keep_unchanged_sibling(const FileJob& job) {
  const FileDescriptor fd(open_existing_sibling(job.directory.get(), sibling_path(job.file.name(), job.type)));
  struct stat st;
  if (!fd.valid() || ::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_nlink != 1) return false;
  return record_matches(fd.get(), st, job.type, job.digest) && match_permissions(fd.get(), job.permissions);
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
      source = read_file(job->directory.get(), std::string(job->file.name()), job->settings.max_source_size);
    } else if (tree.file_error() != 0) {
      source = std::unexpected(IoError::from_errno(tree.file_error()));
    } else {
      // The file the run resolved at its start, whatever its name holds now.
      source = read_open_file(tree.file_fd(), job->settings.max_source_size);
    }
  } catch (const std::exception&) {
    source = std::unexpected(IoError::custom(IoErrorKind::Other, "task panicked"));
  }
  if (!source) return finish(std::move(job), std::move(source.error()));
  job->content = std::move(source->content);
  job->permissions = std::move(source->permissions);
  if (job->settings.incremental || job->settings.cache) job->digest = content_digest(job->content);
  if (job->settings.incremental && keep_unchanged_sibling(*job)) return finish(std::move(job), SiblingUnchanged{});
  // A cache given up after a failed store is no longer looked at: its files
  // count neither as hits nor as misses.
  if (job->settings.cache && !job->settings.cache->given_up()) {
    if (auto cached = job->settings.cache->find(job->type, job->digest, job->content.size())) {
      job->cache_use = CacheUse::Hit;
      job->source_size = job->content.size();
      Bytes().swap(job->content);
      job->not_smaller = job->settings.skip_larger && cached->size() >= job->source_size;
      if (!job->not_smaller) job->stream = std::move(*cached);
      // Written from here: this thread is one the write may run on.
      return write_stage(std::move(job));
    }
    job->cache_use = CacheUse::Miss;
  }
  if (job->one_thread) return encode_stage(std::move(job));
  const PoolExecutor compute = job->pools.compute;
  asio::post(compute, [job = std::move(job)]() mutable { encode_stage(std::move(job)); });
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
  // The source is freed as soon as it is encoded, not when the file ends.
  const std::size_t source_size = job->content.size();
  job->source_size = source_size;
  Bytes().swap(job->content);
  if (!stream) return finish_on_io(std::move(job), std::move(stream.error()));
  job->not_smaller = job->settings.skip_larger && stream->size() >= source_size;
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
    if (job->not_smaller) {
      // A stale sibling would be served in place of the current file.
      written = remove_file(dir_fd, sibling);
    } else {
      const FileJob& current = *job;
      written = replace_file(dir_fd, sibling, job->stream, job->permissions, [&current](int fd) {
        // Recorded before the sibling gets its name: whoever sees it under
        // that name sees its record with it.
        if (current.settings.incremental) {
          write_record(fd, current.type, current.digest, content_digest(current.stream));
        }
        // Asynchronous: the pages become clean, and reclaimable, without
        // waiting for the kernel's flusher. Not a sync.
        if (current.settings.start_writeback) ::sync_file_range(fd, 0, 0, SYNC_FILE_RANGE_WRITE);
      });
    }
    // The stream is good whatever became of the sibling.
    if (job->cache_use == CacheUse::Miss) job->settings.cache->store(job->type, job->digest, job->stream);
  } catch (const std::exception&) {
    written = std::unexpected(IoError::custom(IoErrorKind::Other, "background task failed"));
  }
  if (!written) return finish(std::move(job), std::move(written.error()));
  if (job->not_smaller) return finish(std::move(job), SiblingNotSmaller{job->cache_use});
  const SiblingWritten sizes{job->source_size, job->stream.size(), job->cache_use};
  finish(std::move(job), sizes);
}

}  // namespace

std::string sibling_path(std::string_view path, CompressionType type) {
  std::string sibling(path);
  sibling += '.';
  sibling += extension(type);
  return sibling;
}

void compress_file(BlockingPools pools, std::shared_ptr<const Tree> tree, FoundFile file, CompressionType type,
                   FileDone done, FileSettings settings) {
  // The size the walk saw: a file that has grown since still runs as one
  // job, and is read whole all the same.
  const bool one_thread = file.size <= kOneThreadLimit;
  auto job = std::make_unique<FileJob>(FileJob{pools,
                                               one_thread,
                                               std::move(tree),
                                               std::move(file),
                                               type,
                                               std::move(done),
                                               settings,
                                               {},
                                               {},
                                               {},
                                               0,
                                               {},
                                               {},
                                               false,
                                               CacheUse::None});
  // Deferred: called from a thread of the same pool (a lane taking its next
  // file), the read runs on that same thread after the current job, without
  // waking another one.
  const PoolExecutor pool = one_thread ? pools.compute : pools.io;
  asio::defer(pool, [job = std::move(job)]() mutable { read_stage(std::move(job)); });
}

}  // namespace tamble
