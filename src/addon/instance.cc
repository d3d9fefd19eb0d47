#include "addon/instance.h"

#include "addon/shared_runtime.h"
#include "engine/runtime/thread_storage.h"

namespace tamble::addon {
namespace {

// Runs on the JavaScript thread of an environment being torn down: its one
// cleanup hook. The order is what teardown depends on: first the runtime
// reference (the last one shuts the runtime down and joins its threads, so
// none runs this library's code once the last environment is gone), then
// the gate, after which no post of this environment's channels is in
// progress and none will start.
void close_instance(void* argument) {
  std::unique_ptr<Instance> instance(static_cast<Instance*>(argument));
  if (instance->holds_runtime) release_runtime();
  std::lock_guard lock(instance->gate->mutex);
  instance->gate->open = false;
}

}  // namespace

Status open_instance(napi_env env) {
  // This JavaScript thread runs our code too (decoding, settling).
  claim_thread_storage();
  auto instance = std::make_unique<Instance>();
  TAMBLE_TRY(acquire_runtime());
  instance->holds_runtime = true;
  auto undo = [&](Status failed) {
    release_runtime();
    return failed;
  };
  if (auto stored =
          check(napi_set_instance_data(env, instance.get(), nullptr, nullptr), "Failed to store the module instance");
      !stored) {
    return undo(std::move(stored));
  }
  if (auto hooked = check(napi_add_env_cleanup_hook(env, close_instance, instance.get()),
                          "Failed to register the module instance's cleanup hook");
      !hooked) {
    static_cast<void>(napi_set_instance_data(env, nullptr, nullptr, nullptr));
    return undo(std::move(hooked));
  }
  instance.release();  // the hook owns it now
  return {};
}

Result<Instance*> instance_of(napi_env env) {
  void* data = nullptr;
  TAMBLE_TRY(check(napi_get_instance_data(env, &data)));
  if (data == nullptr) return fail(napi_generic_failure, "This environment has no module instance");
  return static_cast<Instance*>(data);
}

}  // namespace tamble::addon
