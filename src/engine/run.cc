/*
 * Runs the enabled compression passes over one directory, brotli before gzip, through one shared
 * Compressor. Each pass is awaited before the next begins, and a pass that returns an error goes
 * to fatal_stop.
 */
#include "engine/run.h"

#include "engine/compressor.h"
#include "engine/available_cpus.h"
#include "engine/fatal_stop.h"
#include "logging/log.h"

namespace tamble {
namespace {

constexpr std::string_view kRunTarget = "orvel_tamble";

// The caller passes its own __LINE__; taken in here, it would give this function's line for both
// messages.
void log_info(std::string_view message, unsigned line) {
  logging::log_record(logging::LogLevel::Info, kRunTarget, message, kRunTarget, "src/engine/run.cc", line);
}

std::size_t files_in_flight() {
  const auto cpus = available_cpus();
  // Two files per CPU, so 4 CPUs give 8.
  return cpus ? *cpus * 2 : 10;
}

}  // namespace

asio::awaitable<void> run_tambler(BlockingPools pools, Options options, std::string directory) {
  // Comes first, so that the messages below are logged with logging installed.
  logging::install_logging();
  // batchSize is decoded for the caller's sake only: the window follows the
  // CPUs the process may use.
  const Compressor compressor(std::move(directory), std::move(options.file_extensions), files_in_flight(), pools);

  if (options.brotli) {
    log_info("starting brotli compression", __LINE__);
    auto result = co_await compressor.compress(CompressionType::Brotli);
    if (!result) fatal_stop("compressor brotli: " + result.error().debug());
  }
  if (options.gzip) {
    log_info("starting gzip compression", __LINE__);
    auto result = co_await compressor.compress(CompressionType::Gzip);
    if (!result) fatal_stop("compressor gzip: " + result.error().debug());
  }
}

}  // namespace tamble
