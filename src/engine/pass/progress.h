// A run's progress, told to an observer that the caller gives (runTambler's
// onProgress). Without an observer a pass keeps no counters at all.
#pragma once

#include "engine/base/io_error.h"
#include "engine/base/format_table.h"
#include "engine/pass/run_cache.h"
#include "engine/pass/time_left.h"
#include "engine/tree/find_files.h"

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace tamble {

// A file whose sibling was not written, or a directory the walk could not
// list.
struct FailedFile {
  std::string path;
  IoError error;
};

// A sibling written: its source's path, and the bytes of both.
struct WrittenFile {
  std::string path;
  std::uint64_t read = 0;
  std::uint64_t written = 0;
};

struct ProgressReport {
  CompressionType type = CompressionType::Brotli;
  bool pass_ended = false;
  std::size_t files_done = 0;                  // sibling written, kept, rightly none, or failed
  std::size_t files_total = 0;                 // listed by the pass's walk
  std::uint64_t bytes_read = 0;                // of the files whose sibling was written
  std::uint64_t bytes_written = 0;             // their siblings
  std::vector<FailedFile> failed;              // since the pass's previous report
  std::vector<FailedFile> failed_directories;  // likewise
  std::size_t files_unchanged = 0;             // incremental: siblings kept as they were
  std::size_t files_not_smaller = 0;           // skipLarger, minRatio: rightly no sibling
  // threshold: files smaller than it, rightly without a sibling; none
  // without a threshold.
  std::optional<std::size_t> files_below_threshold = std::nullopt;
  // The sizes the walk saw: of every listed file, and of those done.
  std::uint64_t bytes_total = 0;
  std::uint64_t bytes_done = 0;
  std::vector<SkippedPath> skipped;  // since the pass's previous report
  // removeOrphans: the siblings of the pass's format removed since the
  // previous report for want of their file, and those that could not be.
  std::vector<std::string> orphans_removed;
  std::vector<FailedFile> orphans_failed;
  bool cache = false;            // the run was given a cache: the fields below mean something
  std::size_t cache_hits = 0;    // streams taken from the cache
  std::size_t cache_misses = 0;  // streams encoded and stored there
  std::string cache_warning;     // why the run goes on without the cache, once it does
  // The sizes the walk saw of the files begun (those done included), and
  // the share of the pass's work done and the time it has left by its
  // estimate (time_left.h), once it has one.
  std::uint64_t bytes_admitted = 0;
  std::optional<PassEstimate> estimate;
  // reportFiles: the siblings written since the previous report; null without.
  std::optional<std::vector<WrittenFile>> written_files;
};

// What the caller implements. Runs on a runtime worker thread, never twice
// at once for one pass and in the order of the reports; must return at once
// (hand the report over, do not work on it).
class ProgressObserver {
 public:
  virtual ~ProgressObserver() = default;
  virtual void report(ProgressReport report) = 0;
};

// How often a running pass reports, at most; and at least, while it runs,
// so that its estimate of the time left goes on.
inline constexpr std::chrono::milliseconds kProgressInterval{100};
inline constexpr std::chrono::milliseconds kProgressHeartbeat{250};

// One pass's counters: its file operations count, its ticker and its end
// report. Shared by the pass, its lanes and its ticker.
class PassProgress {
 public:
  // `total` files of `total_bytes` bytes and `total_work` estimated
  // nanoseconds (encode_cost.h), as the walk saw them; `cache`: the run's,
  // when it was given one; `threshold`: the run has one. The pass's clocks
  // start here.
  PassProgress(std::shared_ptr<ProgressObserver> observer, CompressionType type, std::size_t total,
               std::uint64_t total_bytes, std::shared_ptr<const RunCache> cache = nullptr, bool threshold = false,
               std::uint64_t total_work = 0)
      : observer_(std::move(observer)),
        type_(type),
        total_(total),
        total_bytes_(total_bytes),
        total_work_(total_work),
        cache_(std::move(cache)),
        threshold_(threshold),
        started_(std::chrono::steady_clock::now()),
        started_cpu_(process_cpu_time()) {}

  // Runs on a runtime worker or a pool thread, where a lane takes a file
  // whose size the walk saw as `listed` and whose work is estimated as
  // `work` nanoseconds; and at the file's end, before it is counted.
  void file_admitted(std::uint64_t listed, std::uint64_t work);
  // Reports name each sibling written from now on (reportFiles).
  void name_written_files() { name_written_ = true; }
  // Before file_written, when names are asked for: the sibling of `path`.
  void file_named(std::string path, std::uint64_t read, std::uint64_t written);
  bool names_written_files() const { return name_written_; }
  void work_finished(std::uint64_t work);

  // Run on an I/O or compute pool thread, at the end of a file whose size
  // the walk saw as `listed`.
  void file_written(std::uint64_t listed, std::uint64_t read, std::uint64_t written);
  void file_failed(std::uint64_t listed, std::string path, IoError error);
  // A sibling kept as unchanged, or rightly none (not smaller).
  void file_unchanged(std::uint64_t listed);
  void file_not_smaller(std::uint64_t listed);
  void file_below_threshold(std::uint64_t listed);
  // Before one of the above: the file's stream came from the cache (a hit),
  // or was encoded and stored there (a miss).
  void file_cached(bool hit);
  // Runs on a runtime worker thread, after the walk: what it could not
  // list, and what it left out.
  void directories_failed(std::vector<DirectoryError> errors);
  void paths_skipped(std::vector<SkippedPath> skipped);
  void orphans(std::vector<std::string> removed, std::vector<FailedFile> failed);

  // Runs on a runtime worker thread: reports what changed since the last
  // report, if anything did, and at the first tick and a heartbeat after
  // the last report in any case. False once the pass has ended: the ticker
  // stops.
  bool tick(std::chrono::steady_clock::time_point now = std::chrono::steady_clock::now());
  // Runs on a runtime worker thread: the pass's last report. Later ticks
  // report nothing.
  void end();

 private:
  // Called with mutex_ held, so that reports never overlap or reorder.
  void report_locked(bool ended, std::chrono::steady_clock::time_point now);

  const std::shared_ptr<ProgressObserver> observer_;
  const CompressionType type_;
  const std::size_t total_;
  const std::uint64_t total_bytes_;
  const std::uint64_t total_work_;
  const std::shared_ptr<const RunCache> cache_;
  const bool threshold_;
  const std::chrono::steady_clock::time_point started_;
  const std::chrono::nanoseconds started_cpu_;
  std::atomic<std::uint64_t> admitted_bytes_{0};
  std::atomic<std::uint64_t> admitted_work_{0};
  std::atomic<std::uint64_t> finished_work_{0};
  std::atomic<std::size_t> done_{0};
  std::atomic<std::uint64_t> done_bytes_{0};
  std::atomic<std::uint64_t> read_{0};
  std::atomic<std::uint64_t> written_{0};
  std::atomic<std::size_t> unchanged_{0};
  std::atomic<std::size_t> not_smaller_{0};
  std::atomic<std::size_t> below_threshold_{0};
  std::atomic<std::size_t> cache_hits_{0};
  std::atomic<std::size_t> cache_misses_{0};
  std::mutex mutex_;
  std::vector<FailedFile> failed_;                       // guarded by mutex_
  std::vector<FailedFile> failed_directories_;           // guarded by mutex_
  std::vector<SkippedPath> skipped_;                     // guarded by mutex_
  std::vector<std::string> orphans_removed_;             // guarded by mutex_
  std::vector<FailedFile> orphans_failed_;               // guarded by mutex_
  bool name_written_ = false;                            // set before the lanes start
  std::vector<WrittenFile> written_files_;               // guarded by mutex_
  std::size_t reported_done_ = 0;                        // guarded by mutex_
  std::chrono::steady_clock::time_point reported_at_{};  // guarded by mutex_; none yet: the epoch
  bool ended_ = false;                                   // guarded by mutex_
};

}  // namespace tamble
