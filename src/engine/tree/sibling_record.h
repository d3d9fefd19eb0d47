// What an incremental run keeps on a sibling to know it is still current:
// an extended attribute naming the source's content, the format with its
// settings, and the sibling's own size, modification time and content. Any
// writer of the tree may write a record as well: it tells a sibling that is
// current from one that is stale or edited, not one made in good faith from
// one forged.
#pragma once

#include "engine/base/bytes.h"
#include "engine/base/format_table.h"

#include <sys/stat.h>

#include <string>
#include <string_view>

namespace tamble {

inline constexpr const char* kRecordAttribute = "user.orvel-tamble";

// The XXH3-128 digest of a source's content, as 32 hexadecimal digits.
// CPU-bound but fast (memory speed); reentrant.
std::string content_digest(const Bytes& content);

// The record of a sibling of `type` made from content with `digest`, the
// sibling being the file `sibling` describes, whose own content has
// `sibling_digest`; `split` as for format_settings (base/format_table.h):
// a change of settings makes every recorded sibling stale, as it should.
std::string record_text(CompressionType type, std::string_view digest, const struct stat& sibling,
                        std::string_view sibling_digest, bool split = false);

// Blocking; I/O thread. Sets the record on the open, still unnamed or
// hidden sibling `fd`, after its last byte was written; `sibling_digest` is
// content_digest of those bytes. Best effort: where the file system keeps
// no extended attributes the sibling goes without one, and the next
// incremental run simply compresses the file again.
void write_record(int fd, CompressionType type, std::string_view digest, std::string_view sibling_digest,
                  bool split = false);

// Blocking; I/O thread. True when the regular file open as `fd`, which
// `st` describes, carries the very record that `type`, `digest`, its
// present size and modification time and its present content give: the
// record of a whole stream, or with `split_allowed` (a Brotli pass that
// splits) of a whole or a split one. The content is read (and hashed) only
// once everything else matched. Any failure, a missing attribute included,
// is false.
bool record_matches(int fd, const struct stat& st, CompressionType type, std::string_view digest,
                    bool split_allowed = false);

}  // namespace tamble
