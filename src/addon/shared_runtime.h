// The one runtime of the process, shared by every module instance (one per
// Node.js environment that loads the module).
#pragma once

#include "addon/addon_error.h"
#include "engine/runtime/runtime.h"

#include <shared_mutex>

namespace tamble::addon {

// Runs on the JavaScript thread of a new module instance. Counts one
// reference, creating the runtime when there is none. Fails (counting
// nothing) only when the runtime's threads cannot be started.
Status acquire_runtime();

// Runs on the JavaScript thread of an environment being torn down. Gives
// one reference back; the last one shuts the runtime down and joins its
// threads.
void release_runtime();

// Runs on the JavaScript thread (start_run). Access to the runtime for
// starting tasks: holds the slot's read lock for its lifetime, so the
// runtime cannot be shut down meanwhile.
class RuntimeLease {
 public:
  RuntimeLease();
  RuntimeLease(const RuntimeLease&) = delete;
  RuntimeLease& operator=(const RuntimeLease&) = delete;

  // nullptr only when no module instance holds the runtime.
  Runtime* get() const { return runtime_; }

 private:
  std::shared_lock<std::shared_mutex> lock_;
  Runtime* runtime_;
};

}  // namespace tamble::addon
