// What a sibling takes from its source, and how a file is given it.
// Blocking; I/O thread.
#pragma once

#include <sys/types.h>

namespace tamble {

// What a sibling takes from its source: the read and write bits (never
// execute, setuid, setgid or sticky) and, where the process may set them,
// the owner and group.
struct SourcePermissions {
  mode_t mode = 0600;
  uid_t owner = static_cast<uid_t>(-1);
  gid_t group = static_cast<gid_t>(-1);
};

// Gives the new file open as `fd` what `like` says: owner and group first
// (a change of owner may clear mode bits), where the process may give them
// (silently not otherwise), then exactly `like.mode & 0666`. False when the
// mode could not be set.
bool apply_permissions(int fd, const SourcePermissions& like);

// Gives the file open as `fd` what replace_file gives a new file from
// `like`, changing nothing when it has that already. False when its mode
// could not be set, and, changing nothing, when it is not a regular file or
// has more than one name: such an inode may be anyone's.
bool match_permissions(int fd, const SourcePermissions& like);

}  // namespace tamble
