// A run's list of paths (the `paths` option): the files a caller matched
// itself, by its own patterns, named by their path below the root. The
// walk still finds and opens every file; the list only keeps some of them.
#pragma once

#include "engine/tree/find_files.h"

#include <string>
#include <string_view>
#include <vector>

namespace tamble {

// Whether `path` can name a file below a root: relative, its parts
// separated by single slashes, none of them empty, "." or "..", no NUL.
bool is_listable_path(std::string_view path);

// Sorted, each path once: the form keep_listed takes.
void sort_listed(std::vector<std::string>& paths);

// Whether `path` (below the root) is in `listed` (sorted).
bool is_listed(std::string_view path, const std::vector<std::string>& listed);

// Keeps, in their order, the files of `files` whose path below the root
// (for a root that is a file: its name) is in `listed` (sorted). A listed
// path that names no file found selects nothing.
void keep_listed(std::vector<FoundFile>& files, const std::vector<std::string>& listed);

}  // namespace tamble
