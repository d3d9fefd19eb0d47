// What one module instance owns: the state of one Node.js environment that
// loaded the module, created by init and freed by its one cleanup hook.
#pragma once

#include "addon/addon_error.h"

#include <node_api.h>

#include <memory>
#include <mutex>

namespace tamble::addon {

// Shared by one environment and every result channel it created: the
// channels post only while the gate is open.
struct ChannelGate {
  std::mutex mutex;
  bool open = true;  // guarded by mutex; cleared by the environment's teardown
};

struct Instance {
  std::shared_ptr<ChannelGate> gate = std::make_shared<ChannelGate>();
  bool holds_runtime = false;  // one reference to the shared runtime
};

// Runs on the JavaScript thread during module initialisation, before any
// channel of this environment exists. Takes a reference to the shared
// runtime (starting it when there is none), stores the instance and
// registers its cleanup hook; registered this early, the hook runs after
// the hooks of every channel created later, while those are closing but not
// yet freed. On failure nothing is left counted or registered.
Status open_instance(napi_env env);

// Runs on the JavaScript thread. The instance of `env`; an error when init
// did not complete.
Result<Instance*> instance_of(napi_env env);

}  // namespace tamble::addon
