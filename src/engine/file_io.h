// Blocking file access of one file operation: reading a source whole and
// replacing a sibling atomically. Call these on an I/O thread.
#pragma once

#include "engine/compression_error.h"
#include "engine/bytes.h"

#include <sys/types.h>

#include <expected>
#include <functional>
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
// less the umask. `before_naming`, when given, runs with the new file's
// descriptor after its last byte is written and before it gets a name.
//
// The new file is made unnamed (O_TMPFILE: a killed process leaves
// nothing) where the file system allows it, else under a hidden temporary
// name; `NewFile::Named` takes the second way at once (for tests).
enum class NewFile { Unnamed, Named };
std::expected<void, IoError> replace_file(const std::string& path, const Bytes& bytes,
                                          const std::function<void(int fd)>& before_naming = {},
                                          NewFile how = NewFile::Unnamed);

// Removes the file or symbolic link at `path`, never what a link points to.
// Nothing there is success; a directory there fails (EISDIR) and stays.
std::expected<void, IoError> remove_file(const std::string& path);

// A sibling that an incremental run may keep: the file at `path` opened
// read-only, not through a link, without blocking (a FIFO swapped in never
// hangs the thread); -1 when it cannot be opened. The caller closes it.
int open_existing_sibling(const std::string& path);

// Gives the file open as `fd` the permission bits `mode & 0666` and the
// owner `uid`:`gid`, changing only what differs. False when a change failed.
bool match_mode_and_owner(int fd, mode_t mode, uid_t uid, gid_t gid);

}  // namespace tamble
