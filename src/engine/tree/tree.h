// The root of a run, held open: the walk lists, and the file operations
// reach, everything below it through this one descriptor, never through a
// symbolic link.
#pragma once

#include "engine/base/io_error.h"
#include "engine/base/file_descriptor.h"

#include <memory>
#include <mutex>
#include <optional>
#include <string>

namespace tamble {

class Tree {
 public:
  // Blocking; I/O pool thread (the first walk of a run). Resolves
  // `root_dir` once, following a symbolic link there; a file root's link
  // that belongs to another user than the running one and root is followed
  // only to a file of that user's own, and refused otherwise
  // (PermissionDenied, kept as open_error()). A directory is held
  // itself. A regular file is held as its parent directory and its name in
  // it, and as the file itself, open for reading: it is read from that
  // descriptor on every pass and never opened by its path again. A root
  // that is missing, not permitted, or neither a directory nor a regular
  // file (a FIFO, a device, a dangling link) holds nothing and walks as
  // empty, without being opened for reading; one that could not be opened
  // for another reason (EMFILE, ENOMEM, EIO) holds nothing and keeps that
  // error.
  static Tree open(std::string root_dir);

  const std::string& root_dir() const { return root_dir_; }
  // The directory everything is reached from; -1 when nothing is held.
  int fd() const { return fd_.get(); }
  bool is_open() const { return fd_.valid(); }
  // Whether fd() may be listed (a directory root with read permission).
  bool is_listable() const { return listable_; }
  // A file root's name in fd()'s directory; empty for a directory root.
  const std::string& file_name() const { return file_name_; }
  bool is_file_root() const { return !file_name_.empty(); }
  // A file root itself: open for reading, or, when it may not be read,
  // only for its status (O_PATH), with file_error() the reason (EACCES).
  int file_fd() const { return file_fd_.get(); }
  int file_error() const { return file_error_; }
  const std::optional<IoError>& open_error() const { return open_error_; }

 private:
  std::string root_dir_;
  FileDescriptor fd_;
  std::string file_name_;
  FileDescriptor file_fd_;
  int file_error_ = 0;
  bool listable_ = false;
  std::optional<IoError> open_error_;
};

// The tree of one run: opened by the first pass that walks and held by the
// run, so that every pass resolves the root to the same directory.
class TreeSlot {
 public:
  // Blocking on the first call (it opens the tree); any thread.
  std::shared_ptr<const Tree> get(const std::string& root_dir) {
    const std::lock_guard lock(mutex_);
    if (!tree_) tree_ = std::make_shared<const Tree>(Tree::open(root_dir));
    return tree_;
  }

 private:
  std::mutex mutex_;
  std::shared_ptr<const Tree> tree_;
};

// Missing, not permitted, or no longer the directory it was: reasons a walk
// skips silently. Anything else (EMFILE, ENFILE, ENOMEM, EIO) is an error.
bool is_silent_walk_error(int code);

}  // namespace tamble
