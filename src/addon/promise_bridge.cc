#include "addon/promise_bridge.h"

#include "addon/instance.h"
#include "addon/shared_runtime.h"
#include "engine/pass/run.h"

#include <asio/co_spawn.hpp>

#include <cstdint>
#include <exception>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>

namespace tamble::addon {
namespace {

// One post: a progress report for onProgress, or the result, where no
// failure fulfils the Promise with undefined. Allocated by the poster, freed
// by on_message (or by a refused post).
struct ChannelMessage {
  std::optional<ProgressReport> progress;
  std::optional<AddonError> failure;
};

// Runs on the JavaScript thread. The failure is a value: a report that
// cannot be built is dropped, the run goes on.
Status set_number(napi_env env, napi_value object, const char* key, double number) {
  napi_value value = nullptr;
  TAMBLE_TRY(check(napi_create_double(env, number, &value)));
  return check(napi_set_named_property(env, object, key, value));
}

Status set_string(napi_env env, napi_value object, const char* key, std::string_view text) {
  napi_value value = nullptr;
  TAMBLE_TRY(check(napi_create_string_utf8(env, text.data(), text.size(), &value)));
  return check(napi_set_named_property(env, object, key, value));
}

// Runs on the JavaScript thread: { path, pathBytes, error } (no error
// without one). A path need not be UTF-8: the string has U+FFFD where it is
// not, the Buffer its bytes.
Result<napi_value> path_entry(napi_env env, const std::string& path, const IoError* error) {
  napi_value entry = nullptr;
  TAMBLE_TRY(check(napi_create_object(env, &entry)));
  TAMBLE_TRY(set_string(env, entry, "path", path));
  napi_value bytes = nullptr;
  TAMBLE_TRY(check(napi_create_buffer_copy(env, path.size(), path.data(), nullptr, &bytes)));
  TAMBLE_TRY(check(napi_set_named_property(env, entry, "pathBytes", bytes)));
  if (error != nullptr) TAMBLE_TRY(set_string(env, entry, "error", error->display()));
  return entry;
}

// Runs on the JavaScript thread: [{ path, pathBytes }].
Status set_paths(napi_env env, napi_value object, const char* key, const std::vector<std::string>& paths) {
  napi_value list = nullptr;
  TAMBLE_TRY(check(napi_create_array_with_length(env, paths.size(), &list)));
  for (std::size_t i = 0; i < paths.size(); ++i) {
    auto entry = path_entry(env, paths[i], nullptr);
    if (!entry) return std::unexpected(std::move(entry.error()));
    TAMBLE_TRY(check(napi_set_element(env, list, static_cast<std::uint32_t>(i), *entry)));
  }
  return check(napi_set_named_property(env, object, key, list));
}

// Runs on the JavaScript thread: [{ path, pathBytes, error }].
Status set_failures(napi_env env, napi_value object, const char* key, const std::vector<FailedFile>& failures) {
  napi_value list = nullptr;
  TAMBLE_TRY(check(napi_create_array_with_length(env, failures.size(), &list)));
  for (std::size_t i = 0; i < failures.size(); ++i) {
    auto entry = path_entry(env, failures[i].path, &failures[i].error);
    if (!entry) return std::unexpected(std::move(entry.error()));
    TAMBLE_TRY(check(napi_set_element(env, list, static_cast<std::uint32_t>(i), *entry)));
  }
  return check(napi_set_named_property(env, object, key, list));
}

// Runs on the JavaScript thread: [{ path, pathBytes, error, directory }].
Status set_skipped(napi_env env, napi_value object, const std::vector<SkippedPath>& skipped) {
  napi_value list = nullptr;
  TAMBLE_TRY(check(napi_create_array_with_length(env, skipped.size(), &list)));
  for (std::size_t i = 0; i < skipped.size(); ++i) {
    auto entry = path_entry(env, skipped[i].path, &skipped[i].error);
    if (!entry) return std::unexpected(std::move(entry.error()));
    napi_value directory = nullptr;
    TAMBLE_TRY(check(napi_get_boolean(env, skipped[i].directory, &directory)));
    TAMBLE_TRY(check(napi_set_named_property(env, *entry, "directory", directory)));
    TAMBLE_TRY(check(napi_set_element(env, list, static_cast<std::uint32_t>(i), *entry)));
  }
  return check(napi_set_named_property(env, object, "skipped", list));
}

// Runs on the JavaScript thread: [{ path, pathBytes, bytesRead, bytesWritten }].
Status set_written(napi_env env, napi_value object, const std::vector<WrittenFile>& files) {
  napi_value list = nullptr;
  TAMBLE_TRY(check(napi_create_array_with_length(env, files.size(), &list)));
  for (std::size_t i = 0; i < files.size(); ++i) {
    auto entry = path_entry(env, files[i].path, nullptr);
    if (!entry) return std::unexpected(std::move(entry.error()));
    TAMBLE_TRY(set_number(env, *entry, "bytesRead", static_cast<double>(files[i].read)));
    TAMBLE_TRY(set_number(env, *entry, "bytesWritten", static_cast<double>(files[i].written)));
    TAMBLE_TRY(check(napi_set_element(env, list, static_cast<std::uint32_t>(i), *entry)));
  }
  return check(napi_set_named_property(env, object, "written", list));
}

// Runs on the JavaScript thread: { pass, ended, filesDone, filesTotal,
// bytesRead, bytesWritten, failed, failedDirectories, filesUnchanged,
// filesNotSmaller, bytesTotal, bytesDone, bytesAdmitted, shareDone and
// msLeft (once the pass has an estimate), skipped, orphansRemoved,
// orphansFailed, with reportFiles written, with a threshold filesBelowThreshold, and with a cache cacheHits,
// cacheMisses and, once it was given up, cacheWarning }.
Result<napi_value> progress_object(napi_env env, const ProgressReport& report) {
  napi_value object = nullptr;
  TAMBLE_TRY(check(napi_create_object(env, &object)));
  TAMBLE_TRY(set_string(env, object, "pass", label(report.type)));
  napi_value ended = nullptr;
  TAMBLE_TRY(check(napi_get_boolean(env, report.pass_ended, &ended)));
  TAMBLE_TRY(check(napi_set_named_property(env, object, "ended", ended)));
  TAMBLE_TRY(set_number(env, object, "filesDone", static_cast<double>(report.files_done)));
  TAMBLE_TRY(set_number(env, object, "filesTotal", static_cast<double>(report.files_total)));
  TAMBLE_TRY(set_number(env, object, "bytesRead", static_cast<double>(report.bytes_read)));
  TAMBLE_TRY(set_number(env, object, "bytesWritten", static_cast<double>(report.bytes_written)));
  TAMBLE_TRY(set_failures(env, object, "failed", report.failed));
  TAMBLE_TRY(set_failures(env, object, "failedDirectories", report.failed_directories));
  TAMBLE_TRY(set_number(env, object, "filesUnchanged", static_cast<double>(report.files_unchanged)));
  TAMBLE_TRY(set_number(env, object, "filesNotSmaller", static_cast<double>(report.files_not_smaller)));
  // Only with a threshold, like the cache's counts below.
  if (report.files_below_threshold) {
    TAMBLE_TRY(set_number(env, object, "filesBelowThreshold", static_cast<double>(*report.files_below_threshold)));
  }
  TAMBLE_TRY(set_number(env, object, "bytesTotal", static_cast<double>(report.bytes_total)));
  TAMBLE_TRY(set_number(env, object, "bytesDone", static_cast<double>(report.bytes_done)));
  TAMBLE_TRY(set_number(env, object, "bytesAdmitted", static_cast<double>(report.bytes_admitted)));
  if (report.estimate) {
    TAMBLE_TRY(set_number(env, object, "shareDone", report.estimate->share));
    TAMBLE_TRY(set_number(env, object, "msLeft", static_cast<double>(report.estimate->left.count())));
  }
  TAMBLE_TRY(set_skipped(env, object, report.skipped));
  TAMBLE_TRY(set_paths(env, object, "orphansRemoved", report.orphans_removed));
  TAMBLE_TRY(set_failures(env, object, "orphansFailed", report.orphans_failed));
  // Only with reportFiles.
  if (report.written_files) TAMBLE_TRY(set_written(env, object, *report.written_files));
  // Only where the run was given a cache: without one, a report is as it
  // always was.
  if (report.cache) {
    TAMBLE_TRY(set_number(env, object, "cacheHits", static_cast<double>(report.cache_hits)));
    TAMBLE_TRY(set_number(env, object, "cacheMisses", static_cast<double>(report.cache_misses)));
    if (!report.cache_warning.empty()) TAMBLE_TRY(set_string(env, object, "cacheWarning", report.cache_warning));
  }
  return object;
}

// Runs on the JavaScript thread: calls onProgress with the report. What it
// throws is an uncaught exception, as from an event listener (Node.js would
// otherwise drop it with a warning); the run goes on.
void call_on_progress(napi_env env, napi_value on_progress, const ProgressReport& report) {
  auto object = progress_object(env, report);
  if (!object) return;
  napi_value receiver = nullptr;
  if (napi_get_undefined(env, &receiver) != napi_ok) return;
  if (napi_call_function(env, receiver, on_progress, 1, &*object, nullptr) != napi_pending_exception) return;
  napi_value exception = nullptr;
  if (napi_get_and_clear_last_exception(env, &exception) == napi_ok) {
    static_cast<void>(napi_fatal_exception(env, exception));
  }
}

// Runs on the JavaScript thread.
void settle_promise(napi_env env, napi_deferred deferred, std::optional<AddonError> failure) {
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

// Runs on the JavaScript thread of the environment that created the channel
// (Node-API's call-into-JavaScript callback); `on_progress` is the
// onProgress function, or null without one. Without an environment the
// Promise can no longer be settled and the message is only freed.
void on_message(napi_env env, napi_value on_progress, void* context, void* data) {
  std::unique_ptr<ChannelMessage> message(static_cast<ChannelMessage*>(data));
  if (env == nullptr) return;
  if (message->progress) {
    if (on_progress != nullptr) call_on_progress(env, on_progress, *message->progress);
    return;
  }
  settle_promise(env, static_cast<napi_deferred>(context), std::move(message->failure));
}

// The thread-safe function of one run and whether its result was posted,
// shared by the copies of its channel.
struct ChannelState {
  ChannelState(napi_threadsafe_function f, std::shared_ptr<ChannelGate> g) : function(f), gate(std::move(g)) {}
  const napi_threadsafe_function function;
  const std::shared_ptr<ChannelGate> gate;
  bool finished = false;  // guarded by gate->mutex
};

class ResultChannel {
 public:
  ResultChannel(napi_threadsafe_function function, std::shared_ptr<ChannelGate> gate)
      : state_(std::make_shared<ChannelState>(function, std::move(gate))) {}

  // Runs on a runtime worker thread. Any number of progress reports, each
  // before the result; none after it.
  void post_progress(ProgressReport report) const {
    std::lock_guard lock(state_->gate->mutex);
    if (!state_->gate->open || state_->finished) return;
    auto message = std::make_unique<ChannelMessage>(ChannelMessage{std::move(report), std::nullopt});
    // The queue is unbounded, so blocking mode never waits. On napi_closing
    // Node.js releases the function itself; the report is dropped.
    if (napi_call_threadsafe_function(state_->function, message.get(), napi_tsfn_blocking) == napi_ok) {
      message.release();  // on_message owns it now
    }
  }

  // Runs on a runtime worker thread. The channel's last post, then its one
  // release. A closed gate means the environment is gone: the result is
  // dropped and the function not touched.
  void post(std::optional<AddonError> failure) const {
    std::lock_guard lock(state_->gate->mutex);
    if (!state_->gate->open || state_->finished) return;
    state_->finished = true;
    auto message = std::make_unique<ChannelMessage>(ChannelMessage{std::nullopt, std::move(failure)});
    const napi_status status = napi_call_threadsafe_function(state_->function, message.get(), napi_tsfn_blocking);
    if (status == napi_ok) {
      message.release();  // on_message owns it now
    } else if (status == napi_closing) {
      // The environment is closing: Node.js releases the function itself.
      return;
    }
    // Fails only for a count already at zero, which the single result rules out.
    static_cast<void>(napi_release_threadsafe_function(state_->function, napi_tsfn_release));
  }

 private:
  std::shared_ptr<ChannelState> state_;
};

// Hands the engine's reports to the run's channel.
class ProgressPoster final : public ProgressObserver {
 public:
  explicit ProgressPoster(ResultChannel channel) : channel_(std::move(channel)) {}
  // Runs on a runtime worker thread.
  void report(ProgressReport report) override { channel_.post_progress(std::move(report)); }

 private:
  ResultChannel channel_;
};

// Runs on runtime worker threads. Posts success when the run completes; a
// fatal stop leaves the post to the watcher, and a runtime shutdown destroys
// this frame at its suspension point, posting nothing.
asio::awaitable<void> run_task(BlockingPools pools, Options options, std::string directory, ResultChannel channel,
                               std::shared_ptr<ProgressObserver> observer) {
  co_await run_tambler(pools, std::move(options), std::move(directory), std::move(observer));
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

Result<napi_value> start_run(napi_env env, Options options, std::string directory, napi_value on_progress) {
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
  // The function holds onProgress, when given, for as long as the run.
  TAMBLE_TRY(check(napi_create_threadsafe_function(env, on_progress, nullptr, resource_name,
                                                   /*max_queue_size=*/0, /*initial_thread_count=*/1, nullptr, nullptr,
                                                   deferred, on_message, &function),
                   "Failed to create the thread-safe function for the deferred"));

  ResultChannel channel(function, std::move(gate));
  try {
    std::shared_ptr<ProgressObserver> observer;
    if (on_progress != nullptr) observer = std::make_shared<ProgressPoster>(channel);
    // A run given fewer CPUs than the process may use encodes on a pool of
    // that many threads.
    const BlockingPools pools = runtime.get()->blocking(options.cpus);
    // The task only starts on a worker: nothing of the run happens here.
    asio::co_spawn(runtime.get()->workers(),
                   run_task(pools, std::move(options), std::move(directory), channel, std::move(observer)),
                   RunWatcher{channel});
  } catch (const std::exception& e) {
    // Nothing will post: let the channel go so it does not hold the loop.
    static_cast<void>(napi_release_threadsafe_function(function, napi_tsfn_release));
    return fail(napi_generic_failure, std::string("Failed to start the run: ") + e.what());
  }
  return promise;
}

}  // namespace tamble::addon
