#include "engine/tree/orphan.h"

#include "engine/tree/open_beneath.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <string>

namespace tamble {

namespace {

// Whole milliseconds since the epoch, rounded down (0 before it).
std::uint64_t milliseconds(const struct timespec& time) {
  if (time.tv_sec < 0) return 0;
  return static_cast<std::uint64_t>(time.tv_sec) * 1000 + static_cast<std::uint64_t>(time.tv_nsec) / 1'000'000;
}

}  // namespace

std::expected<bool, IoError> remove_orphan(const Tree& tree, const FoundFile& orphan, std::string_view suffix,
                                           std::optional<std::uint64_t> kept_since_ms) {
  auto directory = open_beneath(tree.fd(), orphan.directory(), O_PATH | O_DIRECTORY);
  if (!directory) {
    if (directory.error().os_code() == ENOENT) return false;
    return std::unexpected(std::move(directory.error()));
  }
  const std::string name(orphan.name());
  if (name.size() <= suffix.size() || !name.ends_with(suffix)) return false;
  const std::string file = name.substr(0, name.size() - suffix.size());
  struct stat st;
  // Its file may have come back since the walk: then it is a sibling again.
  if (::fstatat(directory->get(), file.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0) return false;
  if (errno != ENOENT) return std::unexpected(IoError::from_errno(errno));
  if (::fstatat(directory->get(), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
    if (errno == ENOENT) return false;
    return std::unexpected(IoError::from_errno(errno));
  }
  if (!S_ISREG(st.st_mode)) return false;
  // The status-change time too: a copy that keeps an old modification time
  // is a new file all the same.
  if (kept_since_ms && std::max(milliseconds(st.st_mtim), milliseconds(st.st_ctim)) >= *kept_since_ms) return false;
  if (::unlinkat(directory->get(), name.c_str(), 0) != 0) {
    if (errno == ENOENT) return false;
    return std::unexpected(IoError::from_errno(errno));
  }
  return true;
}

}  // namespace tamble
