// A pool of threads that run one Asio executor, started so that a thread
// that cannot be created fails the construction cleanly.
//
// asio::thread_pool(n) creates its threads in its constructor and, when one
// of them cannot be created, joins the ones already running without
// stopping them first: it waits forever. Here the threads are ours, each
// running one io_context.
#pragma once

#include <asio/executor_work_guard.hpp>
#include <asio/io_context.hpp>

#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <thread>
#include <vector>

namespace tamble {

class ThreadPool {
 public:
  using executor_type = asio::io_context::executor_type;

  // Runs on the thread that creates the runtime. Starts up to `threads`
  // threads (at least one) and returns once each has taken its thread-local
  // storage (thread_storage.h), so that no limit lowered afterwards can
  // end the process there. When a later one cannot be started (a process
  // or memory limit), the pool runs with the ones it has; when not even
  // the first can, throws std::system_error with nothing left running.
  explicit ThreadPool(std::size_t threads);
  ThreadPool(const ThreadPool&) = delete;
  ThreadPool& operator=(const ThreadPool&) = delete;
  // Stops and joins.
  ~ThreadPool();

  executor_type get_executor() { return context_.get_executor(); }
  std::size_t size() const { return threads_.size(); }

  // Any thread: each thread returns once its current job is done; pending
  // jobs are destroyed, never run, with the pool.
  void stop() { context_.stop(); }
  // Waits for the threads (after stop()). Not from one of them. Idempotent.
  void join();

 private:
  asio::io_context context_;
  // Keeps the threads waiting for jobs while there are none.
  asio::executor_work_guard<executor_type> work_{context_.get_executor()};
  // The threads that have taken their storage, counted for the constructor.
  std::mutex mutex_;
  std::condition_variable ready_;
  std::size_t claimed_ = 0;  // guarded by mutex_
  std::vector<std::thread> threads_;
};

}  // namespace tamble
