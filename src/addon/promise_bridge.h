// Turns a decoded call into a Promise and a run on the shared runtime, and
// settles the Promise on the JavaScript thread when the run ends.
//
// Each call gets a ResultChannel: a thread-safe function that carries the
// run's progress reports (with an onProgress function) and then its one
// result, posted by the run task after a completed run or by its watcher
// after a fatal stop, and released once. One queue keeps them in order: every
// report reaches onProgress before the Promise settles. Channels post through their environment's
// gate (instance.h), which the environment's teardown closes: Node.js frees
// a closing environment's thread-safe functions even while a runtime thread
// still holds one, so after the gate closes nobody may touch them.
#pragma once

#include "addon/addon_error.h"
#include "engine/base/options.h"

#include <node_api.h>

#include <string>

namespace tamble::addon {

// Runs on the JavaScript thread, after decoding. Creates the Promise and its
// channel, starts the run on the shared runtime and returns the Promise; it
// reads no file. `on_progress` (a function, or nullptr) is called with each
// of the run's progress reports. On failure nothing has been started.
Result<napi_value> start_run(napi_env env, Options options, std::string directory, napi_value on_progress);

}  // namespace tamble::addon
