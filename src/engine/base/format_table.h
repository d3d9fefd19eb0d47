// The output formats and their facts, one row each, in the order of the
// passes. Every name, suffix, setting and estimate of a format that more
// than its encoder reads comes from here; formats/ holds the encoders.
#pragma once

#include "engine/base/brotli_cost.h"
#include "engine/base/options.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace tamble {

// The encoding of one pass.
enum class CompressionType : std::uint8_t { Gzip, Brotli, Zstd };

struct FormatRow {
  CompressionType type;
  // "brotli": the pass summary, the run's start line and stop, the progress
  // reports' `pass`.
  std::string_view label;
  // "Brotli": the debug text, shown as the span field.
  std::string_view debug_name;
  // "br": appended, after a dot, to the source path.
  std::string_view extension;
  // What shapes the encoder's bytes, as the incremental record and the cache
  // key name it: any change of the level, the window or another parameter
  // changes this text (a test holds it against `level` and `window_log`).
  std::string_view settings;
  int level;       // gzip's and zstd's level, Brotli's quality
  int window_log;  // the window's bits; 0: the format's own (deflate's 32 KiB)
  // A stream of a file of `size` bytes is at most size + size /
  // bound_divisor + 4096 bytes long: the room its job is admitted with.
  std::uint64_t bound_divisor;
  // Whether the cache keeps the streams of files of at most
  // kSmallUncachedSize bytes (those it does not keep count neither as hits
  // nor as misses).
  bool cache_keeps_small;
  // Whether the cache key names the machine's architecture: a format whose
  // bytes have not been compared across architectures.
  bool key_names_architecture;
  // Whether a large file's stream may be cut into parts (split_plan.h).
  bool splits;
  // The option that turns its pass on.
  bool Options::*enabled;
  // One core's estimated nanoseconds for a byte encoded whole (encode_cost.h).
  std::uint64_t nanos_per_byte;
};

// Gzip: libdeflate makes a small file's stream in about the time the cache
// takes to read it back, and in less than it takes to write its entry (a
// file each: some 70 us of system time on ext4 here, measured), so keeping
// those would cost every first build and save nothing. x64 and arm64 builds
// write the same Brotli bytes (Brotli is compiled without fused
// multiply-adds, which would round its floating-point cost model otherwise)
// and the same gzip bytes, as the install test compares, so caches filled on
// either serve both; zstd's have not been compared.
inline constexpr std::array<FormatRow, 3> kFormats{{
    {CompressionType::Brotli, "brotli", "Brotli", "br", "brotli quality=11 window=22 mode=generic", 11, 22, 16, true,
     false, true, &Options::brotli, kBrotliNanosPerByte},
    {CompressionType::Gzip, "gzip", "Gzip", "gz", "gzip level=9", 9, 0, 16, false, false, false, &Options::gzip, 25},
    {CompressionType::Zstd, "zstd", "Zstd", "zst", "zstd level=19 window=23 checksum=1", 19, 23, 128, true, true, false,
     &Options::zstd, 250},
}};

// Sources up to this size have no entry in the cache for a format whose row
// says so (`cache_keeps_small`).
inline constexpr std::uint64_t kSmallUncachedSize = 4 * 1024;

// Any thread. The row of `type`.
constexpr const FormatRow& format_row(CompressionType type) {
  for (const FormatRow& row : kFormats) {
    if (row.type == type) return row;
  }
  return kFormats[0];
}

// "gzip" / "brotli" / "zstd": the label of the pass summary.
constexpr std::string_view label(CompressionType type) { return format_row(type).label; }

// "Gzip" / "Brotli" / "Zstd": the debug text, shown as the span field.
constexpr std::string_view debug_text(CompressionType type) { return format_row(type).debug_name; }

// "gz" / "br" / "zst": appended, after a dot, to the source path.
constexpr std::string_view extension(CompressionType type) { return format_row(type).extension; }

// Any thread. "gzip level=9", "brotli quality=11 window=22 mode=generic",
// ...: every setting that shapes a sibling's bytes, as the incremental
// record and the cache key name them. A change here makes every recorded
// sibling stale, as it should. `split`: a stream encoded in parts (of a
// format whose row `splits`), whose text says only that splitting was
// allowed (" split=allowed"): its parts follow the pass's plan, which
// differs between trees and machines, and any split stream of the same
// bytes decodes to them and serves alike. A whole stream's text is the one
// it always was, whether splitting was allowed or not: it is the reference
// encoder's own stream.
std::string format_settings(CompressionType type, bool split = false);

// Any thread. The longest stream of `type` a file of `size` bytes can give
// (saturating).
std::uint64_t stream_bound(CompressionType type, std::uint64_t size);

}  // namespace tamble
