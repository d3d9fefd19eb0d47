// The multi-threaded runtime that runs every run of the process.
//
// Three Asio thread pools: workers drive the coroutines (runs, passes); the
// I/O pool does the directory walks and the file opens, reads and writes; the
// compute pool does the CPU-bound encodings, one thread per available CPU
// so that encodes never oversubscribe the cores and file I/O never waits
// behind them. The worker and I/O pools are small on purpose. Together the
// I/O and compute pools are the "blocking pool".
#pragma once

#include "engine/runtime/memory_admission.h"
#include "engine/runtime/thread_pool.h"

#include <asio/awaitable.hpp>

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>

namespace tamble {

using PoolExecutor = ThreadPool::executor_type;

// Where blocking work goes, and the memory it may take. Cheap to copy;
// valid while the runtime lives.
struct BlockingPools {
  PoolExecutor io;
  PoolExecutor compute;
  // The jobs of every run of the process are admitted here; never null.
  MemoryAdmission* memory = nullptr;
};

class Runtime {
 public:
  // Worker count: TAMBLE_WORKER_THREADS when it holds a number from 1 to
  // 1024 (else a diagnostic on standard error), else two (one on a single
  // CPU). Encoders: one per available CPU. A pool that cannot start all
  // its threads runs with fewer; one that cannot start any throws
  // std::system_error, with every thread already started stopped and
  // joined.
  Runtime();
  Runtime(std::size_t workers, std::size_t io_threads, std::size_t compute_threads);
  Runtime(const Runtime&) = delete;
  Runtime& operator=(const Runtime&) = delete;
  // Shuts down if shutdown() was not called.
  ~Runtime();

  PoolExecutor workers() { return workers_.get_executor(); }
  // The pools of a run; one given `cpus` fewer than the compute pool's
  // threads encodes on a pool of that many, made at its first use and kept
  // for every later run given as many (the shared pool where it cannot be
  // started). Any thread.
  BlockingPools blocking(std::optional<std::uint32_t> cpus = std::nullopt);

  // Stops the workers and drops every pending task: suspended coroutines are
  // destroyed without resuming and their completion handlers never run.
  // Waits for blocking jobs that are already running. Call it from a thread
  // that is not one of the runtime's own. Idempotent.
  void shutdown();

 private:
  // Declared first, so that it outlives the jobs that the pools destroy.
  MemoryAdmission memory_;
  // Declared so that the blocking pools are destroyed before the workers:
  // their queued jobs hold the passes' channels, which belong to the
  // workers' executor.
  ThreadPool workers_;
  ThreadPool io_;
  ThreadPool compute_;
  // Compute pools of fewer threads, by their count; destroyed before the
  // workers too.
  std::mutex capped_mutex_;
  std::map<std::uint32_t, std::unique_ptr<ThreadPool>> capped_;  // guarded by capped_mutex_
  bool shut_down_ = false;
};

}  // namespace tamble
