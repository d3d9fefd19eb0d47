#include "engine/tree/sibling_record.h"

#include <sys/xattr.h>

// The header alone: the hash is compiled into this file.
#define XXH_INLINE_ALL
#include <xxhash.h>

#include <cerrno>
#include <cstdio>

namespace tamble {

std::string_view format_settings(CompressionType type) {
  switch (type) {
    case CompressionType::Gzip:
      return "gzip level=9";
    case CompressionType::Brotli:
      return "brotli quality=11 window=22 mode=generic";
    case CompressionType::Zstd:
      return "zstd level=19 window=23 checksum=1";
  }
  return {};
}

std::string content_digest(const Bytes& content) {
  const XXH128_hash_t hash = XXH3_128bits(content.data(), content.size());
  char text[33];
  std::snprintf(text, sizeof text, "%016llx%016llx", static_cast<unsigned long long>(hash.high64),
                static_cast<unsigned long long>(hash.low64));
  return text;
}

std::string record_text(CompressionType type, std::string_view digest, const struct stat& sibling) {
  std::string text = "orvel-tamble 1 ";
  text += format_settings(type);
  text += " source=xxh3-128:";
  text += digest;
  text += " size=";
  text += std::to_string(sibling.st_size);
  // The time as well as the size: a sibling rewritten in place to the same
  // length is not the one recorded.
  char mtime[48];
  std::snprintf(mtime, sizeof mtime, " mtime=%lld.%09ld", static_cast<long long>(sibling.st_mtim.tv_sec),
                static_cast<long>(sibling.st_mtim.tv_nsec));
  text += mtime;
  return text;
}

void write_record(int fd, CompressionType type, std::string_view digest) {
  struct stat st;
  if (::fstat(fd, &st) != 0) return;
  const std::string text = record_text(type, digest, st);
  static_cast<void>(::fsetxattr(fd, kRecordAttribute, text.data(), text.size(), 0));
}

bool record_matches(int fd, CompressionType type, std::string_view digest) {
  struct stat st;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) return false;
  const std::string expected = record_text(type, digest, st);
  // One byte more than expected: a longer record is a different one.
  std::string stored(expected.size() + 1, '\0');
  const ssize_t size = ::fgetxattr(fd, kRecordAttribute, stored.data(), stored.size());
  if (size < 0) return false;
  stored.resize(static_cast<std::size_t>(size));
  return stored == expected;
}

}  // namespace tamble
