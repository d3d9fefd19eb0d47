// Blocking file access of one file operation: reading a source whole and
// replacing a sibling atomically. Call these on an I/O thread.
#pragma once

#include "engine/compression_error.h"
#include "engine/bytes.h"

#include <expected>
#include <string>

namespace tamble {

// Reads the whole file at `path`. The file is opened read-only and never
// changed. A file that grows or shrinks while it is read gives whatever the
// reads returned up to end of file. A directory fails at its first read;
// anything else that is not a regular file (a FIFO, a device) fails with
// EINVAL before any read. Memory exhaustion is an OutOfMemory error.
// With `follow_link` false, a symbolic link at `path` itself fails (ELOOP):
// discovery never selects one, so a link there was swapped in afterwards
// and may point anywhere outside the tree.
std::expected<Bytes, IoError> read_file(const std::string& path, bool follow_link = true);

// Replaces `path` with exactly `bytes`: the bytes go to a new file in the
// same directory, which is then linked as `path` when nothing is there, or
// renamed over it. Readers see the old file or the complete new one, never a
// part; on failure nothing is left behind and an existing `path` is
// untouched. A symbolic link at `path` is replaced, never followed. An
// existing regular file's permission bits are kept; a new file gets 0666
// less the umask.
std::expected<void, IoError> replace_file(const std::string& path, const Bytes& bytes);

}  // namespace tamble
