#include "engine/tree/file_io.h"

#include "common/write_all.h"
#include "engine/base/file_descriptor.h"
#include "engine/base/temporary_name.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <new>
#include <stdexcept>

namespace tamble {
namespace {

IoError last_error() { return IoError::from_errno(errno); }

// A hidden name that no pass selects as a sibling: it starts with a dot and
// ends in ".tmp", never in ".br", ".gz" or ".zst", and stays short whatever the
// length of the sibling's own name.
std::string hidden_name() { return temporary_name(".tamble-", ".tmp"); }

// Calls `create` with fresh hidden names until one is not taken. On success
// the name is left in `named`; otherwise `named` is empty and errno tells
// why.
template <typename Create>
bool claim_temporary_name(std::string& named, Create create) {
  for (int attempt = 0; attempt < 8; ++attempt) {
    named = hidden_name();
    if (create(named)) return true;
    if (errno != EEXIST) break;
  }
  named.clear();
  return false;
}

// Opens the file that will become the sibling, unnamed when the file system
// allows it (O_TMPFILE: a killed process leaves nothing), else under a
// hidden temporary name that is put in `named`. 0600 until it is complete,
// whatever its source's mode.
int open_new_file(int dir_fd, bool unnamed, std::string& named) {
  if (unnamed) {
    const int fd = ::openat(dir_fd, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
    if (fd >= 0) return fd;
    if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) return -1;
  }
  int fd = -1;
  claim_temporary_name(named, [dir_fd, &fd](const std::string& name) {
    fd = ::openat(dir_fd, name.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC | O_NOFOLLOW, 0600);
    return fd >= 0;
  });
  return fd;
}

// Links an unnamed file as `name`, which must not exist. ENOENT without
// /proc.
bool link_unnamed(int fd, int dir_fd, const char* name) {
  const std::string proc = "/proc/self/fd/" + std::to_string(fd);
  return ::linkat(AT_FDCWD, proc.c_str(), dir_fd, name, AT_SYMLINK_FOLLOW) == 0;
}

std::expected<void, IoError> replace_file(int dir_fd, const std::string& name, const Bytes& bytes,
                                          const SourcePermissions& like, bool unnamed,
                                          const std::function<void(int fd)>& before_naming) {
  std::string named;
  FileDescriptor fd(open_new_file(dir_fd, unnamed, named));
  if (!fd.valid()) return std::unexpected(last_error());
  auto fail = [dir_fd, &named](int error) -> std::expected<void, IoError> {
    if (!named.empty()) ::unlinkat(dir_fd, named.c_str(), 0);
    return std::unexpected(IoError::from_errno(error));
  };

  const std::string_view data(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  if (const int error = write_all(fd.get(), data); error != 0) return fail(error == kWriteZero ? ENOSPC : error);
  if (before_naming) before_naming(fd.get());
  if (!apply_permissions(fd.get(), like)) return fail(errno);

  if (named.empty()) {
    // A new sibling: the unnamed file is linked under its final name at once.
    if (link_unnamed(fd.get(), dir_fd, name.c_str())) {
      if (fd.close() == 0) return {};
      // A late write error (NFS reports them at close): take back the name.
      const int error = errno;
      ::unlinkat(dir_fd, name.c_str(), 0);
      return fail(error);
    }
    // Without /proc an unnamed file cannot be linked: write it again under a name.
    if (errno == ENOENT) return replace_file(dir_fd, name, bytes, like, false, before_naming);
    if (errno != EEXIST) return fail(errno);
    // An existing sibling is renamed over, from a hidden name that exists
    // only between these two calls: a kill rarely leaves it behind.
    if (!claim_temporary_name(named, [&fd, dir_fd](const std::string& hidden) {
          return link_unnamed(fd.get(), dir_fd, hidden.c_str());
        })) {
      return fail(errno);
    }
    if (::renameat(dir_fd, named.c_str(), dir_fd, name.c_str()) != 0) return fail(errno);
    named.clear();
    if (fd.close() == 0) return {};
    const int error = errno;
    ::unlinkat(dir_fd, name.c_str(), 0);
    return fail(error);
  }
  if (fd.close() != 0) return fail(errno);
  // renameat() replaces a link at `name` itself, not what it points to, and
  // fails on a directory, leaving it as it is.
  if (::renameat(dir_fd, named.c_str(), dir_fd, name.c_str()) != 0) return fail(errno);
  return {};
}

}  // namespace

std::expected<SourceFile, IoError> read_file(int dir_fd, const std::string& name, std::uint64_t max_size) {
  // O_NONBLOCK: opening a FIFO swapped in after discovery never hangs an
  // I/O thread; it does not affect regular files.
  const FileDescriptor fd(::openat(dir_fd, name.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY | O_NOFOLLOW));
  if (!fd.valid()) return std::unexpected(last_error());
  return read_open_file(fd.get(), max_size);
}

std::expected<SourceFile, IoError> read_open_file(int fd, std::uint64_t max_size) {
  struct stat st;
  if (::fstat(fd, &st) != 0) return std::unexpected(last_error());
  // Discovery selected a regular file, but what the name holds now may be a
  // FIFO or a device (a link to /dev/zero swapped in would be read until
  // memory runs out). A directory still fails at its first read.
  if (!S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode)) return std::unexpected(IoError::from_errno(EINVAL));
  try {
    SourceFile source;
    auto permissions = read_permissions(fd, st);
    if (!permissions) return std::unexpected(std::move(permissions.error()));
    source.permissions = std::move(*permissions);
    Bytes& content = source.content;
    // One sized read for the usual case; the loop covers a file that grows.
    // Bytes does not zero-fill: the reads write every byte that is kept.
    const std::uint64_t limit = std::min<std::uint64_t>(max_size, SIZE_MAX / 2 - 1);
    // Beyond what the caller may take: no content, and the size found, the
    // file's own when it has grown further meanwhile.
    auto beyond = [&source, fd](std::uint64_t seen) -> std::expected<SourceFile, IoError> {
      struct stat now;
      if (::fstat(fd, &now) == 0) seen = std::max<std::uint64_t>(seen, static_cast<std::uint64_t>(now.st_size));
      Bytes().swap(source.content);
      source.larger_size = seen;
      return std::move(source);
    };
    if (S_ISREG(st.st_mode) && static_cast<std::uint64_t>(st.st_size) > limit) {
      if (static_cast<std::uint64_t>(st.st_size) > max_size) return beyond(static_cast<std::uint64_t>(st.st_size));
      return std::unexpected(IoError::from_errno(ENOMEM));
    }
    std::size_t capacity = S_ISREG(st.st_mode) ? static_cast<std::size_t>(st.st_size) + 1 : 8192;
    content.resize(capacity);
    std::size_t size = 0;
    while (true) {
      if (size == content.size()) {
        // Grown past its size: a byte beyond the limit is one too many.
        if (size > max_size) return beyond(size);
        if (size > limit) return std::unexpected(IoError::from_errno(ENOMEM));
        content.resize(static_cast<std::size_t>(std::min<std::uint64_t>(content.size() * 2, limit + 1)));
      }
      const ssize_t n = ::pread(fd, content.data() + size, content.size() - size, static_cast<off_t>(size));
      if (n < 0) {
        if (errno == EINTR) continue;
        return std::unexpected(last_error());
      }
      if (n == 0) break;
      size += static_cast<std::size_t>(n);
    }
    content.resize(size);
    return source;
  } catch (const std::bad_alloc&) {
    return std::unexpected(IoError::from_errno(ENOMEM));
  } catch (const std::length_error&) {
    return std::unexpected(IoError::from_errno(ENOMEM));
  }
}

std::expected<void, IoError> replace_file(int dir_fd, const std::string& name, const Bytes& bytes,
                                          const SourcePermissions& like,
                                          const std::function<void(int fd)>& before_naming, NewFile how) {
  return replace_file(dir_fd, name, bytes, like, how == NewFile::Unnamed, before_naming);
}

std::expected<void, IoError> remove_file(int dir_fd, const std::string& name) {
  // unlinkat() removes a link itself and refuses a directory.
  if (::unlinkat(dir_fd, name.c_str(), 0) == 0 || errno == ENOENT) return {};
  return std::unexpected(last_error());
}

int open_existing_sibling(int dir_fd, const std::string& name) {
  return ::openat(dir_fd, name.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
}

}  // namespace tamble
