// The configuration of one run's passes, and the pass itself.
#pragma once

#include "engine/compression_error.h"
#include "engine/compression_type.h"
#include "engine/runtime.h"

#include <asio/awaitable.hpp>

#include <chrono>
#include <cstddef>
#include <expected>
#include <string>
#include <vector>

namespace tamble {

inline constexpr std::string_view kCompressorTarget = "orvel_tamble::compressor";

class Compressor {
 public:
  // A batch size of 0 is taken as 1, so that a pass always makes progress.
  Compressor(std::string root_dir, std::vector<std::string> extensions, std::size_t batch_size,
             BlockingPools pools)
      : root_dir_(std::move(root_dir)),
        extensions_(std::move(extensions)),
        batch_size_(batch_size == 0 ? 1 : batch_size),
        pools_(pools) {}

  const std::string& root_dir() const { return root_dir_; }
  const std::vector<std::string>& extensions() const { return extensions_; }
  std::size_t batch_size() const { return batch_size_; }

  // One pass, on a runtime worker thread: walks the tree afresh, then gives
  // every listed file its sibling of `type`, with at most batch_size() files
  // in flight. Failed files are logged and skipped; the pass fails only with
  // NoFiles, when the walk lists no file. A fault of an encoding job
  // propagates as FatalStop and the pass does not complete.
  asio::awaitable<std::expected<void, CompressionError>> compress(CompressionType type) const;

 private:
  std::string root_dir_;
  std::vector<std::string> extensions_;
  std::size_t batch_size_;
  BlockingPools pools_;
};

// "brotli   compressed 42 files in 1234ms": the pass summary.
std::string summary_text(CompressionType type, std::size_t files, std::chrono::nanoseconds elapsed);

}  // namespace tamble
