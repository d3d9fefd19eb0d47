// The runtime's worker count from TAMBLE_WORKER_THREADS.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace tamble {

inline constexpr std::size_t kMaxWorkerThreads = 1024;

struct WorkerThreadsSetting {
  std::optional<std::size_t> workers;  // nullopt: use the default
  std::string diagnostics;             // for standard error, empty when all is well
};

// Any thread. The setting from the variable's value (nullopt: unset): a
// whole number from 1 to kMaxWorkerThreads, blanks around it and a plus
// sign allowed.
// Anything else is ignored with a diagnostic in TAMBLE_LOG's form.
WorkerThreadsSetting worker_threads_from(std::optional<std::string_view> value);

// Runs on the thread that creates the runtime (the module load). Reads
// the variable, writes any diagnostic to standard error.
std::optional<std::size_t> configured_worker_threads();

}  // namespace tamble
