// One file operation: the sibling of one file for one encoding.
#pragma once

#include "engine/compression_error.h"
#include "engine/compression_type.h"
#include "engine/runtime.h"

#include <functional>
#include <string>
#include <variant>

namespace tamble {

// "<path>.br" or "<path>.gz": the source path's own bytes, then the suffix.
std::string sibling_path(const std::string& path, CompressionType type);

struct SiblingWritten {};
// Incremental: the sibling on disk was made from these very bytes with
// these settings, and is kept.
struct SiblingUnchanged {};
// Skip-larger: the stream was not smaller than the file, so no sibling
// stands there now.
struct SiblingNotSmaller {};

// How one file operation ended: its sibling is complete (written, or kept
// as unchanged), there is rightly none, the file failed (an Io error), or
// the encoding job threw (a fault of the run).
using FileOutcome = std::variant<SiblingWritten, SiblingUnchanged, SiblingNotSmaller, IoError, EncodingFault>;

// The opt-in behaviours of a file operation; both off by default.
struct FileSettings {
  // Keep a sibling whose record says it was made from the same bytes with
  // the same settings; record every sibling written.
  bool incremental = false;
  // Write no sibling that is not smaller than the file, and remove one there.
  bool skip_larger = false;
};

using FileDone = std::move_only_function<void(FileOutcome)>;

// Reads `path` whole on the I/O pool, encodes it on the compute pool and
// replaces its sibling atomically on the I/O pool. Each stage posts the next
// one itself, so a file costs two hand-overs between threads; then `done`
// runs on an I/O pool thread, after the file's buffers are freed. Only the
// walk's root may be a symbolic link (`is_root`); a link swapped in for any
// other file fails that file. The source file is never changed. Returns at
// once: the read is queued, never run inline.
void compress_file(BlockingPools pools, std::string path, CompressionType type, bool is_root, FileDone done,
                   FileSettings settings = {});

}  // namespace tamble
