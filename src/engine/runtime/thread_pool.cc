#include "engine/runtime/thread_pool.h"

#include <system_error>

namespace tamble {

ThreadPool::ThreadPool(std::size_t threads) {
  threads_.reserve(threads);
  try {
    while (threads_.size() < threads) threads_.emplace_back([this] { context_.run(); });
  } catch (const std::system_error&) {
    if (threads_.empty()) throw;
    // Fewer threads only make the pool slower, never wrong.
  }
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
