#include "logging/standard_streams.h"

#include <fcntl.h>
#include <unistd.h>

namespace tamble::logging {
namespace {

// Close-on-exec, so a child process of the host never inherits them; above
// 2, so they cannot stand in for a standard stream closed later.
int private_copy(int fd) { return ::fcntl(fd, F_DUPFD_CLOEXEC, 3); }

// Taken by the library's static initialisation (when it is loaded, before
// any run), and never closed: threads may still log while exit() runs.
const int g_standard_output = private_copy(STDOUT_FILENO);
const int g_standard_error = private_copy(STDERR_FILENO);

}  // namespace

int standard_output() { return g_standard_output; }

int standard_error() { return g_standard_error; }

}  // namespace tamble::logging
