// The run: the entry of the system's own logic.
#pragma once

#include "engine/base/options.h"
#include "engine/pass/progress.h"
#include "engine/runtime/runtime.h"

#include <asio/awaitable.hpp>

#include <memory>
#include <string>

namespace tamble {

// Runs on a runtime worker thread. Installs logging, then runs the pass of
// each enabled format over `directory`, in the order of kFormats
// (base/format_table.h): Brotli, gzip, zstd.
// Completes when all have finished (single files may have failed: they are
// logged), or stops fatally (throws FatalStop) when a pass finds no file or
// an encoding job faults: the passes return those as values and the run
// decides. Each pass reports to `observer`, when there is one.
asio::awaitable<void> run_tambler(BlockingPools pools, Options options, std::string directory,
                                  std::shared_ptr<ProgressObserver> observer = nullptr);

}  // namespace tamble
