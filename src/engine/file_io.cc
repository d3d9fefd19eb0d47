#include "engine/file_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <new>
#include <random>
#include <stdexcept>

namespace tamble {
namespace {

class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  ~FileDescriptor() { if (fd_ >= 0) ::close(fd_); }
  int get() const { return fd_; }
  bool valid() const { return fd_ >= 0; }
  // Closes now, reporting the error (a deferred write error shows up here).
  int close() {
    const int result = ::close(fd_);
    fd_ = -1;
    return result;
  }

 private:
  int fd_;
};

IoError last_error() { return IoError::from_errno(errno); }

bool write_all(int fd, const Bytes& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (n == 0) {
      errno = ENOSPC;
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  return true;
}

std::string parent_dir(const std::string& path) {
  const auto slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

// A hidden name in the directory of `path` that no pass selects as a
// sibling: it starts with a dot and ends in ".tmp", never in ".br" or ".gz",
// and stays short whatever the length of the sibling's own name. The
// counter starts at a random value: a killed process may have left files
// under its names, and a later process often gets the same PID (in a
// container, every time).
std::string temporary_name(const std::string& path) {
  static std::atomic<unsigned long> counter{[] {
    try {
      return static_cast<unsigned long>(std::random_device{}());
    } catch (const std::exception&) {
      return static_cast<unsigned long>(std::chrono::steady_clock::now().time_since_epoch().count());
    }
  }()};
  const auto slash = path.rfind('/');
  const std::string dir = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
  char name[64];
  std::snprintf(name, sizeof name, ".tamble-%d-%lu.tmp", static_cast<int>(::getpid()),
                counter.fetch_add(1, std::memory_order_relaxed));
  return dir + name;
}

// Calls `create` with fresh hidden names for `path` until one is not taken.
// On success the name is left in `named`; otherwise `named` is empty and
// errno tells why.
template <typename Create>
bool claim_temporary_name(const std::string& path, std::string& named, Create create) {
  for (int attempt = 0; attempt < 8; ++attempt) {
    named = temporary_name(path);
    if (create(named)) return true;
    if (errno != EEXIST) break;
  }
  named.clear();
  return false;
}

// Opens the file that will become `path`, unnamed when the file system
// allows it (O_TMPFILE: a killed process leaves nothing), else under a
// hidden temporary name that is put in `named`.
int open_new_file(const std::string& path, bool unnamed, std::string& named) {
  if (unnamed) {
    const int fd = ::open(parent_dir(path).c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
    if (fd >= 0) return fd;
    if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) return -1;
  }
  int fd = -1;
  claim_temporary_name(path, named, [&fd](const std::string& name) {
    fd = ::open(name.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC | O_NOFOLLOW, 0666);
    return fd >= 0;
  });
  return fd;
}

std::string proc_fd_path(int fd) { return "/proc/self/fd/" + std::to_string(fd); }

// Links an unnamed file under `path`, which must not exist.
bool link_unnamed_as(int fd, const std::string& path) {
  return ::linkat(AT_FDCWD, proc_fd_path(fd).c_str(), AT_FDCWD, path.c_str(), AT_SYMLINK_FOLLOW) == 0;
}

// Gives an unnamed file the hidden temporary name, so it can be renamed.
bool link_unnamed(int fd, const std::string& path, std::string& named) {
  const std::string proc = proc_fd_path(fd);
  return claim_temporary_name(path, named, [&proc](const std::string& name) {
    return ::linkat(AT_FDCWD, proc.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0;
  });
}

}  // namespace

std::expected<Bytes, IoError> read_file(const std::string& path, bool follow_link) {
  // O_NONBLOCK: opening a FIFO swapped in after discovery never hangs an
  // I/O thread; it does not affect regular files.
  FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | (follow_link ? 0 : O_NOFOLLOW)));
  if (!fd.valid()) return std::unexpected(last_error());
  struct stat st;
  if (::fstat(fd.get(), &st) != 0) return std::unexpected(last_error());
  // Discovery selected a regular file, but what the path names now may be a
  // FIFO or a device (a link to /dev/zero swapped in would be read until
  // memory runs out). A directory still fails at its first read.
  if (!S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode)) return std::unexpected(IoError::from_errno(EINVAL));
  try {
    Bytes content;
    // One sized read for the usual case; the loop covers a file that grows.
    // Bytes does not zero-fill: the reads write every byte that is kept.
    std::size_t capacity = S_ISREG(st.st_mode) ? st.st_size + 1 : 8192;
    content.resize(capacity);
    std::size_t size = 0;
    while (true) {
      if (size == content.size()) content.resize(content.size() * 2);
      const ssize_t n = ::read(fd.get(), content.data() + size, content.size() - size);
      if (n < 0) {
        if (errno == EINTR) continue;
        return std::unexpected(last_error());
      }
      if (n == 0) break;
      size += static_cast<std::size_t>(n);
    }
    content.resize(size);
    return content;
  } catch (const std::bad_alloc&) {
    return std::unexpected(IoError::from_errno(ENOMEM));
  } catch (const std::length_error&) {
    return std::unexpected(IoError::from_errno(ENOMEM));
  }
}

namespace {

std::expected<void, IoError> replace_file(const std::string& path, const Bytes& bytes, bool unnamed,
                                          const std::function<void(int fd)>& before_naming) {
  struct stat existing;
  const bool keep_mode = ::lstat(path.c_str(), &existing) == 0 && S_ISREG(existing.st_mode);

  std::string named;
  FileDescriptor fd(open_new_file(path, unnamed, named));
  if (!fd.valid()) return std::unexpected(last_error());
  auto fail = [&named](int error) -> std::expected<void, IoError> {
    if (!named.empty()) ::unlink(named.c_str());
    return std::unexpected(IoError::from_errno(error));
  };

  if (!write_all(fd.get(), bytes)) return fail(errno);
  if (before_naming) before_naming(fd.get());
  if (keep_mode && ::fchmod(fd.get(), existing.st_mode & 07777) != 0) return fail(errno);
  // A new sibling: the unnamed file is linked under its final name at once.
  // When something has taken the name meanwhile, it is replaced below.
  if (named.empty() && !keep_mode && link_unnamed_as(fd.get(), path)) {
    if (fd.close() == 0) return {};
    // A late write error (NFS reports them at close): take back the name.
    const int error = errno;
    ::unlink(path.c_str());
    return fail(error);
  }
  if (named.empty() && !link_unnamed(fd.get(), path, named)) {
    // Without /proc an unnamed file cannot be linked: write it again under a name.
    if (errno == ENOENT) return replace_file(path, bytes, false, before_naming);
    return fail(errno);
  }
  if (fd.close() != 0) return fail(errno);
  // rename() replaces a link at `path` itself, not what it points to, and
  // fails on a directory, leaving it as it is.
  if (::rename(named.c_str(), path.c_str()) != 0) return fail(errno);
  return {};
}

}  // namespace

std::expected<void, IoError> replace_file(const std::string& path, const Bytes& bytes,
                                          const std::function<void(int fd)>& before_naming, NewFile how) {
  return replace_file(path, bytes, how == NewFile::Unnamed, before_naming);
}

std::expected<void, IoError> remove_file(const std::string& path) {
  // unlink() removes a link itself and refuses a directory.
  if (::unlink(path.c_str()) == 0 || errno == ENOENT) return {};
  return std::unexpected(last_error());
}

int open_existing_sibling(const std::string& path) {
  return ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
}

bool match_mode_and_owner(int fd, mode_t mode, uid_t uid, gid_t gid) {
  struct stat st;
  if (::fstat(fd, &st) != 0) return false;
  if ((st.st_uid != uid || st.st_gid != gid) && ::fchown(fd, uid, gid) != 0) return false;
  // After the owner: chown may clear bits that chmod then sets again.
  if ((st.st_mode & 07777) != (mode & 0666) && ::fchmod(fd, mode & 0666) != 0) return false;
  return true;
}

}  // namespace tamble
