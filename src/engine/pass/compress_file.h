// One file operation: the sibling of one file for one encoding.
#pragma once

#include "engine/base/compression_error.h"
#include "engine/base/format_table.h"
#include "engine/pass/gzip_head_start.h"
#include "engine/pass/run_cache.h"
#include "engine/base/split_plan.h"
#include "engine/tree/find_files.h"
#include "engine/runtime/encode_order.h"
#include "engine/runtime/runtime.h"
#include "engine/tree/tree.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <variant>

namespace tamble {

// "<name>.br", "<name>.gz" or "<name>.zst": the source's own bytes, then
// the suffix.
std::string sibling_path(std::string_view path, CompressionType type);

struct SiblingWritten {
  std::uint64_t source_size = 0;
  std::uint64_t sibling_size = 0;
  CacheUse cache = CacheUse::None;
};
// Incremental: the sibling on disk was made from these very bytes with
// these settings, and is kept.
struct SiblingUnchanged {};
// Skip-larger or a minimum ratio: the stream was not small enough, so no
// sibling stands there now. With a threshold, the file was smaller than it
// (`below_threshold`): nothing was encoded, and no sibling stands there.
struct SiblingNotSmaller {
  CacheUse cache = CacheUse::None;
  bool below_threshold = false;
};

// How one file operation ended: its sibling is complete (written, or kept
// as unchanged), there is rightly none, the file failed (an Io error), or
// the encoding job threw (a fault of the run).
using FileOutcome = std::variant<SiblingWritten, SiblingUnchanged, SiblingNotSmaller, IoError, EncodingFault>;

// The opt-in behaviours of a file operation; all off by default.
struct FileSettings {
  // Keep a sibling whose record says it was made from the same bytes with
  // the same settings; record every sibling written.
  bool incremental = false;
  // Write no sibling that is not smaller than the file, and remove one there.
  bool skip_larger = false;
  // Likewise for a sibling larger than min_ratio times its file.
  std::optional<double> min_ratio = std::nullopt;
  // A file of fewer bytes is neither encoded nor looked up: its sibling is
  // removed.
  std::uint64_t threshold = 0;
  // Start writing a sibling back as soon as it is written: under a memory
  // cgroup's limit its dirty pages count against the process until then.
  bool start_writeback = false;
  // The run's cache: a stream found there is written instead of encoded,
  // and every stream encoded is stored there. None without the option.
  std::shared_ptr<RunCache> cache = nullptr;
  // Split Brotli: the pass plans its files' parts (plan_parts over the
  // listed sizes and `split_cpus`) and gives each file its `parts`. A file
  // of more than one part has its parts encoded as jobs of their own on the
  // compute pool, at most `part_jobs` at once (the bytes do not depend on
  // it), joined into one stream, and that stream decoded and compared with
  // the file before it becomes the sibling. A stream that does not decode
  // to the file is never written: the whole-file stream is, and
  // `split_mismatch` is told the file's path (on the compute thread that
  // found it).
  bool split_brotli = false;
  SplitPlan split_plan = kSplitPlan;
  std::size_t split_cpus = 1;
  std::uint64_t parts = 1;
  std::size_t part_jobs = 1;
  std::function<void(const std::string& path)> split_mismatch = nullptr;
  // Tests only: every split stream is damaged before its check.
  bool damage_split_streams = false;
  // A run of both Brotli and gzip, without incremental or a cache: its
  // head start of gzip streams (gzip_head_start.h), from which the gzip
  // pass takes a file's stream made of the same bytes in place of encoding
  // it. `head_start_job`: this job only makes a file's gzip stream for the
  // head start, and writes, reports and logs nothing.
  std::shared_ptr<GzipHeadStart> gzip_head_start = nullptr;
  bool head_start_job = false;
  // The pass's order of encodes and this file's rank in it (its admission
  // index): the compute threads take the encodes of its files, whole or in
  // parts, lowest rank first. None: each is posted in turn.
  std::shared_ptr<EncodeOrder> encode_order = nullptr;
  std::uint64_t rank = 0;
};

// Any thread. How many parts the Brotli stream of a file read with `size`
// bytes is cut into under `settings`: its planned parts, fewer where the
// file has shrunk since the walk (no part shorter than the plan allows); 1
// when it is encoded whole.
std::uint64_t brotli_parts(const FileSettings& settings, CompressionType type, std::uint64_t size);

// Any thread. What a file of `size` bytes takes in flight for `type`, and
// for a split file how many of its parts may run at once: `part_jobs` on
// entry at most, fewer when that many could never fit `budget` (the
// stream's bytes do not depend on it); 1 for a file encoded whole.
std::uint64_t file_job_estimate(const FileSettings& settings, CompressionType type, std::uint64_t size,
                                std::uint64_t budget, std::size_t& part_jobs);

// Any thread. Whether a stream of `stream` bytes made of `source` bytes is
// dropped for skip_larger (not strictly smaller) or min_ratio (stream /
// source above it, in double precision, as JavaScript divides).
bool too_large(const FileSettings& settings, std::uint64_t stream, std::uint64_t source);

using FileDone = std::move_only_function<void(FileOutcome)>;

// Files up to this size (as the walk saw them) are read, encoded and
// written in one job on one compute thread: for them two hand-overs between
// threads cost more than the blocking I/O (measured: 4 KiB paid less).
inline constexpr std::uint64_t kOneThreadLimit = 32 * 1024;

// Reads `file` whole on the I/O pool, encodes it on the compute pool and
// replaces its sibling atomically on the I/O pool. Each stage posts the next
// one itself, so a file costs two hand-overs between threads; then `done`
// runs on an I/O pool thread, after the file's buffers are freed. A file of
// at most kOneThreadLimit bytes (`file.size`, from the walk) runs every
// stage on one compute thread instead, and `done` runs there. The file's
// directory is opened from `tree` without following any link and held until
// the sibling is written, so the source, the temporary file and the sibling
// are all in that one directory; a directory swapped for a link fails the
// file (ELOOP), as does a link swapped in for the file itself. A root that
// is a file is read from the tree's descriptor of it, never by its name.
// The sibling gets the source's permissions as apply_permissions gives
// them (read and write bits, access ACL, owner and group). The source
// file is never changed. With a cache, the read also looks the stream up
// there; a hit goes to the write at once, on the read's thread, and the
// sibling is written exactly as an encoded one. `grant` is the file's
// memory (from pools.memory), held until its buffers are freed, before
// `done` runs. Returns at once: the read is queued, never run inline.
void compress_file(BlockingPools pools, std::shared_ptr<const Tree> tree, FoundFile file, CompressionType type,
                   FileDone done, FileSettings settings = {}, MemoryGrant grant = {});

}  // namespace tamble
