// The console sink: writes each line whole, with one write under a lock,
// so lines of concurrent threads never interleave.
#pragma once

#include <mutex>
#include <string>
#include <string_view>

namespace tamble::logging {

class Sink {
 public:
  // Lines go to `fd` (standard output in production), write-failure
  // diagnostics to `diagnostic_fd` (standard error). `stop_on_failure`:
  // the first failed write ends the output quietly instead (a command whose
  // reader has gone, or whose disk is full, says so once itself).
  explicit Sink(int fd, int diagnostic_fd, bool stop_on_failure = false)
      : fd_(fd), diagnostic_fd_(diagnostic_fd), stop_on_failure_(stop_on_failure) {}

  // Writes the whole line, retrying partial and interrupted writes under
  // the lock. A failed write loses the line and reports it on the
  // diagnostic descriptor (or, stopping on failure, drops it and every
  // later line); a closed descriptor (EBADF) swallows the line silently.
  // Never fails towards the caller.
  void write_line(std::string_view line);

 private:
  int fd_;
  int diagnostic_fd_;
  bool stop_on_failure_;
  std::mutex mutex_;
  bool stopped_ = false;  // guarded by mutex_
};

// Writes all of `text` to `fd` (write_all); gives up silently on an error. For diagnostics on standard error, which
// have nowhere left to report a failure.
void write_best_effort(int fd, std::string_view text);

// The text of a failed write's diagnostic, two line feeds included.
std::string write_failure_diagnostic(int error_number);

}  // namespace tamble::logging
