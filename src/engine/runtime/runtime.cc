#include "engine/runtime/runtime.h"

#include "engine/runtime/available_cpus.h"
#include "engine/runtime/worker_threads.h"

#include <algorithm>
#include <system_error>

namespace tamble {
namespace {

std::size_t default_workers() {
  if (const auto configured = configured_worker_threads()) return *configured;
  // Workers only run the short steps between jobs, so two keep up with any
  // number of encoders. More of them cost time instead of saving it: each
  // hand-over wakes an idle worker, which then has to take a CPU from an
  // encoder; with one worker per CPU, 5,000 small files took 3x as long.
  return std::min<std::size_t>(2, available_cpus().value_or(1));
}

// One encoder per CPU: encodes are CPU-bound and must not oversubscribe.
std::size_t default_compute_threads() { return available_cpus().value_or(1); }

// Opens, reads and writes are short (mostly copies to and from the page
// cache); a few threads keep them flowing without contending for CPUs.
std::size_t default_io_threads() {
  return std::min<std::size_t>(4, std::max<std::size_t>(2, available_cpus().value_or(1)));
}

}  // namespace

Runtime::Runtime() : Runtime(default_workers(), default_io_threads(), default_compute_threads()) {}

Runtime::Runtime(std::size_t workers, std::size_t io_threads, std::size_t compute_threads)
    : workers_(workers), io_(io_threads), compute_(compute_threads) {}

Runtime::~Runtime() { shutdown(); }

BlockingPools Runtime::blocking(std::optional<std::uint32_t> cpus) {
  BlockingPools pools{io_.get_executor(), compute_.get_executor(), &memory_};
  if (!cpus || *cpus >= compute_.size()) return pools;
  std::lock_guard lock(capped_mutex_);
  auto& pool = capped_[*cpus];
  if (!pool) {
    try {
      pool = std::make_unique<ThreadPool>(*cpus);
    } catch (const std::system_error&) {
      capped_.erase(*cpus);
      return pools;
    }
  }
  pools.compute = pool->get_executor();
  return pools;
}

void Runtime::shutdown() {
  if (shut_down_) return;
  shut_down_ = true;
  // Workers first, so that no new job is handed to the blocking pools; then
  // wait for the blocking jobs that are running. Their completions land in
  // the stopped worker queue and are destroyed with it, after the blocking
  // pools (member order), never resumed.
  workers_.stop();
  io_.stop();
  compute_.stop();
  {
    std::lock_guard lock(capped_mutex_);
    for (auto& [count, pool] : capped_) pool->stop();
  }
  io_.join();
  compute_.join();
  {
    std::lock_guard lock(capped_mutex_);
    for (auto& [count, pool] : capped_) pool->join();
  }
  workers_.join();
  // The jobs waiting for memory are dropped now, while the executors that
  // their passes' channels belong to still exist.
  memory_.close();
}

}  // namespace tamble
