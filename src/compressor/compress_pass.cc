#include "compressor/compress_file.h"
#include "compressor/compressor.h"
#include "compressor/find_files.h"
#include "logging/log.h"

#include <asio/experimental/concurrent_channel.hpp>
#include <asio/this_coro.hpp>

#include <exception>
#include <memory>

namespace tamble {
namespace {

using logging::LogLevel;

// What a finished file operation hands back to its pass.
struct Outcome {
  std::exception_ptr fault;
  std::expected<void, CompressionError> result;
};

using OutcomeChannel = asio::experimental::concurrent_channel<void(asio::error_code, Outcome)>;

void log_in_span(const logging::Span& span, LogLevel level, std::string_view name, const std::string& value) {
  const auto entered = span.enter();
  logging::emit_event(level, kCompressorTarget, {{name, value}});
}

}  // namespace

std::string summary_text(CompressionType type, std::size_t files, std::chrono::nanoseconds elapsed) {
  std::string text(label(type));
  text.resize(8, ' ');
  text += " compressed ";
  text += std::to_string(files);
  text += " files in ";
  const auto ms = elapsed.count() < 0 ? 0 : std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count();
  text += std::to_string(ms);
  text += "ms";
  return text;
}

asio::awaitable<std::expected<void, CompressionError>> Compressor::compress(CompressionType type) const {
  const logging::Span span = logging::Span::open(LogLevel::Info, "compress", kCompressorTarget,
                                                 {{"compression_type", debug_text(type)}});
  std::vector<std::string> files = find_files(root_dir_, extensions_);
  if (files.empty()) {
    const CompressionError error{NoFiles{}};
    if (logging::event_enabled(LogLevel::Error, kCompressorTarget, {"error"})) {
      log_in_span(span, LogLevel::Error, "error", error.display());
    }
    co_return std::unexpected(error);
  }

  const auto start = std::chrono::steady_clock::now();
  const std::size_t listed = files.size();
  const auto shared_type = std::make_shared<const CompressionType>(type);

  // A sliding window: every finished operation hands its outcome to the
  // channel, and its slot is refilled at once. The channel is shared with
  // the operations' completion handlers, which may outlive this frame when
  // the runtime shuts down mid-pass.
  const auto executor = co_await asio::this_coro::executor;
  const auto channel = std::make_shared<OutcomeChannel>(executor, batch_size_);
  std::size_t next = 0;
  std::size_t in_flight = 0;
  while (true) {
    for (; in_flight < batch_size_ && next < listed; ++next, ++in_flight) {
      // The root is the one entry the walk follows when it is a link.
      const bool is_root = files[next] == root_dir_;
      asio::co_spawn(executor, compress_file(pools_, std::move(files[next]), shared_type, is_root),
                     [channel](std::exception_ptr fault, std::expected<void, CompressionError> result) {
                       // Never full: it has room for every operation in flight.
                       channel->try_send(asio::error_code{}, Outcome{fault, std::move(result)});
                     });
    }
    if (in_flight == 0) break;
    Outcome outcome = co_await channel->async_receive(asio::use_awaitable);
    --in_flight;
    if (outcome.fault) std::rethrow_exception(outcome.fault);
    if (!outcome.result && logging::event_enabled(LogLevel::Error, kCompressorTarget, {"message"})) {
      log_in_span(span, LogLevel::Error, "message", "Error compressing file: " + outcome.result.error().debug());
    }
  }

  const auto elapsed = std::chrono::steady_clock::now() - start;
  if (logging::event_enabled(LogLevel::Info, kCompressorTarget, {"message"})) {
    log_in_span(span, LogLevel::Info, "message", summary_text(type, listed, elapsed));
  }
  co_return std::expected<void, CompressionError>{};
}

}  // namespace tamble
