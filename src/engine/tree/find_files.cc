#include "engine/tree/find_files.h"

#include "common/utf8.h"
#include "engine/tree/open_beneath.h"

#include <fcntl.h>
#include <dirent.h>
#include <limits.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <new>
#include <unordered_set>

namespace tamble {
namespace {

// Directories held open at once below the root; deeper ones are reopened
// from the tree when the walk comes back to them.
constexpr std::size_t kHeldDirectories = 32;

// The last component of a path as a plain name; empty when there is none.
// Trailing slashes and "." components are not names of their own, so
// "dir/" and "dir/." both end in "dir".
std::string_view last_component(std::string_view path) {
  while (true) {
    while (path.size() > 1 && path.back() == '/') path.remove_suffix(1);
    if (path.size() >= 2 && path.ends_with("/.")) {
      path.remove_suffix(1);
      continue;
    }
    break;
  }
  const auto slash = path.rfind('/');
  std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
  if (name == "." || name == "..") return {};
  return name;
}

bool has_wanted_extension(std::string_view path, const std::vector<std::string>& extensions) {
  const auto ext = file_extension(path);
  if (!ext || !is_valid_utf8(*ext)) return false;
  return std::any_of(extensions.begin(), extensions.end(), [&](const std::string& wanted) {
    return wanted.size() == ext->size() + 1 && wanted.front() == '.' && wanted.ends_with(*ext);
  });
}

// What a listed directory keeps of an entry: a directory to descend into, or
// a selected file.
struct Child {
  std::string name;
  bool directory = false;
  std::uint64_t size = 0;
};

struct Frame {
  // The directory's own descriptor; invalid for the root, which is listed
  // through the tree's, and for a directory released to stay within the
  // bound.
  FileDescriptor held;
  dev_t dev = 0;
  ino_t ino = 0;
  std::size_t path_length = 0;  // of the directory's own path in Walker::path_
  std::vector<Child> children;
  std::size_t next = 0;
};

// A directory entry of getdents64, read field by field.
struct RawEntry {
  std::size_t length;
  unsigned char type;
  const char* name;
};

RawEntry raw_entry(const char* at) {
  unsigned short length;
  std::memcpy(&length, at + 16, sizeof length);
  return {length, static_cast<unsigned char>(at[18]), at + 19};
}

class Walker {
 public:
  Walker(const Tree& tree, const std::vector<std::string>& extensions, std::string_view orphan_suffix)
      : tree_(tree), extensions_(extensions), orphan_suffix_(orphan_suffix) {}

  FoundFiles run() {
    try {
      walk();
    } catch (const std::bad_alloc&) {
      try {
        found_.errors.push_back({path_, IoError::from_errno(ENOMEM)});
      } catch (const std::bad_alloc&) {}
    }
    return std::move(found_);
  }

 private:
  void walk() {
    if (!tree_.is_open()) {
      if (tree_.open_error()) found_.errors.push_back({tree_.root_dir(), *tree_.open_error()});
      return;
    }
    if (tree_.is_file_root()) return test_file_root();

    path_ = tree_.root_dir();
    // "a/" and "a" both give "a/x"; "a//" gives "a//x"; "/" gives "/x".
    if (path_.ends_with('/')) path_.pop_back();
    below_root_ = path_.size() + 1;
    // The root is listed through the tree's descriptor: from its start, since
    // an earlier pass of the run listed it too.
    if (!tree_.is_listable()) return skip(tree_.root_dir(), EACCES, true);
    if (::lseek(tree_.fd(), 0, SEEK_SET) != 0) return directory_failed(tree_.root_dir(), errno);
    enter(tree_.fd(), {}, tree_.root_dir());

    while (!stack_.empty()) {
      Frame& top = stack_.back();
      if (top.next == top.children.size()) {
        if (top.held.valid()) --held_;
        stack_.pop_back();
        continue;
      }
      Child child = std::move(top.children[top.next++]);
      path_.resize(top.path_length);
      path_ += '/';
      path_ += child.name;
      if (child.directory) {
        descend(child.name);  // may grow stack_: `top` is not used after it
      } else {
        found_.files.push_back({path_, static_cast<std::uint32_t>(below_root_),
                                static_cast<std::uint32_t>(path_.size() - child.name.size()), child.size});
      }
    }
  }

  // A root that is a file is the walk's only entry, tested like any other:
  // the file the tree resolved, whatever its name holds now.
  void test_file_root() {
    struct stat st;
    if (::fstat(tree_.file_fd(), &st) != 0) return;
    if (!has_wanted_extension(tree_.root_dir(), extensions_)) return;
    const auto name_start = static_cast<std::uint32_t>(tree_.root_dir().size() - tree_.file_name().size());
    found_.files.push_back({tree_.root_dir(), name_start, name_start, static_cast<std::uint64_t>(st.st_size)});
  }

  // Permission is a skip the caller is told of; disappearance says nothing.
  void directory_failed(const std::string& path, int code) {
    if (code == EACCES || code == EPERM) return skip(path, code, true);
    if (!is_silent_walk_error(code)) found_.errors.push_back({path, IoError::from_errno(code)});
  }

  void skip(std::string path, int code, bool directory) {
    found_.skipped.push_back({std::move(path), IoError::from_errno(code), directory});
  }

  // An entry of the directory at path_, left out.
  void skip_entry(std::string_view name, int code, bool directory) {
    std::string path = path_;
    path += '/';
    path += name;
    skip(std::move(path), code, directory);
  }

  // Lists the directory open at `fd` (owned by `held`, unless it is the
  // root), whose path is `path_`, and makes it the innermost one of the
  // walk, unless it is one of its own ancestors (a bind-mount loop).
  void enter(int fd, FileDescriptor held, const std::string& shown) {
    struct stat st;
    if (::fstat(fd, &st) != 0) return directory_failed(shown, errno);
    for (const Frame& ancestor : stack_) {
      if (ancestor.dev == st.st_dev && ancestor.ino == st.st_ino) return;
    }
    Frame frame;
    frame.dev = st.st_dev;
    frame.ino = st.st_ino;
    frame.path_length = path_.size();
    if (const int code = list(fd, frame.children); code != 0) directory_failed(shown, code);
    frame.held = std::move(held);
    const bool holds = frame.held.valid();
    stack_.push_back(std::move(frame));
    if (holds && ++held_ > kHeldDirectories) release_one(stack_.size() - 1);
  }

  // The descriptor a directory of the walk is reached through; -1 when it
  // was released.
  int fd_of(std::size_t index) const { return index == 0 ? tree_.fd() : stack_[index].held.get(); }

  void descend(const std::string& name) {
    const std::size_t parent = stack_.size() - 1;
    constexpr int kFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW;
    while (true) {
      if (fd_of(parent) < 0) {
        if (const int code = reopen(parent); code != 0) {
          if ((code == EMFILE || code == ENFILE) && release_one(parent)) continue;
          return directory_failed(path_, code);
        }
      }
      const int fd = ::openat(fd_of(parent), name.c_str(), kFlags | O_CLOEXEC);
      if (fd >= 0) return enter(fd, FileDescriptor(fd), path_);
      if (errno != EMFILE && errno != ENFILE) return directory_failed(path_, errno);
      // Out of descriptors: the walk's own held directories go first, the
      // parent last, and then the directory is opened from the tree.
      if (release_one(parent)) continue;
      if (parent == 0) return directory_failed(path_, errno);
      stack_[parent].held.reset();
      --held_;
      auto opened = open_beneath(tree_.fd(), std::string_view(path_).substr(below_root_), kFlags);
      if (!opened) return directory_failed(path_, opened.error().os_code());
      const int own = opened->get();
      return enter(own, std::move(*opened), path_);
    }
  }

  // Closes the outermost held directory other than `keep`; false when
  // there is none.
  bool release_one(std::size_t keep) {
    for (std::size_t i = 1; i < stack_.size(); ++i) {
      if (i != keep && stack_[i].held.valid()) {
        stack_[i].held.reset();
        --held_;
        return true;
      }
    }
    return false;
  }

  // Opens a released directory again from the tree, without following
  // links; one that is no longer the directory that was listed is gone.
  int reopen(std::size_t index) {
    Frame& frame = stack_[index];
    const std::string_view relative = std::string_view(path_).substr(below_root_, frame.path_length - below_root_);
    auto fd = open_beneath(tree_.fd(), relative, O_PATH | O_DIRECTORY);
    if (!fd) return fd.error().os_code();
    struct stat st;
    if (::fstat(fd->get(), &st) != 0) return errno;
    if (st.st_dev != frame.dev || st.st_ino != frame.ino) return ENOENT;
    frame.held = std::move(*fd);
    ++held_;
    return 0;
  }

  // Reads the whole directory, keeping its subdirectories and selected
  // files in directory order. Returns 0, or the error that ended the
  // listing (what was read before it is kept).
  int list(int fd, std::vector<Child>& children) {
    buffer_.resize(32 * 1024);
    names_.clear();
    orphan_candidates_.clear();
    while (true) {
      const long n = ::syscall(SYS_getdents64, fd, buffer_.data(), buffer_.size());
      if (n < 0) {
        if (errno == EINTR) continue;
        return errno;
      }
      if (n == 0) {
        // Only a complete listing tells that a name is not there.
        add_orphans();
        return 0;
      }
      for (long at = 0; at < n;) {
        const RawEntry entry = raw_entry(buffer_.data() + at);
        at += static_cast<long>(entry.length);
        const std::string_view name(entry.name);
        if (name == "." || name == "..") continue;
        // The path the entry would have: PATH_MAX or longer is skipped.
        const bool too_long = path_.size() + 1 + name.size() >= PATH_MAX;
        if (!orphan_suffix_.empty()) note_for_orphans(fd, name, entry.type, too_long);
        add_child(fd, name, entry.type, children, too_long);
      }
    }
  }

  // Keeps every name of the directory being listed, and the regular files
  // named "<name><suffix>" whose <name> has a listed extension.
  void note_for_orphans(int fd, std::string_view name, unsigned char type, bool too_long) {
    names_.emplace(name);
    if (too_long || name.size() <= orphan_suffix_.size() || !name.ends_with(orphan_suffix_)) return;
    if (!has_wanted_extension(name.substr(0, name.size() - orphan_suffix_.size()), extensions_)) return;
    if (type == DT_UNKNOWN) {
      struct stat st;
      if (::fstatat(fd, std::string(name).c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode)) return;
    } else if (type != DT_REG) {
      return;
    }
    orphan_candidates_.emplace_back(name);
  }

  // The candidates whose <name> the directory at path_ does not hold.
  void add_orphans() {
    for (const std::string& name : orphan_candidates_) {
      if (names_.contains(name.substr(0, name.size() - orphan_suffix_.size()))) continue;
      found_.orphans.push_back({path_ + '/' + name, static_cast<std::uint32_t>(below_root_),
                                static_cast<std::uint32_t>(path_.size() + 1), 0});
    }
  }

  // Keeps a directory or a selected file of the directory at path_; one
  // whose path would be too long is skipped instead.
  void add_child(int fd, std::string_view name, unsigned char type, std::vector<Child>& children, bool too_long) {
    if (type == DT_DIR) {
      if (too_long) return skip_entry(name, ENAMETOOLONG, true);
      children.push_back({std::string(name), true, 0});
      return;
    }
    if (type != DT_REG && type != DT_UNKNOWN) return;  // links, special files
    const bool wanted = has_wanted_extension(name, extensions_);
    if (type == DT_REG && !wanted) return;
    const std::string owned(name);
    struct stat st;
    if (::fstatat(fd, owned.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
      // Vanished, or in a directory we may list but not search.
      if (wanted && (errno == EACCES || errno == EPERM)) skip_entry(name, errno, false);
      return;
    }
    if (S_ISDIR(st.st_mode)) {
      if (too_long) return skip_entry(name, ENAMETOOLONG, true);
      children.push_back({owned, true, 0});
    } else if (S_ISREG(st.st_mode) && wanted) {
      if (too_long) return skip_entry(name, ENAMETOOLONG, false);
      children.push_back({owned, false, static_cast<std::uint64_t>(st.st_size)});
    }
  }

  const Tree& tree_;
  const std::vector<std::string>& extensions_;
  const std::string_view orphan_suffix_;  // empty: no orphans wanted
  FoundFiles found_;
  // Of the directory being listed, for orphans.
  std::unordered_set<std::string> names_;
  std::vector<std::string> orphan_candidates_;
  // The current entry's path; a frame's path is its prefix.
  std::string path_;
  std::size_t below_root_ = 0;
  std::vector<Frame> stack_;
  std::size_t held_ = 0;
  std::vector<char> buffer_;
};

}  // namespace

std::optional<std::string_view> file_extension(std::string_view path) {
  const std::string_view name = last_component(path);
  if (name.empty()) return std::nullopt;
  const auto dot = name.rfind('.');
  if (dot == std::string_view::npos || dot == 0) return std::nullopt;
  return name.substr(dot + 1);
}

FoundFiles find_files(const Tree& tree, const std::vector<std::string>& extensions, std::string_view orphan_suffix) {
  if (extensions.empty()) return {};
  return Walker(tree, extensions, orphan_suffix).run();
}

}  // namespace tamble
