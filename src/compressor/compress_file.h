// One file operation: the sibling of one file for one encoding.
#pragma once

#include "compressor/compression_error.h"
#include "compressor/compression_type.h"
#include "lib/runtime.h"

#include <asio/awaitable.hpp>

#include <expected>
#include <memory>
#include <string>

namespace tamble {

// "<path>.br" or "<path>.gz": the source path's own bytes, then the suffix.
std::string sibling_path(const std::string& path, CompressionType type);

// Runs on a runtime worker thread; the read, the encoding and the write each
// run as one job on a blocking pool. Reads `path` whole, encodes it and
// replaces its sibling atomically. Only the walk's root may be a symbolic
// link (`is_root`); a link swapped in for any other file fails that file. Every failure comes back as an Io error;
// the source file is never changed. An encoding job that throws is a fault
// of the run: it is reported on standard error and rethrown as FatalStop.
asio::awaitable<std::expected<void, CompressionError>> compress_file(
    BlockingPools pools, std::string path, std::shared_ptr<const CompressionType> type,
    bool is_root = false);

}  // namespace tamble
