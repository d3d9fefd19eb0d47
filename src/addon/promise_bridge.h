// Turns a decoded call into a Promise and a run on the shared runtime, and
// settles the Promise on the JavaScript thread when the run ends.
//
// Each call gets a ResultChannel: a thread-safe function used exactly once,
// one post and one release, by the run task after a completed run or by its
// watcher after a fatal stop. Channels post through their environment's
// gate (instance.h), which the environment's teardown closes: Node.js frees
// a closing environment's thread-safe functions even while a runtime thread
// still holds one, so after the gate closes nobody may touch them.
#pragma once

#include "addon/addon_error.h"
#include "engine/options.h"

#include <node_api.h>

#include <string>

namespace tamble::addon {

// Runs on the JavaScript thread, after decoding. Creates the Promise and its
// channel, starts the run on the shared runtime and returns the Promise; it
// reads no file. On failure nothing has been started.
Result<napi_value> start_run(napi_env env, Options options, std::string directory);

}  // namespace tamble::addon
