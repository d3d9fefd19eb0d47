// Opening a path below a directory without following any symbolic link, so
// that what is reached stays beneath that directory whatever is renamed or
// swapped meanwhile. Blocking; any thread.
#pragma once

#include "engine/base/io_error.h"
#include "engine/base/file_descriptor.h"

#include <expected>
#include <string_view>

namespace tamble {

// Opens `relative` below the directory `dir_fd` with `flags` (O_CLOEXEC is
// added). `relative` is names joined by '/' ("" is `dir_fd` itself); a
// symbolic link in any component, the last one included, fails with ELOOP,
// and a ".." component with EXDEV. Uses openat2 with RESOLVE_BENEATH |
// RESOLVE_NO_SYMLINKS, and opens one component at a time with O_NOFOLLOW
// where the kernel lacks openat2 or a sandbox refuses it.
std::expected<FileDescriptor, IoError> open_beneath(int dir_fd, std::string_view relative, int flags);

// The component walk alone: intermediate directories are opened with
// O_PATH | O_DIRECTORY | O_NOFOLLOW, the last component with `flags` |
// O_NOFOLLOW.
std::expected<FileDescriptor, IoError> open_beneath_by_components(int dir_fd, std::string_view relative, int flags);

}  // namespace tamble
