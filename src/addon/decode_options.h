// Decoding the arguments of runTambler(options, directory) into owned
// native values. Everything here runs on the JavaScript thread inside the
// call and keeps no JavaScript value past it.
#pragma once

#include "addon/addon_error.h"
#include "engine/base/options.h"

#include <node_api.h>

#include <string>

namespace tamble::addon {

struct Arguments {
  Options options;
  std::string directory;
  // Options.onProgress, a function; nullptr when absent. Valid only during
  // the call.
  napi_value on_progress = nullptr;
};

// Runs on the JavaScript thread. Reads the two arguments of the call and
// decodes them: the options first, then the directory. The first failure is
// returned; nothing is kept.
Result<Arguments> decode_arguments(napi_env env, napi_callback_info info);

// Runs on the JavaScript thread. Reads gzip, brotli, fileExtensions and
// batchSize, then the opt-in keys (undefined there means absent) in the
// order lib/option-table.js lists them, each completely before the next; a
// failure names the key (" on Options.K"). `on_progress` receives
// the onProgress function, or nullptr.
Result<Options> decode_options(napi_env env, napi_value value, napi_value& on_progress);

// Runs on the JavaScript thread. A JavaScript string as the UTF-8 bytes
// Node-API gives for it. Any other value fails with a message that
// describes it between backquotes.
Result<std::string> to_native_string(napi_env env, napi_value value);

}  // namespace tamble::addon
