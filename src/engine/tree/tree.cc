#include "engine/tree/tree.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <expected>
#include <string>

namespace tamble {

bool is_silent_walk_error(int code) {
  switch (code) {
    case ENOENT:
    case ENOTDIR:
    case ELOOP:
    case EACCES:
    case EPERM:
    case ENAMETOOLONG:
      return true;
    default:
      return false;
  }
}

namespace {

// The file that the link `link_fd` (O_PATH, not followed) at a file root
// names, resolved from `dir_fd`, the link's directory. The link's own text
// is read from its descriptor, so the link followed is the one whose owner
// was checked, whatever is renamed meanwhile. Another user's link is
// followed only to a file of that user's own: the sibling is written beside
// the link, in a directory that user may write, and must never copy there
// what the link's owner could not read (a file in a directory of root's
// that is closed to them, say). Links of the running user and of root are
// followed wherever they lead.
std::expected<FileDescriptor, IoError> follow_root_link(int dir_fd, int link_fd, const struct stat& link) {
  std::string text(PATH_MAX, '\0');
  const ssize_t length = ::readlinkat(link_fd, "", text.data(), text.size());
  if (length < 0) return std::unexpected(IoError::from_errno(errno));
  if (static_cast<std::size_t>(length) >= text.size()) return std::unexpected(IoError::from_errno(ENAMETOOLONG));
  text.resize(static_cast<std::size_t>(length));
  FileDescriptor target(::openat(dir_fd, text.c_str(), O_PATH | O_CLOEXEC));
  struct stat st;
  if (!target.valid() || ::fstat(target.get(), &st) != 0) return std::unexpected(IoError::from_errno(errno));
  if (link.st_uid != ::geteuid() && link.st_uid != 0 && link.st_uid != st.st_uid) {
    return std::unexpected(IoError::custom(IoErrorKind::PermissionDenied,
                                           "The root is a link of user " + std::to_string(link.st_uid) +
                                               " to a file of user " + std::to_string(st.st_uid) +
                                               ": another user's link is followed only to a file of that user's own"));
  }
  return target;
}

}  // namespace

Tree Tree::open(std::string root_dir) {
  Tree tree;
  tree.root_dir_ = std::move(root_dir);
  const std::string& root = tree.root_dir_;
  auto keep_error = [&tree](int code) {
    if (!is_silent_walk_error(code)) tree.open_error_ = IoError::from_errno(code);
  };
  // Readable, the one descriptor also lists the root (a walk needs one
  // more only below it). A directory that cannot be listed is still held
  // (O_PATH), for a walk that then finds nothing in it. A link at the root
  // is followed.
  int fd = ::open(root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  tree.listable_ = fd >= 0;
  if (fd < 0 && errno == EACCES) fd = ::open(root.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  if (fd >= 0) {
    tree.fd_ = FileDescriptor(fd);
    return tree;
  }
  if (errno != ENOTDIR) {
    keep_error(errno);
    return tree;
  }
  // A file: its directory and its name are resolved now, once, and so is
  // the file, through a link at its name. Opened as a path first, so that
  // a FIFO or a device is refused without being opened.
  const auto slash = root.rfind('/');
  const std::string parent = slash == std::string::npos ? "." : slash == 0 ? "/" : root.substr(0, slash);
  const std::string name = slash == std::string::npos ? root : root.substr(slash + 1);
  FileDescriptor dir(::open(parent.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
  if (!dir.valid() || name.empty()) {
    if (!dir.valid()) keep_error(errno);
    return tree;
  }
  FileDescriptor file(::openat(dir.get(), name.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
  struct stat st;
  if (!file.valid() || ::fstat(file.get(), &st) != 0) {
    keep_error(errno);
    return tree;
  }
  if (S_ISLNK(st.st_mode)) {
    auto target = follow_root_link(dir.get(), file.get(), st);
    if (!target) {
      if (target.error().is_os()) {
        keep_error(target.error().os_code());
      } else {
        tree.open_error_ = std::move(target).error();
      }
      return tree;
    }
    file = std::move(*target);
    if (::fstat(file.get(), &st) != 0) {
      keep_error(errno);
      return tree;
    }
  }
  if (!S_ISREG(st.st_mode)) return tree;
  // The very inode just resolved, opened for reading through its
  // descriptor, not its name. Without /proc, the name once more, and only
  // if it still is that inode.
  const std::string self = "/proc/self/fd/" + std::to_string(file.get());
  constexpr int kRead = O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK;
  int readable = ::open(self.c_str(), kRead);
  if (readable < 0 && errno == ENOENT) {
    readable = ::openat(dir.get(), name.c_str(), kRead);
    struct stat again;
    if (readable >= 0 && (::fstat(readable, &again) != 0 || again.st_dev != st.st_dev || again.st_ino != st.st_ino)) {
      ::close(readable);
      return tree;
    }
  }
  if (readable >= 0) {
    file = FileDescriptor(readable);
  } else if (errno == EACCES || errno == EPERM) {
    tree.file_error_ = errno;  // listed, and failed when read
  } else {
    keep_error(errno);
    return tree;
  }
  tree.fd_ = std::move(dir);
  tree.file_fd_ = std::move(file);
  tree.file_name_ = name;
  return tree;
}

}  // namespace tamble
