#include "addon/promise_bridge.h"

#include "addon/instance.h"
#include "addon/shared_runtime.h"
#include "engine/run.h"

#include <asio/co_spawn.hpp>

#include <exception>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>

namespace tamble::addon {
namespace {

// The data of the one post: no failure fulfils the Promise with undefined.
// Allocated by the poster, freed by settle_promise (or by a refused post).
struct ResultMessage {
  std::optional<AddonError> failure;
};

// Runs on the JavaScript thread of the environment that created the channel
// (Node-API's call-into-JavaScript callback). Without an environment the
// Promise can no longer be settled and the message is only freed.
void settle_promise(napi_env env, napi_value /*js_callback*/, void* context, void* data) {
  std::unique_ptr<ResultMessage> message(static_cast<ResultMessage*>(data));
  if (env == nullptr) return;
  auto deferred = static_cast<napi_deferred>(context);

  std::optional<AddonError> failure = std::move(message->failure);
  if (!failure) {
    napi_value undefined = nullptr;
    if (napi_status s = napi_get_undefined(env, &undefined); s != napi_ok) {
      failure = AddonError{s, "Failed to create napi undefined value", {}};
    } else if (napi_status s = napi_resolve_deferred(env, deferred, undefined); s != napi_ok) {
      failure = AddonError{s, "Resolve deferred value failed", {}};
    }
  }
  if (failure) {
    auto value = to_js_value(env, std::move(*failure));
    // Without a value to reject with (the environment refuses every call)
    // the Promise stays pending, as for a run cut short by teardown.
    if (value) static_cast<void>(napi_reject_deferred(env, deferred, *value));
  }
}

class ResultChannel {
 public:
  ResultChannel(napi_threadsafe_function function, std::shared_ptr<ChannelGate> gate)
      : function_(function), gate_(std::move(gate)) {}

  // Runs on a runtime worker thread. The channel's one post, then its one
  // release. A closed gate means the environment is gone: the result is
  // dropped and the function not touched.
  void post(std::optional<AddonError> failure) const {
    std::lock_guard lock(gate_->mutex);
    if (!gate_->open) return;
    auto message = std::make_unique<ResultMessage>(ResultMessage{std::move(failure)});
    // The queue is unbounded, so blocking mode never waits.
    const napi_status status =
        napi_call_threadsafe_function(function_, message.get(), napi_tsfn_blocking);
    if (status == napi_ok) {
      message.release();  // settle_promise owns it now
    } else if (status == napi_closing) {
      // The environment is closing: Node.js releases the function itself.
      return;
    }
    // Fails only for a count already at zero, which the single post rules out.
    static_cast<void>(napi_release_threadsafe_function(function_, napi_tsfn_release));
  }

 private:
  napi_threadsafe_function function_;
  std::shared_ptr<ChannelGate> gate_;
};

// Runs on runtime worker threads. Posts success when the run completes; a
// fatal stop leaves the post to the watcher, and a runtime shutdown destroys
// this frame at its suspension point, posting nothing.
asio::awaitable<void> run_task(BlockingPools pools, Options options, std::string directory,
                               ResultChannel channel) {
  co_await run_tambler(pools, std::move(options), std::move(directory));
  channel.post(std::nullopt);
}

// The run task's completion handler, on a runtime worker thread: an
// exception means a fatal stop, which rejects. Its own text was reported on
// standard error and does not reach JavaScript.
struct RunWatcher {
  ResultChannel channel;

  void operator()(std::exception_ptr stopped) const {
    if (stopped) channel.post(AddonError{napi_generic_failure, "Panic in async function", {}});
  }
};

}  // namespace

Result<napi_value> start_run(napi_env env, Options options, std::string directory) {
  auto instance = instance_of(env);
  if (!instance) return std::unexpected(std::move(instance).error());
  std::shared_ptr<ChannelGate> gate = (*instance)->gate;

  // Held until both tasks are started: the runtime cannot be shut down
  // between the check and the start.
  RuntimeLease runtime;
  if (runtime.get() == nullptr) return fail(napi_generic_failure, "No runtime to start the run on");

  napi_deferred deferred = nullptr;
  napi_value promise = nullptr;
  TAMBLE_TRY(check(napi_create_promise(env, &deferred, &promise)));
  napi_value resource_name = nullptr;
  TAMBLE_TRY(check(napi_create_string_utf8(env, "napi_resolve_deferred", NAPI_AUTO_LENGTH, &resource_name),
                   "Failed to create the async resource name for the deferred"));
  napi_threadsafe_function function = nullptr;
  TAMBLE_TRY(check(napi_create_threadsafe_function(env, nullptr, nullptr, resource_name,
                                                   /*max_queue_size=*/0, /*initial_thread_count=*/1,
                                                   nullptr, nullptr, deferred, settle_promise, &function),
                   "Failed to create the thread-safe function for the deferred"));

  ResultChannel channel(function, std::move(gate));
  try {
    // The task only starts on a worker: nothing of the run happens here.
    asio::co_spawn(runtime.get()->workers(),
                   run_task(runtime.get()->blocking(), std::move(options), std::move(directory), channel),
                   RunWatcher{channel});
  } catch (const std::exception& e) {
    // Nothing will post: let the channel go so it does not hold the loop.
    static_cast<void>(napi_release_threadsafe_function(function, napi_tsfn_release));
    return fail(napi_generic_failure, std::string("Failed to start the run: ") + e.what());
  }
  return promise;
}

}  // namespace tamble::addon
