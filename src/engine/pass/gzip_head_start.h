// The gzip streams of a run's largest files, encoded at the end of its
// Brotli pass, where CPUs would otherwise wait for that pass's last jobs,
// and taken by the gzip pass for the same bytes. The gzip pass still walks,
// lists, reads, writes and logs every file as it would: a stream taken here
// only stands in for its encoding, so the pass ends sooner and nothing else
// changes. Shared by a run's passes and their jobs; any thread.
#pragma once

#include "engine/base/bytes.h"
#include "engine/runtime/memory_admission.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>

namespace tamble {

class GzipHeadStart {
 public:
  // True once, for the Brotli pass's lane that starts the head start.
  bool claim() { return !claimed_.exchange(true, std::memory_order_relaxed); }

  // The Brotli pass, as it starts the head start: no file smaller than
  // `size` gets a stream, and the gzip pass looks up no such file.
  void expect_from(std::uint64_t size) { smallest_.store(size, std::memory_order_release); }
  bool may_hold(std::uint64_t size) const { return size >= smallest_.load(std::memory_order_acquire); }

  // A head start job: the stream of the file at `path` whose content has
  // `digest` and `size` bytes, kept while `memory` admits its bytes beside
  // the jobs in flight (it holds them until taken or the run ends), else
  // dropped: the gzip pass then encodes that file itself.
  void put(const std::string& path, std::string digest, std::size_t size, Bytes stream, MemoryAdmission& memory);

  // The gzip pass: the stream kept for `path` when it was made of exactly
  // `content` (by its digest), which is then no longer kept; nullopt when
  // there is none, or it was made of other bytes (the file changed), or its
  // job has not ended yet.
  // A stream put for `path` after its file was looked for is dropped.
  std::optional<Bytes> take(const std::string& path, const Bytes& content);

  // The gzip pass has ended: every stream still kept is freed, and any put
  // later is dropped.
  void close();

  // Tests: the streams put, and taken, so far.
  std::size_t put_count() const;
  std::size_t taken_count() const;

 private:
  struct Entry {
    MemoryGrant grant;  // the stream's bytes, given back after it is freed
    std::string digest;
    std::size_t size = 0;
    Bytes stream;
  };
  std::atomic<bool> claimed_{false};
  std::atomic<std::uint64_t> smallest_{UINT64_MAX};
  mutable std::mutex mutex_;
  std::unordered_map<std::string, Entry> entries_;  // guarded by mutex_
  std::unordered_set<std::string> looked_for_;      // guarded by mutex_: found nothing yet
  bool closed_ = false;                             // guarded by mutex_
  std::size_t put_ = 0;                             // guarded by mutex_
  std::size_t taken_ = 0;                           // guarded by mutex_
};

}  // namespace tamble
