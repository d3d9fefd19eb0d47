/*
 * Loops on write(2), dropping what each call took from the front of `data`, so the view is always
 * the part still unwritten.
 */
#include "common/write_all.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>

namespace tamble {

int write_all(int fd, std::string_view data) {
  while (!data.empty()) {
    const ssize_t written = ::write(fd, data.data(), data.size());
    if (written > 0) {
      data.remove_prefix(static_cast<std::size_t>(written));
      continue;
    }
    if (written == 0) return kWriteZero;
    if (errno == EINTR) continue;
    if (errno == EAGAIN || errno == EWOULDBLOCK) {
      // The result can be ignored: the next write either goes on or reports the error.
      pollfd ready{.fd = fd, .events = POLLOUT, .revents = 0};
      ::poll(&ready, 1, -1);
      continue;
    }
    return errno;
  }
  return 0;
}

}  // namespace tamble
