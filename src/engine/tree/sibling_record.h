// What an incremental run keeps on a sibling to know it is still current:
// an extended attribute naming the source's content, the format with its
// settings, and the sibling's own size and modification time.
#pragma once

#include "engine/base/bytes.h"
#include "engine/base/compression_type.h"

#include <sys/stat.h>

#include <string>
#include <string_view>

namespace tamble {

inline constexpr const char* kRecordAttribute = "user.orvel-tamble";

// "gzip level=9", "brotli quality=11 window=22 mode=generic", ...: every
// setting that shapes a sibling's bytes. A change here makes every recorded
// sibling stale, as it should.
std::string_view format_settings(CompressionType type);

// The XXH3-128 digest of a source's content, as 32 hexadecimal digits.
// CPU-bound but fast (memory speed); reentrant.
std::string content_digest(const Bytes& content);

// The record of a sibling of `type` made from content with `digest`, the
// sibling being the file `sibling` describes.
std::string record_text(CompressionType type, std::string_view digest, const struct stat& sibling);

// Blocking; I/O thread. Sets the record on the open, still unnamed or
// hidden sibling `fd`, after its last byte was written. Best effort: where
// the file system keeps no extended attributes the sibling goes without
// one, and the next incremental run simply compresses the file again.
void write_record(int fd, CompressionType type, std::string_view digest);

// Blocking; I/O thread. True when the sibling open as `fd` (a regular file)
// carries the very record that `type`, `digest` and its present size and
// modification time give. Any failure, a missing attribute included, is
// false.
bool record_matches(int fd, CompressionType type, std::string_view digest);

}  // namespace tamble
