// The configuration of one run's passes (the pass is compress_pass.h).
#pragma once

#include "engine/base/options.h"
#include "engine/pass/compress_file.h"
#include "engine/pass/progress.h"
#include "engine/runtime/runtime.h"
#include "engine/tree/tree.h"

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tamble {

inline constexpr std::string_view kCompressorTarget = "orvel_tamble::compressor";

class Compressor {
 public:
  // A batch size of 0 is taken as 1, so that a pass always makes progress.
  // Each pass reports to `observer`, when there is one, and with
  // `remove_orphans` removes the siblings of its format whose file is gone.
  // With a `shard`, each pass compresses only the files of that shard; with
  // `paths` (sorted, each once), only the files listed there.
  Compressor(std::string root_dir, std::vector<std::string> extensions, std::size_t batch_size, BlockingPools pools,
             FileSettings settings = {}, std::shared_ptr<ProgressObserver> observer = nullptr,
             bool remove_orphans = false, std::optional<Options::Shard> shard = std::nullopt,
             std::optional<std::vector<std::string>> paths = std::nullopt)
      : root_dir_(std::move(root_dir)),
        extensions_(std::move(extensions)),
        batch_size_(batch_size == 0 ? 1 : batch_size),
        pools_(pools),
        settings_(std::move(settings)),
        tree_(std::make_shared<TreeSlot>()),
        observer_(std::move(observer)),
        remove_orphans_(remove_orphans),
        shard_(shard),
        paths_(paths ? std::make_shared<const std::vector<std::string>>(std::move(*paths)) : nullptr) {}

  const std::string& root_dir() const { return root_dir_; }
  const std::vector<std::string>& extensions() const { return extensions_; }
  std::size_t batch_size() const { return batch_size_; }
  BlockingPools pools() const { return pools_; }
  FileSettings settings() const { return settings_; }
  // Shared by the copies that the passes of one run take.
  const std::shared_ptr<TreeSlot>& tree() const { return tree_; }
  const std::shared_ptr<ProgressObserver>& observer() const { return observer_; }
  bool remove_orphans() const { return remove_orphans_; }
  const std::optional<Options::Shard>& shard() const { return shard_; }
  // Null without a list; shared by the passes' copies.
  const std::shared_ptr<const std::vector<std::string>>& paths() const { return paths_; }

 private:
  std::string root_dir_;
  std::vector<std::string> extensions_;
  std::size_t batch_size_;
  BlockingPools pools_;
  FileSettings settings_;
  std::shared_ptr<TreeSlot> tree_;
  std::shared_ptr<ProgressObserver> observer_;
  bool remove_orphans_;
  std::optional<Options::Shard> shard_;
  std::shared_ptr<const std::vector<std::string>> paths_;
};

}  // namespace tamble
