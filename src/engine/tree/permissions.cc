#include "engine/tree/permissions.h"

#include <sys/stat.h>
#include <unistd.h>

namespace tamble {

// Owner and group first: a change of owner may clear mode bits.
bool apply_permissions(int fd, const SourcePermissions& like) {
  if (::fchown(fd, like.owner, like.group) != 0) static_cast<void>(::fchown(fd, static_cast<uid_t>(-1), like.group));
  return ::fchmod(fd, like.mode & 0666) == 0;
}

bool match_permissions(int fd, const SourcePermissions& like) {
  struct stat st;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_nlink != 1) return false;
  if (st.st_uid == like.owner && st.st_gid == like.group && (st.st_mode & 07777) == (like.mode & 0666)) return true;
  // As a written sibling gets them: the owner where the process may give it.
  return apply_permissions(fd, like);
}

}  // namespace tamble
