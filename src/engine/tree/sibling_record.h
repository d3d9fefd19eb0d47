// What an incremental run keeps on a sibling to know it is still current:
// an extended attribute naming the source's content, the format with its
// settings, and the sibling's own size, modification time and content. Any
// writer of the tree may write a record as well: it tells a sibling that is
// current from one that is stale or edited, not one made in good faith from
// one forged.
#pragma once

#include "engine/base/bytes.h"
#include "engine/base/compression_type.h"
#include "engine/base/split_plan.h"

#include <sys/stat.h>

#include <string>
#include <string_view>

namespace tamble {

inline constexpr const char* kRecordAttribute = "user.orvel-tamble";

// "gzip level=9", "brotli quality=11 window=22 mode=generic", ...: every
// setting that shapes a sibling's bytes. A change here makes every recorded
// sibling stale, as it should. `split` is the plan a Brotli stream was cut
// by, null for a stream encoded whole: a split stream's text adds the part
// size and the prefix cap (" split=1048576 prefix=4194288"); a whole one's
// is the text it always was.
std::string format_settings(CompressionType type, const SplitPlan* split = nullptr);

// The XXH3-128 digest of a source's content, as 32 hexadecimal digits.
// CPU-bound but fast (memory speed); reentrant.
std::string content_digest(const Bytes& content);

// The record of a sibling of `type` made from content with `digest`, the
// sibling being the file `sibling` describes, whose own content has
// `sibling_digest`; `split` as for format_settings.
std::string record_text(CompressionType type, std::string_view digest, const struct stat& sibling,
                        std::string_view sibling_digest, const SplitPlan* split = nullptr);

// Blocking; I/O thread. Sets the record on the open, still unnamed or
// hidden sibling `fd`, after its last byte was written; `sibling_digest` is
// content_digest of those bytes. Best effort: where the file system keeps
// no extended attributes the sibling goes without one, and the next
// incremental run simply compresses the file again.
void write_record(int fd, CompressionType type, std::string_view digest, std::string_view sibling_digest,
                  const SplitPlan* split = nullptr);

// Blocking; I/O thread. True when the regular file open as `fd`, which
// `st` describes, carries the very record that `type`, `digest`, its
// present size and modification time and its present content give. The
// content is read (and hashed) only once everything else matched. Any
// failure, a missing attribute included, is false.
bool record_matches(int fd, const struct stat& st, CompressionType type, std::string_view digest,
                    const SplitPlan* split = nullptr);

}  // namespace tamble
