/*
 * Each started thread claims its thread-local storage, reports in, then runs the shared io_context
 * until it is stopped; the constructor returns only once all of them have reported.
 */
#include "engine/runtime/thread_pool.h"

#include "engine/runtime/thread_storage.h"

#include <system_error>

namespace tamble {

ThreadPool::ThreadPool(std::size_t threads) {
  threads_.reserve(threads);
  try {
    while (threads_.size() < threads) {
      threads_.emplace_back([this] {
        claim_thread_storage();
        {
          std::lock_guard lock(mutex_);
          ++claimed_;
        }
        ready_.notify_one();
        context_.run();
      });
    }
  } catch (const std::system_error&) {
    if (threads_.empty()) throw;
    // Fewer threads only make the pool slower, never wrong.
  }
  std::unique_lock lock(mutex_);
  // Counts against the threads really started: with 8 asked for and the sixth failing, it waits
  // for 5.
  ready_.wait(lock, [this] { return claimed_ == threads_.size(); });
}

ThreadPool::~ThreadPool() {
  stop();
  join();
}

void ThreadPool::join() {
  for (std::thread& thread : threads_) {
    if (thread.joinable()) thread.join();
  }
}

}  // namespace tamble
