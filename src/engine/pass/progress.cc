/*
 * Counts what a pass's file operations report and turns the counts into ProgressReports for the
 * observer. File operations add to atomics, and only the lists of paths and errors need mutex_.
 * tick and end take that mutex and build a report through report_locked, which empties the lists
 * and hands the result over. done_ ties the counters together: a file's end raises it last, with
 * release, and a report loads it with acquire before the other totals.
 */
#include "engine/pass/progress.h"

#include <utility>

namespace tamble {

void PassProgress::file_admitted(std::uint64_t listed, std::uint64_t work) {
  admitted_bytes_.fetch_add(listed, std::memory_order_relaxed);
  admitted_work_.fetch_add(work, std::memory_order_relaxed);
}

// Adding a name does not make tick report. The name waits for the done_ increment of file_written,
// or for a heartbeat.
void PassProgress::file_named(std::string path, std::uint64_t read, std::uint64_t written) {
  std::lock_guard lock(mutex_);
  written_files_.push_back(WrittenFile{std::move(path), read, written});
}

void PassProgress::work_finished(std::uint64_t work) { finished_work_.fetch_add(work, std::memory_order_relaxed); }

void PassProgress::file_written(std::uint64_t listed, std::uint64_t read, std::uint64_t written) {
  done_bytes_.fetch_add(listed, std::memory_order_relaxed);
  read_.fetch_add(read, std::memory_order_relaxed);
  written_.fetch_add(written, std::memory_order_relaxed);
  // Release: a report that sees this file done sees its bytes too.
  done_.fetch_add(1, std::memory_order_release);
}

void PassProgress::file_failed(std::uint64_t listed, std::string path, IoError error) {
  done_bytes_.fetch_add(listed, std::memory_order_relaxed);
  {
    // The entry goes in before done_ rises, so no report counts a failed file as done without
    // having its error in this report or an earlier one.
    std::lock_guard lock(mutex_);
    failed_.push_back(FailedFile{std::move(path), std::move(error)});
  }
  done_.fetch_add(1, std::memory_order_release);
}

// These do not raise done_, which is why tick looks at the lists as well as the count.
void PassProgress::directories_failed(std::vector<DirectoryError> errors) {
  std::lock_guard lock(mutex_);
  for (DirectoryError& e : errors) failed_directories_.push_back(FailedFile{std::move(e.path), std::move(e.error)});
}

void PassProgress::paths_skipped(std::vector<SkippedPath> skipped) {
  std::lock_guard lock(mutex_);
  for (SkippedPath& s : skipped) skipped_.push_back(std::move(s));
}

void PassProgress::orphans(std::vector<std::string> removed, std::vector<FailedFile> failed) {
  std::lock_guard lock(mutex_);
  for (std::string& path : removed) orphans_removed_.push_back(std::move(path));
  for (FailedFile& f : failed) orphans_failed_.push_back(std::move(f));
}

// bytes_read and bytes_written stay as they are, so their ratio covers written siblings only,
// while bytes_done still advances by the listed size.
void PassProgress::file_unchanged(std::uint64_t listed) {
  done_bytes_.fetch_add(listed, std::memory_order_relaxed);
  unchanged_.fetch_add(1, std::memory_order_relaxed);
  done_.fetch_add(1, std::memory_order_release);
}

void PassProgress::file_not_smaller(std::uint64_t listed) {
  done_bytes_.fetch_add(listed, std::memory_order_relaxed);
  not_smaller_.fetch_add(1, std::memory_order_relaxed);
  done_.fetch_add(1, std::memory_order_release);
}

void PassProgress::file_below_threshold(std::uint64_t listed) {
  done_bytes_.fetch_add(listed, std::memory_order_relaxed);
  below_threshold_.fetch_add(1, std::memory_order_relaxed);
  done_.fetch_add(1, std::memory_order_release);
}

void PassProgress::file_cached(bool hit) {
  // Relaxed: the file's end, counted next, releases it with the rest.
  (hit ? cache_hits_ : cache_misses_).fetch_add(1, std::memory_order_relaxed);
}

bool PassProgress::tick(std::chrono::steady_clock::time_point now) {
  std::lock_guard lock(mutex_);
  if (ended_) return false;
  // The first tick reports the pass as it begins, and a heartbeat carries
  // the estimate on while a large file is being encoded.
  if (done_.load(std::memory_order_acquire) != reported_done_ || !failed_.empty() || !failed_directories_.empty() ||
      !skipped_.empty() || !orphans_removed_.empty() || !orphans_failed_.empty() ||
      now - reported_at_ >= kProgressHeartbeat) {
    report_locked(false, now);
  }
  // True means the pass goes on, not that a report was sent.
  return true;
}

void PassProgress::end() {
  std::lock_guard lock(mutex_);
  if (ended_) return;
  // Set under the same lock as the last report, so a tick waiting on the mutex finds it and cannot
  // report after the end.
  ended_ = true;
  report_locked(true, std::chrono::steady_clock::now());
}

void PassProgress::report_locked(bool ended, std::chrono::steady_clock::time_point now) {
  ProgressReport report;
  report.type = type_;
  report.pass_ended = ended;
  // Loaded first: the acquire makes the relaxed loads below include every file counted here. They
  // may run ahead, with the bytes of a fourth file beside files_done of 3, but not behind.
  report.files_done = done_.load(std::memory_order_acquire);
  report.files_total = total_;
  report.bytes_read = read_.load(std::memory_order_relaxed);
  report.bytes_written = written_.load(std::memory_order_relaxed);
  report.files_unchanged = unchanged_.load(std::memory_order_relaxed);
  report.files_not_smaller = not_smaller_.load(std::memory_order_relaxed);
  if (threshold_) report.files_below_threshold = below_threshold_.load(std::memory_order_relaxed);
  report.bytes_total = total_bytes_;
  report.bytes_done = done_bytes_.load(std::memory_order_relaxed);
  // Exchanging leaves the member empty, so each entry appears in one report only.
  report.skipped = std::exchange(skipped_, {});
  report.orphans_removed = std::exchange(orphans_removed_, {});
  report.orphans_failed = std::exchange(orphans_failed_, {});
  report.cache = cache_ != nullptr;
  if (cache_) report.cache_warning = cache_->warning();
  report.cache_hits = cache_hits_.load(std::memory_order_relaxed);
  report.cache_misses = cache_misses_.load(std::memory_order_relaxed);
  report.failed = std::exchange(failed_, {});
  report.failed_directories = std::exchange(failed_directories_, {});
  report.bytes_admitted = admitted_bytes_.load(std::memory_order_relaxed);
  if (name_written_) report.written_files = std::exchange(written_files_, {});
  // Set before the estimate, which takes its elapsed time from it.
  reported_at_ = now;
  report.estimate = estimate_pass(PassWork{total_work_, finished_work_.load(std::memory_order_relaxed),
                                           admitted_work_.load(std::memory_order_relaxed),
                                           process_cpu_time() - started_cpu_, reported_at_ - started_});
  // Keeps the count that was reported, not a fresh load. If 7 was reported and done_ has since
  // reached 8, the next tick sees the difference.
  reported_done_ = report.files_done;
  // Called with mutex_ held: an observer that calls tick or end from here would deadlock, and a
  // slow one holds up file_failed and file_named.
  observer_->report(std::move(report));
}

}  // namespace tamble
