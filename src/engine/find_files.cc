#include "engine/find_files.h"

#include "common/utf8.h"

#include <fts.h>

#include <algorithm>
#include <memory>

namespace tamble {
namespace {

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

struct FtsClose {
  void operator()(FTS* fts) const { fts_close(fts); }
};

bool is_selected(const FTSENT& entry, const std::vector<std::string>& extensions) {
  switch (entry.fts_info) {
    case FTS_F: break;  // a regular file (the root followed if it is a link)
    default: return false;  // walk errors, directories, links, special files
  }
  const auto ext = file_extension(std::string_view(entry.fts_path, entry.fts_pathlen));
  if (!ext || !is_valid_utf8(*ext)) return false;
  return std::any_of(extensions.begin(), extensions.end(), [&](const std::string& wanted) {
    return wanted.size() == ext->size() + 1 && wanted.front() == '.' && wanted.ends_with(*ext);
  });
}

}  // namespace

std::optional<std::string_view> file_extension(std::string_view path) {
  const std::string_view name = last_component(path);
  if (name.empty()) return std::nullopt;
  const auto dot = name.rfind('.');
  if (dot == std::string_view::npos || dot == 0) return std::nullopt;
  return name.substr(dot + 1);
}

std::vector<std::string> find_files(const std::string& root, const std::vector<std::string>& extensions) {
  std::vector<std::string> files;
  if (extensions.empty()) return files;
  std::string root_copy = root;
  char* roots[] = {root_copy.data(), nullptr};
  // Physical walk (links not followed) except for the root; no chdir, so
  // paths stay root-relative and the process's directory is untouched. fts
  // reads each directory whole before descending, so no directory handle
  // stays open between entries.
  std::unique_ptr<FTS, FtsClose> fts(fts_open(roots, FTS_PHYSICAL | FTS_COMFOLLOW | FTS_NOCHDIR, nullptr));
  if (!fts) return files;
  while (FTSENT* entry = fts_read(fts.get())) {
    if (is_selected(*entry, extensions)) files.emplace_back(entry->fts_path, entry->fts_pathlen);
  }
  return files;
}

}  // namespace tamble
