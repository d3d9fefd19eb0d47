#include "logging/sink.h"

#include <cerrno>
#include <cstring>

#include <poll.h>
#include <unistd.h>

namespace tamble::logging {
namespace {

// errno for a write that made no progress without an error of its own.
constexpr int kWriteZero = -1;

}  // namespace

void write_best_effort(int fd, std::string_view text) {
  while (!text.empty()) {
    ssize_t written = ::write(fd, text.data(), text.size());
    if (written > 0) {
      text.remove_prefix(static_cast<std::size_t>(written));
    } else if (written < 0 && errno == EINTR) {
      continue;
    } else {
      return;
    }
  }
}

std::string write_failure_diagnostic(int error_number) {
  std::string text = "[tamble-log] Unable to write an event to the Writer for this Subscriber! Error: ";
  if (error_number == kWriteZero) {
    text += "failed to write whole buffer";
  } else {
    char buffer[256];
    text += strerror_r(error_number, buffer, sizeof buffer);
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
    while (!line.empty()) {
      ssize_t written = ::write(fd_, line.data(), line.size());
      if (written > 0) {
        line.remove_prefix(static_cast<std::size_t>(written));
        continue;
      }
      if (written == 0) {
        error_number = kWriteZero;
        break;
      }
      if (errno == EINTR) continue;
      if (errno == EAGAIN || errno == EWOULDBLOCK) {
        // Someone made the descriptor non-blocking (Node.js does for some
        // terminals): wait until it takes more instead of losing the line.
        pollfd ready{.fd = fd_, .events = POLLOUT, .revents = 0};
        ::poll(&ready, 1, -1);
        continue;
      }
      // A closed standard output swallows every line without complaint.
      if (errno != EBADF) error_number = errno;
      break;
    }
  }
  if (error_number != 0) write_best_effort(diagnostic_fd_, write_failure_diagnostic(error_number));
}

}  // namespace tamble::logging
