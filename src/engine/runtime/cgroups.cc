/*
 * Works out, from the texts of /proc/self/cgroup and /proc/self/mountinfo, the directories in
 * which a process's cgroup limits may be set. One text gives the process's path in the hierarchy,
 * the other the mount point and the part of the hierarchy mounted there. The path is taken
 * relative to that part, joined to the mount point, then shortened step by step up to the mount
 * point itself.
 */
#include "engine/runtime/cgroups.h"

#include <fstream>
#include <iterator>
#include <optional>

namespace tamble {
namespace {

// The pieces are views into `text`, which must outlive them. Empty pieces are kept: "a,,b" gives
// three, and an empty text gives one.
std::vector<std::string_view> split(std::string_view text, char separator) {
  std::vector<std::string_view> pieces;
  for (;;) {
    const std::size_t at = text.find(separator);
    pieces.push_back(text.substr(0, at));
    if (at == std::string_view::npos) return pieces;
    text.remove_prefix(at + 1);
  }
}

// Compares whole items: "cpu" is found in "cpu,cpuacct" but not in "cpuset".
bool contains(std::string_view list, std::string_view item) {
  for (std::string_view piece : split(list, ',')) {
    if (piece == item) return true;
  }
  return false;
}

// mountinfo writes blanks, tabs, newlines and backslashes in paths as
// three-digit octal escapes.
std::string unescape(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\\' && i + 3 < text.size()) {
      const std::string_view digits = text.substr(i + 1, 3);
      if (digits.find_first_not_of("01234567") == std::string_view::npos) {
        // "\040" gives 0 * 64 + 4 * 8 + 0 = 32, a blank.
        out += static_cast<char>((digits[0] - '0') * 64 + (digits[1] - '0') * 8 + (digits[2] - '0'));
        i += 3;
        continue;
      }
    }
    out += text[i];
  }
  return out;
}

struct Mount {
  std::string root;
  std::string point;
};

// The mount of the hierarchy: fstype "cgroup" with the controller among its
// options, or "cgroup2" for the unified one.
std::optional<Mount> find_mount(std::string_view mountinfo, std::string_view controller) {
  for (std::string_view line : split(mountinfo, '\n')) {
    std::vector<std::string_view> fields;
    for (std::string_view field : split(line, ' ')) {
      if (!field.empty()) fields.push_back(field);
    }
    // The number of optional fields before the "-" varies, so the type is located from the dash,
    // not at a fixed index.
    std::size_t dash = 0;
    while (dash < fields.size() && fields[dash] != "-") ++dash;
    if (dash < 5 || dash + 3 > fields.size()) continue;
    const std::string_view type = fields[dash + 1];
    const bool wanted =
        controller.empty() ? type == "cgroup2" : type == "cgroup" && contains(fields[dash + 3], controller);
    if (wanted) return Mount{unescape(fields[3]), unescape(fields[4])};
  }
  return std::nullopt;
}

// The process's path in the hierarchy: "N:controllers:path", "0::path" for v2.
std::optional<std::string> find_path(std::string_view proc_cgroup, std::string_view controller) {
  for (std::string_view line : split(proc_cgroup, '\n')) {
    const std::size_t first = line.find(':');
    // Without a first colon, first + 1 would wrap to 0 and search the line anew, so npos is passed
    // on.
    const std::size_t second = first == std::string_view::npos ? first : line.find(':', first + 1);
    if (second == std::string_view::npos) continue;
    const std::string_view controllers = line.substr(first + 1, second - first - 1);
    const bool wanted =
        controller.empty() ? line.substr(0, first) == "0" && controllers.empty() : contains(controllers, controller);
    // Only the first two colons separate fields; later ones belong to the path.
    if (wanted) return std::string(line.substr(second + 1));
  }
  return std::nullopt;
}

// A file that cannot be opened reads as empty text, which ends in an empty list of directories.
std::string read_file(const char* path) {
  std::ifstream in(path);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

std::vector<std::string> cgroup_directories(std::string_view proc_cgroup, std::string_view mountinfo,
                                            std::string_view controller) {
  const std::optional<Mount> mount = find_mount(mountinfo, controller);
  const std::optional<std::string> path = find_path(proc_cgroup, controller);
  if (!mount || !path) return {};
  // Below the mount's root; a path outside it (another namespace's view)
  // leaves the mount point itself, the nearest cgroup that can be seen.
  std::string relative;
  if (mount->root == "/") {
    relative = *path == "/" ? "" : *path;
  } else if (path->starts_with(mount->root) &&
             (path->size() == mount->root.size() || (*path)[mount->root.size()] == '/')) {
    // With root "/a", the path "/a/b" gives "/b" and "/a" gives an empty string; "/ab" fails the
    // slash test above.
    relative = path->substr(mount->root.size());
  }
  std::vector<std::string> directories;
  for (;;) {
    directories.push_back(mount->point + relative);
    if (relative.empty()) return directories;
    // Cuts at the last slash: "/a/b" becomes "/a", then empty, which adds the mount point as the
    // last directory.
    relative.resize(relative.rfind('/'));
  }
}

std::vector<std::string> cgroup_directories(std::string_view controller) {
  return cgroup_directories(read_file("/proc/self/cgroup"), read_file("/proc/self/mountinfo"), controller);
}

}  // namespace tamble
