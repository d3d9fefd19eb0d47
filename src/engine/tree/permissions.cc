#include "engine/tree/permissions.h"

#include <endian.h>
#include <linux/posix_acl.h>
#include <linux/posix_acl_xattr.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace tamble {
namespace {

// The kernel's own format, read and written whole: a header, then entries
// of tag, permissions and id, little-endian.
constexpr const char* kAccessAcl = "system.posix_acl_access";
constexpr std::size_t kHeaderSize = sizeof(posix_acl_xattr_header);
constexpr std::size_t kEntrySize = sizeof(posix_acl_xattr_entry);
// Owner, group and others: an ACL of three entries says what the mode says.
constexpr std::size_t kModeOnlySize = kHeaderSize + 3 * kEntrySize;

// Reasons a file has no ACL to read or remove: none set, or none possible.
bool no_acl(int code) { return code == ENODATA || code == EOPNOTSUPP; }

// Which of the source's owner and group the sibling has: where it has
// another, the source's owner or group members fall in a class of the
// sibling that their own class on the source did not grant.
struct Given {
  bool owner;
  bool group;
};

constexpr unsigned kReadWrite = ACL_READ | ACL_WRITE;

// The source's ACL as its sibling gets it: no execute in any entry. Without
// the group, nothing for the owning group, and "other" no more than every
// group entry and the mask grant; without the owner, no entry the owner
// may fall in (the groups, "other", a named entry of the owner's own) more
// than the owner's entry.
std::string sibling_acl(std::string acl, Given given, uid_t owner) {
  const auto entry_at = [&acl](std::size_t at) {
    posix_acl_xattr_entry entry;
    std::memcpy(&entry, acl.data() + at, kEntrySize);
    return entry;
  };
  unsigned owner_perm = kReadWrite;
  unsigned group_class = kReadWrite;
  for (std::size_t at = kHeaderSize; at + kEntrySize <= acl.size(); at += kEntrySize) {
    const posix_acl_xattr_entry entry = entry_at(at);
    const unsigned tag = le16toh(entry.e_tag);
    const unsigned perm = le16toh(entry.e_perm);
    if (tag == ACL_USER_OBJ) owner_perm &= perm;
    if (tag == ACL_GROUP_OBJ || tag == ACL_GROUP || tag == ACL_MASK) group_class &= perm;
  }
  for (std::size_t at = kHeaderSize; at + kEntrySize <= acl.size(); at += kEntrySize) {
    posix_acl_xattr_entry entry = entry_at(at);
    const unsigned tag = le16toh(entry.e_tag);
    unsigned perm = le16toh(entry.e_perm) & kReadWrite;
    if (tag == ACL_GROUP_OBJ && !given.group) perm = 0;
    if (tag == ACL_OTHER && !given.group) perm &= group_class;
    const bool owner_may_fall_in = tag == ACL_GROUP_OBJ || tag == ACL_GROUP || tag == ACL_OTHER ||
                                   (tag == ACL_USER && le32toh(entry.e_id) == owner);
    if (owner_may_fall_in && !given.owner) perm &= owner_perm;
    entry.e_perm = htole16(static_cast<std::uint16_t>(perm));
    std::memcpy(acl.data() + at, &entry, kEntrySize);
  }
  return acl;
}

// The same for a source without an ACL, in mode bits.
mode_t sibling_mode(mode_t mode, Given given) {
  const mode_t owner = (mode >> 6) & 06;
  mode_t group = (mode >> 3) & 06;
  mode_t other = mode & 06;
  if (!given.group) {
    other &= group;
    group = 0;
  }
  if (!given.owner) {
    group &= owner;
    other &= owner;
  }
  return (owner << 6) | (group << 3) | other;
}

// True unless the file surely has no ACL (an error other than its absence
// counts as one, for the removal to report).
bool has_acl(int fd) { return ::fgetxattr(fd, kAccessAcl, nullptr, 0) >= 0 || !no_acl(errno); }

}  // namespace

std::expected<SourcePermissions, IoError> read_permissions(int fd, const struct stat& st) {
  SourcePermissions permissions{static_cast<mode_t>(st.st_mode & 0666), st.st_uid, st.st_gid, {}};
  // Room for a few named entries, so that one call reads most ACLs too.
  char small[kHeaderSize + 12 * kEntrySize];
  ssize_t size = ::fgetxattr(fd, kAccessAcl, small, sizeof small);
  std::string& acl = permissions.access_acl;
  if (size >= 0) {
    acl.assign(small, static_cast<std::size_t>(size));
  } else {
    while (size < 0 && errno == ERANGE) {  // larger, and it may grow between the calls
      size = ::fgetxattr(fd, kAccessAcl, nullptr, 0);
      if (size < 0) break;
      acl.resize(static_cast<std::size_t>(size) + kEntrySize);
      size = ::fgetxattr(fd, kAccessAcl, acl.data(), acl.size());
      if (size >= 0) acl.resize(static_cast<std::size_t>(size));
    }
    if (size < 0) {
      if (!no_acl(errno)) return std::unexpected(IoError::from_errno(errno));
      acl.clear();
      return permissions;
    }
  }
  if (acl.size() <= kModeOnlySize) {
    acl.clear();
    return permissions;
  }
  posix_acl_xattr_header header;
  std::memcpy(&header, acl.data(), kHeaderSize);
  if (le32toh(header.a_version) != POSIX_ACL_XATTR_VERSION || (acl.size() - kHeaderSize) % kEntrySize != 0) {
    return std::unexpected(IoError::from_errno(EOPNOTSUPP));
  }
  return permissions;
}

bool apply_permissions(int fd, const SourcePermissions& like) {
  if (::fchown(fd, like.owner, like.group) != 0) static_cast<void>(::fchown(fd, static_cast<uid_t>(-1), like.group));
  // What the file has now, whoever gave it (a set-group-ID directory may
  // have given the group).
  struct stat st;
  if (::fstat(fd, &st) != 0) return false;
  const Given given{st.st_uid == like.owner, st.st_gid == like.group};
  if (!like.access_acl.empty()) {
    // The kernel derives the mode's bits from the ACL it sets.
    const std::string acl = sibling_acl(like.access_acl, given, like.owner);
    return ::fsetxattr(fd, kAccessAcl, acl.data(), acl.size(), 0) == 0;
  }
  // Before the mode: an inherited ACL's named entries would take the group
  // bits as their mask. Looked for first: a look costs half a removal.
  if (has_acl(fd) && ::fremovexattr(fd, kAccessAcl) != 0 && !no_acl(errno)) return false;
  return ::fchmod(fd, sibling_mode(like.mode, given)) == 0;
}

bool match_permissions(int fd, const SourcePermissions& like) {
  struct stat st;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_nlink != 1) return false;
  if (like.access_acl.empty() && st.st_uid == like.owner && st.st_gid == like.group &&
      (st.st_mode & 07777) == (like.mode & 0666) && !has_acl(fd)) {
    return true;
  }
  // As a written sibling gets them: the owner where the process may give it.
  return apply_permissions(fd, like);
}

}  // namespace tamble
