// What Node.js loads: the module entry, the export registry and the
// runTambler function.
#include "addon/addon_error.h"
#include "addon/decode_options.h"
#include "addon/promise_bridge.h"
#include "addon/shared_runtime.h"

#include <node_api.h>

#include <atomic>
#include <exception>
#include <mutex>
#include <shared_mutex>
#include <vector>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

namespace tamble::addon {
namespace {

struct ExportEntry {
  const char* name;
  Result<napi_value> (*factory)(napi_env env);
};

struct ExportRegistry {
  std::shared_mutex mutex;
  std::vector<ExportEntry> entries;  // guarded by mutex
};

// Never destroyed: a worker may still initialise while exit() runs static
// destructors on the main thread.
ExportRegistry& export_registry() {
  static ExportRegistry* const registry = new ExportRegistry;
  return *registry;
}

// Orders concurrent initialisations: every one after the first waits until
// the first has finished.
std::atomic<bool> first_start{true};
std::atomic<bool> first_done{false};

void pause_hint() {
#if defined(__x86_64__) || defined(__i386__)
  _mm_pause();
#elif defined(__aarch64__)
  asm volatile("yield");
#endif
}

// Runs on the JavaScript thread of the calling environment: the callback of
// runTambler. Decodes, then starts the run; a failure is thrown and returns
// no value.
napi_value run_tambler_callback(napi_env env, napi_callback_info info) {
  Result<napi_value> promise = fail(napi_generic_failure);
  try {
    auto arguments = decode_arguments(env, info);
    if (arguments) {
      promise = start_run(env, std::move(arguments->options), std::move(arguments->directory));
    } else {
      promise = std::unexpected(std::move(arguments).error());
    }
  } catch (const std::exception& e) {
    // No C++ exception may cross into Node.js (an allocation failure, say).
    promise = fail(napi_generic_failure, e.what());
  }
  if (promise) return *promise;
  throw_error(env, std::move(promise).error());
  return nullptr;
}

// Runs on the JavaScript thread: the factory of the runTambler export.
Result<napi_value> run_tambler_js_function(napi_env env) {
  constexpr const char kName[] = "runTambler";
  napi_value function = nullptr;
  TAMBLE_TRY(check(napi_create_function(env, kName, sizeof kName - 1, run_tambler_callback, nullptr, &function),
                   "Failed to register function `run_tambler`"));
  return function;
}

// Runs once, on the thread that loads the library, before Node.js calls the
// module entry: fills the registry.
[[maybe_unused]] const bool registered = [] {
  ExportRegistry& registry = export_registry();
  std::unique_lock lock(registry.mutex);
  registry.entries.push_back({"runTambler", run_tambler_js_function});
  return true;
}();

// Runs on the JavaScript thread of the initialising environment.
napi_value init_module(napi_env env, napi_value exports) {
  if (!first_start.exchange(false)) {
    while (!first_done.load(std::memory_order_acquire)) pause_hint();
  }

  {
    ExportRegistry& registry = export_registry();
    std::unique_lock lock(registry.mutex);
    for (const ExportEntry& entry : registry.entries) {
      auto value = entry.factory(env);
      if (!value) {
        throw_error(env, std::move(value).error());
        continue;
      }
      if (napi_status s = napi_set_named_property(env, exports, entry.name, *value); s != napi_ok) {
        throw_error(env, AddonError{s, std::string("Failed to register export `") + entry.name + "`", {}});
      }
    }
  }

  // Cleanup hooks run in reverse order of registration: the gate's hook,
  // registered before every channel of this environment, runs after the
  // channels' own hooks (they are closing, not yet freed) and after
  // release_runtime.
  if (auto gate = open_channel_gate(env); !gate) throw_error(env, std::move(gate).error());
  if (auto runtime = acquire_runtime(env); !runtime) throw_error(env, std::move(runtime).error());

  first_done.store(true, std::memory_order_release);
  return exports;
}

}  // namespace
}  // namespace tamble::addon

// Runs on the JavaScript thread of every environment that loads the module:
// the library's one exported symbol.
extern "C" __attribute__((visibility("default"))) napi_value napi_register_module_v1(napi_env env,
                                                                                     napi_value exports) {
  return tamble::addon::init_module(env, exports);
}
