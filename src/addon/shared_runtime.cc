#include "addon/shared_runtime.h"

#include <atomic>
#include <cstdint>
#include <exception>
#include <mutex>

namespace tamble::addon {
namespace {

struct SharedRuntime {
  std::shared_mutex mutex;
  Runtime* slot = nullptr;  // guarded by mutex
  // Changed only under the write lock; atomic so that it can be read anywhere.
  std::atomic<std::size_t> references{0};
  // Node-API wants every (hook, argument) pair distinct within one
  // environment, and one environment may load the module more than once.
  std::atomic<std::uintptr_t> hook_arguments{0};
};

// Allocated once and never destroyed: a static destructor must not tear the
// runtime (or its lock) down under threads still running at exit().
SharedRuntime& shared_runtime() {
  static SharedRuntime* const instance = new SharedRuntime;
  return *instance;
}

// Runs on the JavaScript thread of an environment being torn down (its
// cleanup hook). The last reference shuts the runtime down and joins its
// threads, so none of them runs this library's code once the last
// environment is gone. The argument only makes the registration distinct.
void release_runtime(void* /*argument*/) {
  SharedRuntime& shared = shared_runtime();
  std::unique_lock lock(shared.mutex);
  if (shared.references.fetch_sub(1) != 1) return;
  Runtime* runtime = std::exchange(shared.slot, nullptr);
  // Cancels runs in flight (their Promises stay pending) and waits for the
  // encodings already running.
  runtime->shutdown();
  delete runtime;
}

}  // namespace

Status acquire_runtime(napi_env env) {
  SharedRuntime& shared = shared_runtime();
  {
    std::unique_lock lock(shared.mutex);
    if (shared.slot == nullptr) {
      try {
        shared.slot = new Runtime();
      } catch (const std::exception& e) {
        return fail(napi_generic_failure, std::string("Failed to start the runtime: ") + e.what());
      }
    }
    shared.references.fetch_add(1);
  }
  const std::uintptr_t argument = shared.hook_arguments.fetch_add(1);
  // A failure here leaves the reference counted for good: the runtime then
  // lives until the process ends, which is safe, only not tidy.
  static_cast<void>(napi_add_env_cleanup_hook(env, release_runtime, reinterpret_cast<void*>(argument)));
  return {};
}

RuntimeLease::RuntimeLease() : lock_(shared_runtime().mutex), runtime_(shared_runtime().slot) {}

}  // namespace tamble::addon
