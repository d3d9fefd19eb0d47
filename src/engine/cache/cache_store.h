// A directory of encoded streams, each stored under the name of its key, to
// be shared by runs, by processes and by machines (a CI job's cache). Every
// entry carries its key, its length and a digest of both, and is checked
// whenever it is read: a truncated, altered or misplaced entry is never
// returned. Entries appear whole or not at all (written unnamed or under a
// temporary name, then linked), so several processes may share one
// directory without a lock; two entries of one name hold the same bytes.
// Nothing inside the directory is followed through a symbolic link.
#pragma once

#include "engine/base/bytes.h"
#include "engine/base/file_descriptor.h"
#include "engine/base/io_error.h"

#include <array>
#include <cstdint>
#include <expected>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace tamble {

struct CacheTrim {
  std::uint64_t entries = 0;  // found
  std::uint64_t bytes = 0;    // their sizes, before any removal
  std::uint64_t removed = 0;  // entries removed, least recently used first
  std::uint64_t removed_bytes = 0;
};

class CacheStore {
 public:
  // Blocking; I/O thread. Opens the directory `path` (a link there is
  // followed: it is the caller's own name for it), creating it private to
  // its owner (0700) with its missing parents (as mkdir -p would) when it is
  // absent, and its sixteen directories of entries. An error when any of
  // them cannot be created or opened. Holds 17 descriptors.
  static std::expected<CacheStore, IoError> open(const std::string& path);

  // Blocking; any blocking thread. The stream stored under `key`, when its
  // entry is there, whole, and holds at most `max_stream` bytes; nullopt
  // otherwise (any failure to read it included). An entry that fails its
  // check is removed. A hit sets the entry's modification time: it is what
  // trim() orders by (access times are often not kept).
  std::optional<Bytes> find(std::string_view key, std::uint64_t max_stream) const;

  // Blocking; any blocking thread. Stores `stream` under `key`. An entry
  // already there is kept. On failure nothing is left under the entry's
  // name and the error is returned.
  std::expected<void, IoError> store(std::string_view key, std::span<const std::uint8_t> stream) const;

  // Blocking; I/O thread. Removes entries, least recently used first, until
  // the sizes of those left add up to at most `max_bytes`, and temporary
  // files that a killed process left more than an hour ago. Entries that
  // vanish meanwhile (another process trimming) are skipped.
  CacheTrim trim(std::uint64_t max_bytes) const;

  // Where the entry of `key` lives below the directory: "3/3f9a...", the
  // XXH3-128 digest of the key in hexadecimal, under its first digit.
  static std::string entry_name(std::string_view key);

  const std::string& path() const { return path_; }

 private:
  CacheStore(std::string path, FileDescriptor dir) : path_(std::move(path)), dir_(std::move(dir)) {}

  std::string path_;
  FileDescriptor dir_;  // O_PATH, for the store's life
  // The sixteen directories of the entries, by first digit: held, so that
  // an entry is one system call away, and never reached through a link.
  std::array<FileDescriptor, 16> subdirectories_;
};

}  // namespace tamble
