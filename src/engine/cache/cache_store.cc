#include "engine/cache/cache_store.h"

#include "engine/base/temporary_name.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

// The header alone: the hash is compiled into this file.
#define XXH_INLINE_ALL
#include <xxhash.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <new>
#include <stdexcept>
#include <vector>

namespace tamble {
namespace {

// An entry: this header, the key, the stream. Numbers little-endian.
//   0  8  magic
//   8  4  key length
//  12  4  zero
//  16  8  stream length
//  24  8  XXH3-64 of the stream, seeded with the XXH3-64 of the key
constexpr char kMagic[8] = {'O', 'T', 'C', 'A', 'C', 'H', 'E', '1'};
constexpr std::size_t kHeaderSize = 32;
// Entries names have 32 hexadecimal digits; anything else in the
// directories is not ours to count or remove, but our temporary files.
constexpr std::size_t kEntryNameSize = 32;
constexpr std::string_view kTemporaryPrefix = ".tmp-";
constexpr auto kTemporaryAge = std::chrono::hours(1);

void put64(std::uint8_t* at, std::uint64_t value) {
  for (int i = 0; i < 8; ++i) at[i] = static_cast<std::uint8_t>(value >> (8 * i));
}
void put32(std::uint8_t* at, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) at[i] = static_cast<std::uint8_t>(value >> (8 * i));
}
std::uint64_t get64(const std::uint8_t* at) {
  std::uint64_t value = 0;
  for (int i = 7; i >= 0; --i) value = value << 8 | at[i];
  return value;
}
std::uint32_t get32(const std::uint8_t* at) {
  std::uint32_t value = 0;
  for (int i = 3; i >= 0; --i) value = value << 8 | at[i];
  return value;
}

std::uint64_t entry_digest(std::string_view key, std::span<const std::uint8_t> stream) {
  return XXH3_64bits_withSeed(stream.data(), stream.size(), XXH3_64bits(key.data(), key.size()));
}

std::vector<std::uint8_t> header_of(std::string_view key, std::span<const std::uint8_t> stream) {
  std::vector<std::uint8_t> header(kHeaderSize + key.size(), 0);
  std::memcpy(header.data(), kMagic, sizeof kMagic);
  put32(header.data() + 8, static_cast<std::uint32_t>(key.size()));
  put64(header.data() + 16, stream.size());
  put64(header.data() + 24, entry_digest(key, stream));
  std::memcpy(header.data() + kHeaderSize, key.data(), key.size());
  return header;
}

// Moves `parts` past the `done` bytes a vectored read or write took, and
// past the buffers that are then empty.
void advance(iovec*& parts, int& count, std::size_t done) {
  for (std::size_t left = done; left > 0;) {
    const std::size_t taken = std::min(left, parts->iov_len);
    parts->iov_base = static_cast<char*>(parts->iov_base) + taken;
    parts->iov_len -= taken;
    left -= taken;
    if (parts->iov_len == 0) ++parts, --count;
  }
  while (count > 0 && parts->iov_len == 0) ++parts, --count;
}

// preadv until every buffer is full; false on an error or an early end.
bool read_exactly(int fd, iovec* parts, int count) {
  off_t offset = 0;
  while (count > 0) {
    const ssize_t n = ::preadv(fd, parts, count, offset);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    offset += n;
    advance(parts, count, static_cast<std::size_t>(n));
  }
  return true;
}

// writev until every buffer is written; 0 or the errno.
int write_exactly(int fd, iovec* parts, int count) {
  while (count > 0) {
    const ssize_t n = ::writev(fd, parts, count);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return errno;
    if (n == 0) return ENOSPC;
    advance(parts, count, static_cast<std::size_t>(n));
  }
  return 0;
}

// The directory of the entries whose name starts with `digit`, created
// private to its owner when absent, never through a link.
int open_subdirectory(int dir_fd, char digit) {
  const char name[2] = {digit, '\0'};
  int fd = ::openat(dir_fd, name, O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0 && errno == ENOENT) {
    if (::mkdirat(dir_fd, name, 0700) != 0 && errno != EEXIST) return -1;
    fd = ::openat(dir_fd, name, O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  }
  return fd;
}

constexpr char kDigits[] = "0123456789abcdef";

int digit_value(char c) { return c <= '9' ? c - '0' : c - 'a' + 10; }

// Creates each missing component of `path` (the last one 0700), as mkdir -p.
int make_directories(const std::string& path) {
  for (std::size_t at = path.find('/', 1); at != std::string::npos; at = path.find('/', at + 1)) {
    const std::string parent = path.substr(0, at);
    if (::mkdir(parent.c_str(), 0777) != 0 && errno != EEXIST) return errno;
  }
  if (::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) return errno;
  return 0;
}

}  // namespace

std::string CacheStore::entry_name(std::string_view key) {
  const XXH128_hash_t hash = XXH3_128bits(key.data(), key.size());
  char text[kEntryNameSize + 3];
  std::snprintf(text + 2, sizeof text - 2, "%016llx%016llx", static_cast<unsigned long long>(hash.high64),
                static_cast<unsigned long long>(hash.low64));
  text[0] = text[2];
  text[1] = '/';
  return std::string(text, kEntryNameSize + 2);
}

std::expected<CacheStore, IoError> CacheStore::open(const std::string& path) {
  int fd = ::open(path.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0 && errno == ENOENT) {
    if (const int error = make_directories(path); error != 0) return std::unexpected(IoError::from_errno(error));
    fd = ::open(path.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  }
  if (fd < 0) return std::unexpected(IoError::from_errno(errno));
  CacheStore store(path, FileDescriptor(fd));
  for (std::size_t i = 0; i < store.subdirectories_.size(); ++i) {
    store.subdirectories_[i] = FileDescriptor(open_subdirectory(store.dir_.get(), kDigits[i]));
    if (!store.subdirectories_[i].valid()) return std::unexpected(IoError::from_errno(errno));
  }
  return store;
}

std::optional<Bytes> CacheStore::find(std::string_view key, std::uint64_t max_stream) const {
  const std::string name = entry_name(key);
  const FileDescriptor& sub = subdirectories_[digit_value(name[0])];
  const char* file = name.c_str() + 2;
  // O_NONBLOCK: a FIFO put there never hangs the thread; it is refused below.
  const FileDescriptor fd(::openat(sub.get(), file, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  if (!fd.valid()) return std::nullopt;
  const auto damaged = [&]() -> std::optional<Bytes> {
    ::unlinkat(sub.get(), file, 0);
    return std::nullopt;
  };
  struct stat st;
  if (::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
  const auto size = static_cast<std::uint64_t>(st.st_size);
  const std::uint64_t head = kHeaderSize + key.size();
  if (size < head) return damaged();
  const std::uint64_t length = size - head;
  if (length > max_stream) return std::nullopt;
  try {
    std::vector<std::uint8_t> header(head);
    Bytes stream(static_cast<std::size_t>(length));
    iovec parts[2] = {{header.data(), header.size()}, {stream.data(), stream.size()}};
    if (!read_exactly(fd.get(), parts, 2)) return damaged();
    // One byte more would be a file that grew while it was read: a writer
    // that does not go through a temporary file.
    if (std::memcmp(header.data(), kMagic, sizeof kMagic) != 0 || get32(header.data() + 8) != key.size() ||
        get32(header.data() + 12) != 0 || get64(header.data() + 16) != length ||
        std::memcmp(header.data() + kHeaderSize, key.data(), key.size()) != 0 ||
        get64(header.data() + 24) != entry_digest(key, stream)) {
      return damaged();
    }
    // Best effort: an entry of someone else's may not take our time.
    static_cast<void>(::futimens(fd.get(), nullptr));
    return stream;
  } catch (const std::bad_alloc&) {
    return std::nullopt;
  } catch (const std::length_error&) {
    return std::nullopt;
  }
}

std::expected<void, IoError> CacheStore::store(std::string_view key, std::span<const std::uint8_t> stream) const {
  const std::string name = entry_name(key);
  const FileDescriptor& sub = subdirectories_[digit_value(name[0])];
  const char* file = name.c_str() + 2;

  std::vector<std::uint8_t> header = header_of(key, stream);
  const auto write_entry = [&](int fd) {
    iovec parts[2] = {{header.data(), header.size()}, {const_cast<std::uint8_t*>(stream.data()), stream.size()}};
    return write_exactly(fd, parts, 2);
  };

  // Unnamed first: a process killed meanwhile leaves nothing behind.
  FileDescriptor fd(::openat(sub.get(), ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600));
  if (fd.valid()) {
    if (const int error = write_entry(fd.get()); error != 0) return std::unexpected(IoError::from_errno(error));
    const std::string proc = "/proc/self/fd/" + std::to_string(fd.get());
    const bool linked = ::linkat(AT_FDCWD, proc.c_str(), sub.get(), file, AT_SYMLINK_FOLLOW) == 0;
    if (linked || errno == EEXIST) {
      if (fd.close() != 0) {
        // A late write error (NFS reports them at close): take back the name.
        const int error = errno;
        if (linked) ::unlinkat(sub.get(), file, 0);
        return std::unexpected(IoError::from_errno(error));
      }
      return {};
    }
    // Without /proc an unnamed file cannot be linked: write it under a name.
    if (errno != ENOENT) return std::unexpected(IoError::from_errno(errno));
  } else if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) {
    return std::unexpected(IoError::from_errno(errno));
  }

  const std::string temporary = temporary_name(kTemporaryPrefix, "");
  fd = FileDescriptor(
      ::openat(sub.get(), temporary.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_NOFOLLOW | O_CLOEXEC, 0600));
  if (!fd.valid()) return std::unexpected(IoError::from_errno(errno));
  int error = write_entry(fd.get());
  if (error == 0 && fd.close() != 0) error = errno;
  // link, not rename: an entry already there stays as it is.
  if (error == 0 && ::linkat(sub.get(), temporary.c_str(), sub.get(), file, 0) != 0 && errno != EEXIST) error = errno;
  ::unlinkat(sub.get(), temporary.c_str(), 0);
  if (error != 0) return std::unexpected(IoError::from_errno(error));
  return {};
}

CacheTrim CacheStore::trim(std::uint64_t max_bytes) const {
  struct Entry {
    std::int64_t mtime_ns;
    std::uint64_t size;
    char name[kEntryNameSize];
  };
  CacheTrim result;
  std::vector<Entry> entries;
  const auto now = std::chrono::system_clock::now();
  for (std::size_t sub_index = 0; sub_index < subdirectories_.size(); ++sub_index) {
    const char digit = kDigits[sub_index];
    // The directory opened with the store, listed without a link anywhere.
    const int opened = ::openat(subdirectories_[sub_index].get(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (opened < 0) continue;
    DIR* listing = ::fdopendir(opened);
    if (listing == nullptr) {
      ::close(opened);
      continue;
    }
    const int sub_fd = ::dirfd(listing);
    while (const dirent* e = ::readdir(listing)) {
      const std::string_view name(e->d_name);
      struct stat st;
      const bool entry = name.size() == kEntryNameSize && name[0] == digit &&
                         name.find_first_not_of("0123456789abcdef") == std::string_view::npos;
      const bool temporary = name.starts_with(kTemporaryPrefix);
      if (!entry && !temporary) continue;
      if (::fstatat(sub_fd, e->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode)) continue;
      const std::int64_t mtime_ns = static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1'000'000'000 + st.st_mtim.tv_nsec;
      if (temporary) {
        const auto modified = std::chrono::system_clock::time_point(
            std::chrono::duration_cast<std::chrono::system_clock::duration>(std::chrono::nanoseconds(mtime_ns)));
        if (now - modified > kTemporaryAge) ::unlinkat(sub_fd, e->d_name, 0);
        continue;
      }
      Entry kept{mtime_ns, static_cast<std::uint64_t>(st.st_size), {}};
      std::memcpy(kept.name, e->d_name, kEntryNameSize);
      ++result.entries;
      result.bytes += kept.size;
      try {
        entries.push_back(kept);
      } catch (const std::bad_alloc&) {
        // Without room to sort, remove nothing this time.
        ::closedir(listing);
        return result;
      }
    }
    ::closedir(listing);
  }
  if (result.bytes <= max_bytes) return result;
  std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.mtime_ns < b.mtime_ns; });
  std::uint64_t left = result.bytes;
  for (const Entry& e : entries) {
    if (left <= max_bytes) break;
    left -= e.size;
    const std::string name(e.name, kEntryNameSize);
    if (::unlinkat(subdirectories_[digit_value(e.name[0])].get(), name.c_str(), 0) == 0) {
      ++result.removed;
      result.removed_bytes += e.size;
    }
  }
  return result;
}

}  // namespace tamble
