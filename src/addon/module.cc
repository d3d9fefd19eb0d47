// What Node.js loads: the module entry and the runTambler function.
#include "addon/addon_error.h"
#include "addon/decode_options.h"
#include "addon/instance.h"
#include "addon/promise_bridge.h"

#include <node_api.h>

#include <exception>
#include <iterator>

namespace tamble::addon {
namespace {

// Runs on the JavaScript thread of the calling environment: the callback of
// runTambler. Decodes, then starts the run; a failure is thrown and returns
// no value.
napi_value run_tambler_callback(napi_env env, napi_callback_info info) {
  Result<napi_value> promise = fail(napi_generic_failure);
  try {
    auto arguments = decode_arguments(env, info);
    if (arguments) {
      promise = start_run(env, std::move(arguments->options), std::move(arguments->directory), arguments->on_progress);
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

// Runs on the JavaScript thread of the initialising environment.
Status init(napi_env env, napi_value exports) {
  // Created with its name: a method descriptor would leave the function's
  // `name` empty.
  constexpr const char kName[] = "runTambler";
  napi_value run_tambler = nullptr;
  TAMBLE_TRY(check(napi_create_function(env, kName, sizeof kName - 1, run_tambler_callback, nullptr, &run_tambler),
                   "Failed to register function `run_tambler`"));
  const napi_property_descriptor properties[] = {
      {kName, nullptr, nullptr, nullptr, nullptr, run_tambler, napi_default_jsproperty, nullptr},
  };
  TAMBLE_TRY(check(napi_define_properties(env, exports, std::size(properties), properties),
                   "Failed to register export `runTambler`"));
  return open_instance(env);
}

}  // namespace
}  // namespace tamble::addon

// Runs on the JavaScript thread of every environment that loads the module:
// the library's one exported symbol. No C++ exception may cross into
// Node.js; a failure is thrown into JavaScript, so require() throws.
extern "C" __attribute__((visibility("default"))) napi_value napi_register_module_v1(napi_env env, napi_value exports) {
  using namespace tamble::addon;
  try {
    if (auto done = init(env, exports); !done) throw_error(env, std::move(done).error());
  } catch (const std::exception& e) {
    throw_error(env, AddonError{napi_generic_failure, std::string("Failed to initialise the module: ") + e.what(), {}});
  }
  return exports;
}
