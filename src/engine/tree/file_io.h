// Blocking file access of one file operation, relative to the directory
// that holds the file: reading a source whole and replacing a sibling
// atomically. Call these on an I/O thread.
#pragma once

#include "engine/base/io_error.h"
#include "engine/base/bytes.h"
#include "engine/tree/permissions.h"

#include <cstdint>
#include <expected>
#include <functional>
#include <optional>
#include <string>

namespace tamble {

struct SourceFile {
  Bytes content;
  SourcePermissions permissions;
  // Set, with no content, when the file held more than the read could
  // take: the size it was found to have.
  std::optional<std::uint64_t> larger_size;
};

// Reads the file `name` in the directory `dir_fd` whole. The file is opened
// read-only and never changed. A file that grows or shrinks while it is read
// gives whatever the reads returned up to end of file. A directory fails at
// its first read; anything else that is not a regular file (a FIFO, a
// device) fails with EINVAL before any read. Memory exhaustion is an
// OutOfMemory error. A symbolic link at `name` fails (ELOOP): discovery
// never selects one, so a link there was swapped in afterwards and may
// point anywhere outside the tree. Of a file larger than `max_size` (by its
// size, or by what the reads return: at most max_size + 1 bytes are read)
// nothing is kept, and `larger_size` says how large it was found, without a
// buffer of its size ever being taken: the size of a sparse file says
// nothing about the disk it uses. One too large to be held at all fails
// with OutOfMemory.
std::expected<SourceFile, IoError> read_file(int dir_fd, const std::string& name, std::uint64_t max_size = UINT64_MAX);

// Reads the file open as `fd` whole from its start, as read_file reads the
// file it opened. Its offset is neither used nor moved, so one descriptor
// serves any number of reads (a file root, read once per pass).
std::expected<SourceFile, IoError> read_open_file(int fd, std::uint64_t max_size = UINT64_MAX);

// Replaces `name` in the directory `dir_fd` with exactly `bytes`: the bytes
// go to a new file in that directory, which is then linked as `name` when
// nothing is there, or renamed over it. Readers see the old file or the
// complete new one, never a part; on failure nothing is left behind and an
// existing `name` is untouched. A symbolic link at `name` is replaced, never
// followed. The new file gets what apply_permissions gives it from `like`
// (exactly `like.mode & 0666` whatever the umask, the source's ACL or none,
// the owner and group where the process may give them) before it is
// named; a failure there fails the write. `before_naming`, when given, runs with the new
// file's descriptor after its last byte is written and before it gets a
// name.
//
// The new file is made unnamed (O_TMPFILE: a killed process leaves
// nothing) where the file system allows it, else under a hidden temporary
// name; `NewFile::Named` takes the second way at once (for tests).
enum class NewFile { Unnamed, Named };
std::expected<void, IoError> replace_file(int dir_fd, const std::string& name, const Bytes& bytes,
                                          const SourcePermissions& like,
                                          const std::function<void(int fd)>& before_naming = {},
                                          NewFile how = NewFile::Unnamed);

// Removes the file or symbolic link `name` in the directory `dir_fd`, never
// what a link points to. Nothing there is success; a directory there fails
// (EISDIR) and stays.
std::expected<void, IoError> remove_file(int dir_fd, const std::string& name);

// A sibling that an incremental run may keep: the file `name` in the
// directory `dir_fd` opened read-only, not through a link, without blocking
// (a FIFO swapped in never hangs the thread); -1 when it cannot be opened.
// The caller closes it.
int open_existing_sibling(int dir_fd, const std::string& name);

}  // namespace tamble
