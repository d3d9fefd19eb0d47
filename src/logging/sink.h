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
  // diagnostics to `diagnostic_fd` (standard error).
  explicit Sink(int fd, int diagnostic_fd) : fd_(fd), diagnostic_fd_(diagnostic_fd) {}

  // Writes the whole line, retrying partial and interrupted writes under
  // the lock. A failed write loses the line and reports it on the
  // diagnostic descriptor; a closed descriptor (EBADF) swallows the line
  // silently. Never fails towards the caller.
  void write_line(std::string_view line);

 private:
  int fd_;
  int diagnostic_fd_;
  std::mutex mutex_;
};

// Writes all of `text` to `fd` (write_all); gives up silently on an error. For diagnostics on standard error, which
// have nowhere left to report a failure.
void write_best_effort(int fd, std::string_view text);

// The text of a failed write's diagnostic, two line feeds included.
std::string write_failure_diagnostic(int error_number);

}  // namespace tamble::logging
