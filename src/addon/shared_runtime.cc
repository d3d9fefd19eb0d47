#include "addon/shared_runtime.h"

#include <utility>
#include <exception>
#include <mutex>

namespace tamble::addon {
namespace {

struct SharedRuntime {
  std::shared_mutex mutex;
  Runtime* slot = nullptr;     // guarded by mutex
  std::size_t references = 0;  // guarded by mutex
};

// Allocated once and never destroyed: a static destructor must not tear the
// runtime (or its lock) down under threads still running at exit().
SharedRuntime& shared_runtime() {
  static SharedRuntime* const instance = new SharedRuntime;
  return *instance;
}

}  // namespace

Status acquire_runtime() {
  SharedRuntime& shared = shared_runtime();
  std::unique_lock lock(shared.mutex);
  if (shared.slot == nullptr) {
    try {
      shared.slot = new Runtime();
    } catch (const std::exception& e) {
      return fail(napi_generic_failure, std::string("Failed to start the runtime: ") + e.what());
    }
  }
  ++shared.references;
  return {};
}

void release_runtime() {
  SharedRuntime& shared = shared_runtime();
  std::unique_lock lock(shared.mutex);
  if (--shared.references != 0) return;
  Runtime* runtime = std::exchange(shared.slot, nullptr);
  // Cancels runs in flight (their Promises stay pending) and waits for the
  // encodings already running.
  runtime->shutdown();
  delete runtime;
}

RuntimeLease::RuntimeLease() : lock_(shared_runtime().mutex), runtime_(shared_runtime().slot) {}

}  // namespace tamble::addon
