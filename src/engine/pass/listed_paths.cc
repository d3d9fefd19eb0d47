/*
 * Checks, sorts and searches a caller's list of paths. Lookups are binary searches, so a list has
 * to go through sort_listed before is_listed or keep_listed uses it.
 */
#include "engine/pass/listed_paths.h"

#include <algorithm>

namespace tamble {

bool is_listable_path(std::string_view path) {
  if (path.empty() || path.find('\0') != std::string_view::npos) return false;
  std::size_t start = 0;
  while (true) {
    const std::size_t slash = path.find('/', start);
    // With no slash left the count is npos, so the part runs to the end. "/a" gives an empty first
    // part and "a/" an empty last one, so both are refused.
    const std::string_view part = path.substr(start, slash == std::string_view::npos ? slash : slash - start);
    if (part.empty() || part == "." || part == "..") return false;
    if (slash == std::string_view::npos) return true;
    start = slash + 1;
  }
}

void sort_listed(std::vector<std::string>& paths) {
  std::sort(paths.begin(), paths.end());
  paths.erase(std::unique(paths.begin(), paths.end()), paths.end());
}

bool is_listed(std::string_view path, const std::vector<std::string>& listed) {
  return std::binary_search(listed.begin(), listed.end(), path, std::less<>());
}

void keep_listed(std::vector<FoundFile>& files, const std::vector<std::string>& listed) {
  std::erase_if(files, [&listed](const FoundFile& file) {
    return !is_listed(std::string_view(file.path).substr(file.below_root), listed);
  });
}

}  // namespace tamble
