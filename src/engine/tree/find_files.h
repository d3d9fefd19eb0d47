// Discovery: the candidate files of a pass.
#pragma once

#include "engine/base/io_error.h"
#include "engine/tree/tree.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tamble {

// A selected file, as the walk met it.
struct FoundFile {
  // The root's path joined with the names below it ("dist/js/app.js").
  std::string path;
  // Where the names below the root start in `path`, and where the file's
  // own name starts: the parts an operation reaches it by, from the tree.
  std::uint32_t below_root = 0;
  std::uint32_t name_start = 0;
  // The size the walk saw; the file may have changed since.
  std::uint64_t size = 0;

  // The file's directory relative to the tree ("" for the tree's own).
  std::string_view directory() const {
    const std::string_view all(path);
    return name_start > below_root ? all.substr(below_root, name_start - below_root - 1) : std::string_view();
  }
  std::string_view name() const { return std::string_view(path).substr(name_start); }
};

// A directory the walk could not list for a reason other than permission or
// disappearance (EMFILE, ENFILE, ENOMEM, EIO).
struct DirectoryError {
  std::string path;
  IoError error;
};

// What the walk left out although it may hold selected files: a directory
// it may not read (EACCES, EPERM), a selected file it may not look at, and
// a directory or selected file whose path would be PATH_MAX bytes or longer
// (ENAMETOOLONG).
struct SkippedPath {
  std::string path;
  IoError error;
  bool directory = false;
};

struct FoundFiles {
  std::vector<FoundFile> files;
  std::vector<DirectoryError> errors;  // in walk order
  std::vector<SkippedPath> skipped;    // in walk order
  std::vector<FoundFile> orphans;      // with an orphan suffix only; size 0
};

// Blocking; I/O pool thread (a pass's walk). Walks `tree` (pre-order,
// directory order, inner symbolic links neither followed nor selected, the
// root itself tested first) and returns, in walk order, the regular files
// whose "." + extension equals one of `extensions` byte for byte. Every
// directory is opened from its parent's descriptor without following links,
// and at most a few dozen are held open at once. Entries whose path would
// be PATH_MAX bytes or longer are skipped, as are directories already being
// walked (a bind-mount loop). A directory that cannot be listed for another
// reason than permission or disappearance, the root included, is a
// DirectoryError; the walk goes on. What was left out for permission or a
// path's length is a SkippedPath (the root's parts of the path included);
// what disappeared, or was never a directory or a selected file, is not.
// With an `orphan_suffix` (".br"), the walk also lists the orphans: regular
// files named "<name><orphan_suffix>" whose <name> has a listed extension
// and is not in their directory (by a complete listing of it), links never
// followed, nothing at or beyond PATH_MAX.
FoundFiles find_files(const Tree& tree, const std::vector<std::string>& extensions,
                      std::string_view orphan_suffix = {});

// The extension of a path's last component: the text after its last dot.
// nullopt when the last component is not a plain name (".", "..", "/"),
// has no dot, or has its only leading dot as the last one (".profile").
std::optional<std::string_view> file_extension(std::string_view path);

}  // namespace tamble
