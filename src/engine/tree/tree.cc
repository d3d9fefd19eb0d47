#include "engine/tree/tree.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>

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
  struct stat st;
  if (::stat(root.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return tree;
  const auto slash = root.rfind('/');
  const std::string parent = slash == std::string::npos ? "." : slash == 0 ? "/" : root.substr(0, slash);
  fd = ::open(parent.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) {
    keep_error(errno);
    return tree;
  }
  tree.fd_ = FileDescriptor(fd);
  tree.file_name_ = slash == std::string::npos ? root : root.substr(slash + 1);
  return tree;
}

}  // namespace tamble
