// The configuration of one run's passes, and the pass itself.
#pragma once

#include "engine/pass/compress_file.h"
#include "engine/base/compression_error.h"
#include "engine/base/compression_type.h"
#include "engine/pass/progress.h"
#include "engine/runtime/runtime.h"
#include "engine/tree/tree.h"

#include <asio/awaitable.hpp>

#include <chrono>
#include <cstddef>
#include <expected>
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace tamble {

inline constexpr std::string_view kCompressorTarget = "orvel_tamble::compressor";

class Compressor {
 public:
  // A batch size of 0 is taken as 1, so that a pass always makes progress.
  // Each pass reports to `observer`, when there is one.
  Compressor(std::string root_dir, std::vector<std::string> extensions, std::size_t batch_size,
             BlockingPools pools, FileSettings settings = {},
             std::shared_ptr<ProgressObserver> observer = nullptr)
      : root_dir_(std::move(root_dir)),
        extensions_(std::move(extensions)),
        batch_size_(batch_size == 0 ? 1 : batch_size),
        pools_(pools),
        settings_(settings),
        tree_(std::make_shared<TreeSlot>()),
        observer_(std::move(observer)) {}

  const std::string& root_dir() const { return root_dir_; }
  const std::vector<std::string>& extensions() const { return extensions_; }
  std::size_t batch_size() const { return batch_size_; }
  BlockingPools pools() const { return pools_; }
  FileSettings settings() const { return settings_; }
  // Shared by the copies that the passes of one run take.
  const std::shared_ptr<TreeSlot>& tree() const { return tree_; }
  const std::shared_ptr<ProgressObserver>& observer() const { return observer_; }

 private:
  std::string root_dir_;
  std::vector<std::string> extensions_;
  std::size_t batch_size_;
  BlockingPools pools_;
  FileSettings settings_;
  std::shared_ptr<TreeSlot> tree_;
  std::shared_ptr<ProgressObserver> observer_;
};

// Why a pass did not complete: NoFiles when the walk lists no file, or the
// fault of an encoding job, which the run must not survive.
using PassError = std::variant<CompressionError, EncodingFault>;

// One pass, on runtime worker threads (the walk itself on an I/O pool
// thread): walks the tree afresh, then gives every listed file its sibling
// of `type`, with at most batch_size() files in flight. Failed files are
// logged and skipped. With incremental or skip_larger set, one more line
// after the summary counts the unchanged and the not-smaller files. With an
// observer, the pass reports to it at most every kProgressInterval while it
// runs and once when it ends (a pass without files included, before it
// returns NoFiles). On a fault the pass ends at once, its lanes take no
// further file, and the files already in flight finish on their own.
// Takes its arguments by value: the frame owns what it reads.
asio::awaitable<std::expected<void, PassError>> compress(Compressor compressor, CompressionType type);

// "brotli   compressed 42 files in 1234ms": the pass summary.
std::string summary_text(CompressionType type, std::size_t files, std::chrono::nanoseconds elapsed);

// "brotli   3 files unchanged, 2 files not smaller": the line after it.
std::string skipped_text(CompressionType type, std::size_t unchanged, std::size_t not_smaller);

}  // namespace tamble
