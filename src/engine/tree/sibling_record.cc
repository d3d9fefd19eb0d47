#include "engine/tree/sibling_record.h"

#include <sys/xattr.h>
#include <unistd.h>

// The header alone: the hash is compiled into this file.
#define XXH_INLINE_ALL
#include <xxhash.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <memory>
#include <optional>

namespace tamble {
namespace {

constexpr std::string_view kSiblingField = " sibling=xxh3-128:";

std::string hex(const XXH128_hash_t& hash) {
  char text[33];
  std::snprintf(text, sizeof text, "%016llx%016llx", static_cast<unsigned long long>(hash.high64),
                static_cast<unsigned long long>(hash.low64));
  return text;
}

// The digest of the file open as `fd`, read from its start, when it holds
// exactly `size` bytes; nullopt when it holds another number or cannot be
// read.
std::optional<std::string> file_digest(int fd, std::uint64_t size) {
  const std::unique_ptr<XXH3_state_t, decltype(&XXH3_freeState)> state(XXH3_createState(), &XXH3_freeState);
  if (!state || XXH3_128bits_reset(state.get()) != XXH_OK) return std::nullopt;
  std::array<unsigned char, 16 * 1024> buffer;
  std::uint64_t done = 0;
  while (done < size) {
    const ssize_t n = ::pread(fd, buffer.data(), buffer.size(), static_cast<off_t>(done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return std::nullopt;
    const auto used = static_cast<std::size_t>(std::min<std::uint64_t>(static_cast<std::uint64_t>(n), size - done));
    XXH3_128bits_update(state.get(), buffer.data(), used);
    done += used;
  }
  if (::pread(fd, buffer.data(), 1, static_cast<off_t>(size)) != 0) return std::nullopt;
  return hex(XXH3_128bits_digest(state.get()));
}

// Without its last field: what tells whether the sibling's content is worth
// reading.
std::string record_prefix(CompressionType type, std::string_view digest, const struct stat& sibling, bool split) {
  std::string text = "orvel-tamble 2 ";
  text += format_settings(type, split);
  text += " source=xxh3-128:";
  text += digest;
  text += " size=";
  text += std::to_string(sibling.st_size);
  // The time as well as the size: a sibling written since fails here,
  // before its content is read.
  char mtime[48];
  std::snprintf(mtime, sizeof mtime, " mtime=%lld.%09ld", static_cast<long long>(sibling.st_mtim.tv_sec),
                static_cast<long>(sibling.st_mtim.tv_nsec));
  text += mtime;
  return text;
}

}  // namespace

std::string content_digest(const Bytes& content) { return hex(XXH3_128bits(content.data(), content.size())); }

std::string record_text(CompressionType type, std::string_view digest, const struct stat& sibling,
                        std::string_view sibling_digest, bool split) {
  // The sibling's own bytes as well: one rewritten in place to the same
  // length, its time set back, is not the one recorded.
  std::string text = record_prefix(type, digest, sibling, split);
  text += kSiblingField;
  text += sibling_digest;
  return text;
}

void write_record(int fd, CompressionType type, std::string_view digest, std::string_view sibling_digest, bool split) {
  struct stat st;
  if (::fstat(fd, &st) != 0) return;
  const std::string text = record_text(type, digest, st, sibling_digest, split);
  static_cast<void>(::fsetxattr(fd, kRecordAttribute, text.data(), text.size(), 0));
}

bool record_matches(int fd, const struct stat& st, CompressionType type, std::string_view digest, bool split_allowed) {
  if (!S_ISREG(st.st_mode)) return false;
  std::string whole = record_prefix(type, digest, st, false);
  whole += kSiblingField;
  std::string split;
  if (split_allowed && format_row(type).splits) {
    split = record_prefix(type, digest, st, true);
    split += kSiblingField;
  }
  constexpr std::size_t kDigestLength = 32;
  // One byte more than the longest expected: a longer record is a different
  // one.
  std::string stored(std::max(whole.size(), split.size()) + kDigestLength + 1, '\0');
  const ssize_t size = ::fgetxattr(fd, kRecordAttribute, stored.data(), stored.size());
  if (size < 0) return false;
  stored.resize(static_cast<std::size_t>(size));
  const auto is = [&stored](const std::string& expected) {
    return !expected.empty() && stored.size() == expected.size() + kDigestLength && stored.starts_with(expected);
  };
  if (!is(whole) && !is(split)) return false;
  const auto content = file_digest(fd, static_cast<std::uint64_t>(st.st_size));
  return content && stored.ends_with(*content);
}

}  // namespace tamble
