// The configuration of one run's passes (the pass is compress_pass.h).
#pragma once

#include "engine/base/options.h"
#include "engine/pass/compress_file.h"
#include "engine/pass/memory_budget.h"
#include "engine/pass/progress.h"
#include "engine/runtime/runtime.h"
#include "engine/tree/tree.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tamble {

inline constexpr std::string_view kCompressorTarget = "orvel_tamble::compressor";

// What one run gives its passes: the tree and what to select in it, the
// pools, the files' settings, the observer and the run-wide switches. New
// switches of a run go here, set once by run_tambler.
struct RunSettings {
  std::string root_dir = {};
  std::vector<std::string> extensions = {};
  // Files in flight at once; 0 is taken as 1, so that a pass always makes
  // progress.
  std::size_t batch_size = 1;
  BlockingPools pools;
  FileSettings files = {};
  // Each pass reports to it, when there is one.
  std::shared_ptr<ProgressObserver> observer = nullptr;
  // Each pass removes the siblings of its format whose file is gone.
  bool remove_orphans = false;
  // With remove_orphans: an orphan modified or changed at or after this
  // time (milliseconds since the epoch) stays.
  std::optional<std::uint64_t> keep_orphans_since_ms = std::nullopt;
  // Each pass compresses only the files of that shard.
  std::optional<Options::Shard> shard = std::nullopt;
  // With a list (sorted, each once), each pass compresses only the files
  // listed there; null without. Shared by the passes' copies.
  std::shared_ptr<const std::vector<std::string>> paths = nullptr;
  // Where each pass reads the memory cgroups that limit the process; the
  // process's own when absent.
  std::optional<CgroupSources> cgroups = std::nullopt;
  // With an observer: each report names the siblings written since the last.
  bool report_files = false;
};

class Compressor {
 public:
  explicit Compressor(RunSettings settings) : settings_(std::move(settings)), tree_(std::make_shared<TreeSlot>()) {
    if (settings_.batch_size == 0) settings_.batch_size = 1;
  }

  const std::string& root_dir() const { return settings_.root_dir; }
  const std::vector<std::string>& extensions() const { return settings_.extensions; }
  std::size_t batch_size() const { return settings_.batch_size; }
  BlockingPools pools() const { return settings_.pools; }
  FileSettings settings() const { return settings_.files; }
  // Shared by the copies that the passes of one run take.
  const std::shared_ptr<TreeSlot>& tree() const { return tree_; }
  const std::shared_ptr<ProgressObserver>& observer() const { return settings_.observer; }
  bool remove_orphans() const { return settings_.remove_orphans; }
  std::optional<std::uint64_t> keep_orphans_since_ms() const { return settings_.keep_orphans_since_ms; }
  const std::optional<Options::Shard>& shard() const { return settings_.shard; }
  const std::shared_ptr<const std::vector<std::string>>& paths() const { return settings_.paths; }
  const std::optional<CgroupSources>& cgroups() const { return settings_.cgroups; }
  bool report_files() const { return settings_.report_files; }

 private:
  RunSettings settings_;
  std::shared_ptr<TreeSlot> tree_;
};

}  // namespace tamble
