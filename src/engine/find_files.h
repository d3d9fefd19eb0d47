// Discovery: the candidate files of a pass.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tamble {

// Walks `root` (pre-order, directory order, inner symbolic links neither
// followed nor selected, a root symlink resolved, the root itself tested
// first) and returns, in walk order, the paths of the regular files whose
// "." + extension equals one of `extensions` byte for byte. Walk errors
// (unreadable directories, vanished entries, a missing root) skip what they
// hide, silently. Blocking; never fails.
std::vector<std::string> find_files(const std::string& root, const std::vector<std::string>& extensions);

// The extension of a path's last component: the text after its last dot.
// nullopt when the last component is not a plain name (".", "..", "/"),
// has no dot, or has its only leading dot as the last one (".profile").
std::optional<std::string_view> file_extension(std::string_view path);

}  // namespace tamble
