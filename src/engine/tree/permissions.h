// What a sibling takes from its source, and how a file is given it, so that
// nobody may read a sibling who may not read its source. Blocking; I/O
// thread.
#pragma once

#include "engine/base/io_error.h"

#include <sys/stat.h>
#include <sys/types.h>

#include <expected>
#include <string>

namespace tamble {

// What a sibling takes from its source: the read and write bits (never
// execute, setuid, setgid or sticky), the owner and group where the process
// may give them, and the access ACL.
struct SourcePermissions {
  mode_t mode = 0600;
  uid_t owner = static_cast<uid_t>(-1);
  gid_t group = static_cast<gid_t>(-1);
  // The source's access ACL as the kernel gives it (the extended attribute
  // system.posix_acl_access) when it says more than the mode; else empty.
  std::string access_acl{};
};

// The permissions of the file open as `fd`, which `st` describes. One
// call (fgetxattr) beyond what `st` holds when the file has no ACL, the
// usual case; a file system without ACLs is that case. Another error
// reading the ACL (EIO), or an ACL in a format this code does not know, is
// an error: what the sibling would be allowed could not be known.
std::expected<SourcePermissions, IoError> read_permissions(int fd, const struct stat& st);

// Gives the new file open as `fd` what a sibling of `like`'s source gets.
// Owner and group first (a change of owner may clear mode bits), where the
// process may give them, silently not otherwise. Then either the source's
// access ACL, without execute in any entry, which sets the mode as well; or
// no ACL (one a default ACL of the directory gave the file is removed) and
// exactly `like.mode & 0666`, whatever the umask. When the group could not
// be made the source's, the group the file has gets nothing (no group bits,
// or an empty owning-group entry) and "other" no more than the source's
// group class (its group bits; with an ACL, the owning-group entry, the mask
// and every named group entry). When the owner could not be given, the
// group class and "other" get no more than the source's owner. False (errno
// set) when the mode or the ACL could not be set.
bool apply_permissions(int fd, const SourcePermissions& like);

// Gives the existing file open as `fd` what apply_permissions gives a new
// one, changing nothing when it has that already. False when that failed,
// and, changing nothing, when it is not a regular file or has more than
// one name: such an inode may be anyone's.
bool match_permissions(int fd, const SourcePermissions& like);

}  // namespace tamble
