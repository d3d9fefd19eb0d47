#include "engine/tree/open_beneath.h"

#include <fcntl.h>
#include <linux/openat2.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <string>

namespace tamble {
namespace {

// Cleared once openat2 turned out missing (ENOSYS) or refused (EPERM from a
// seccomp filter) while the component walk could open the same path.
std::atomic<bool> openat2_usable{true};

std::unexpected<IoError> failure(int code) { return std::unexpected(IoError::from_errno(code)); }

// O_NOFOLLOW with O_DIRECTORY reports a link as "not a directory"; openat2
// reports it as ELOOP. One code for both, as for a link at a file's name.
int link_or(int dir_fd, const std::string& name, int code) {
  struct stat st;
  if (code == ENOTDIR && ::fstatat(dir_fd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(st.st_mode)) {
    return ELOOP;
  }
  return code;
}

}  // namespace

std::expected<FileDescriptor, IoError> open_beneath_by_components(int dir_fd, std::string_view relative, int flags) {
  FileDescriptor held;
  int at = dir_fd;
  std::string name;
  while (true) {
    const auto slash = relative.find('/');
    name.assign(relative.substr(0, slash));
    const bool last = slash == std::string_view::npos;
    relative = last ? std::string_view() : relative.substr(slash + 1);
    if (name == "..") return failure(EXDEV);
    if (last) {
      if (name.empty()) name = ".";
      const int fd = ::openat(at, name.c_str(), flags | O_NOFOLLOW | O_CLOEXEC);
      if (fd < 0) return failure(link_or(at, name, errno));
      return FileDescriptor(fd);
    }
    if (name.empty() || name == ".") continue;
    const int fd = ::openat(at, name.c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return failure(link_or(at, name, errno));
    held = FileDescriptor(fd);
    at = held.get();
  }
}

std::expected<FileDescriptor, IoError> open_beneath(int dir_fd, std::string_view relative, int flags) {
  if (openat2_usable.load(std::memory_order_relaxed)) {
    for (const char c : relative) {
      if (c == '\0') return failure(EINVAL);
    }
    const std::string path = relative.empty() ? std::string(".") : std::string(relative);
    open_how how{};
    how.flags = static_cast<unsigned>(flags | O_CLOEXEC);
    how.resolve = RESOLVE_BENEATH | RESOLVE_NO_SYMLINKS | RESOLVE_NO_MAGICLINKS;
    const long fd = ::syscall(SYS_openat2, dir_fd, path.c_str(), &how, sizeof how);
    if (fd >= 0) return FileDescriptor(static_cast<int>(fd));
    const int error = errno;
    // EAGAIN: a rename anywhere on the system ran during a walk through
    // "..", and the kernel could not tell that it stayed beneath; the
    // component walk answers without that race.
    if (error == EAGAIN) return open_beneath_by_components(dir_fd, relative, flags);
    if (error != ENOSYS && error != EPERM) return failure(error);
    auto walked = open_beneath_by_components(dir_fd, relative, flags);
    if (walked || error == ENOSYS) openat2_usable.store(false, std::memory_order_relaxed);
    return walked;
  }
  return open_beneath_by_components(dir_fd, relative, flags);
}

}  // namespace tamble
