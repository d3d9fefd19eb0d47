/*
 * Writes log lines to one descriptor and turns a non-zero error number from write_all into a
 * diagnostic on a second descriptor or a lasting stop.
 */
#include "logging/sink.h"

#include "common/errno_text.h"
#include "common/write_all.h"

#include <cerrno>

namespace tamble::logging {

void write_best_effort(int fd, std::string_view text) { static_cast<void>(write_all(fd, text)); }

std::string write_failure_diagnostic(int error_number) {
  std::string text = "[tamble-log] Unable to write an event to the Writer for this Subscriber! Error: ";
  if (error_number == kWriteZero) {
    text += "failed to write whole buffer";
  } else {
    text += errno_text(error_number);
    text += " (os error ";
    text += std::to_string(error_number);
    text += ')';
  }
  text += "\n\n";
  return text;
}

void Sink::write_line(std::string_view line) {
  int error_number = 0;
  {
    std::lock_guard lock(mutex_);
    if (stopped_) return;
    error_number = write_all(fd_, line);
    // Tested before EBADF is singled out, so in this mode a closed descriptor sets stopped_ too.
    if (error_number != 0 && stop_on_failure_) {
      stopped_ = true;
      return;
    }
  }
  // A closed standard output swallows every line without complaint.
  if (error_number != 0 && error_number != EBADF) {
    // Runs after the lock is released, so a slow diagnostic descriptor does not hold up other
    // threads' lines.
    write_best_effort(diagnostic_fd_, write_failure_diagnostic(error_number));
  }
}

}  // namespace tamble::logging
