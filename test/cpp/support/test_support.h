// Temporary trees, file helpers and independent decoders for the unit tests.
#pragma once

#include "engine/base/bytes.h"

#include <fcntl.h>
#include <sys/resource.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace tamble::test {

// The engine's own buffer, so that test data and results compare directly.
using ByteVector = Bytes;

// A fresh directory under the system's temporary directory, removed with
// everything in it when the object goes.
class TempDir {
 public:
  TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  ~TempDir();
  const std::filesystem::path& path() const { return path_; }
  std::string operator/(const std::string& name) const { return (path_ / name).string(); }

  // Removes the trees of every TempDir alive in this process: a process
  // that ends by _Exit (a fresh process's copy of a test) runs no
  // destructor.
  static void remove_all_alive();

 private:
  void remove() const;

  std::filesystem::path path_;
};

void write_file(const std::string& path, const std::string& content);
std::string read_text(const std::string& path);
ByteVector read_bytes(const std::string& path);
ByteVector to_bytes(const std::string& text);

// Pseudo-random bytes (incompressible) and repetitive text (compressible).
ByteVector random_bytes(std::size_t size, std::uint32_t seed = 1);
ByteVector text_bytes(std::size_t size);

// Decoders that share no code with the encoders: zlib's inflate for gzip,
// Debian's libbrotlidec (1.0.9) for Brotli. Fail the current test on a bad stream.
ByteVector gunzip(const ByteVector& stream);
ByteVector unbrotli(const ByteVector& stream);

// Runs `f` with the descriptor limit set just above the lowest `spare` free
// descriptor numbers, so that only those can be opened, and restores the
// limit afterwards. Returns what `f` returns.
template <typename F>
auto with_descriptors_left(int spare, F&& f) {
  int below = 0;
  for (int free = 0; free < spare || ::fcntl(below, F_GETFD) != -1; ++below) {
    if (::fcntl(below, F_GETFD) == -1) ++free;
  }
  struct rlimit saved;
  ::getrlimit(RLIMIT_NOFILE, &saved);
  struct rlimit limit = saved;
  limit.rlim_cur = static_cast<rlim_t>(below);
  ::setrlimit(RLIMIT_NOFILE, &limit);
  auto result = f();
  ::setrlimit(RLIMIT_NOFILE, &saved);
  return result;
}

// While it lives, the calling thread does without root's override of file
// permissions (capabilities are a thread's own), so that a directory of
// mode 000 denies it too; the other threads keep theirs.
class WithoutPermissionOverride {
 public:
  WithoutPermissionOverride();
  WithoutPermissionOverride(const WithoutPermissionOverride&) = delete;
  WithoutPermissionOverride& operator=(const WithoutPermissionOverride&) = delete;
  ~WithoutPermissionOverride();

 private:
  std::uint32_t saved_effective_ = 0;
  bool dropped_ = false;
};

// Makes `levels` nested directories named `name` below `dir`, one at a time
// from the last one's descriptor (a path beyond PATH_MAX cannot be named
// whole), and returns the innermost one's descriptor; -1 on failure.
int make_deep_directories(const std::string& dir, const std::string& name, int levels);

}  // namespace tamble::test
