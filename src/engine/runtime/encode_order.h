// The order in which one pass's encodes take the compute threads.
//
// A pass admits its files largest first, and its split plan (split_plan.h)
// assumes the compute threads take them so. Their reads end in any order,
// though, and a pool takes what is posted first: a 1 MB file read last
// would start after every smaller one and end the pass late. Here an
// encode waits with its file's rank in the pass (its admission index) and
// the compute thread that comes free takes the waiting encode of the
// lowest rank.
#pragma once

#include "engine/runtime/thread_pool.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace tamble {

class EncodeOrder : public std::enable_shared_from_this<EncodeOrder> {
 public:
  using Encode = std::move_only_function<void()>;

  // Any thread. Queues `encode` at `rank` (lower runs first; equal ranks in
  // the order queued) and posts one runner to `pool`, which runs the
  // waiting encode of the lowest rank when a thread takes it. A runner the
  // pool drops unrun (at its shutdown) drops one waiting encode with it, so
  // nothing queued here outlives the pool's pending work.
  void post(ThreadPool::executor_type pool, std::uint64_t rank, Encode encode);

  // Any thread. Encodes queued and not yet taken.
  std::size_t waiting() const;

 private:
  struct Waiting {
    std::uint64_t rank;
    std::uint64_t sequence;
    Encode encode;
  };
  class Runner;

  // The waiting encode of the lowest rank, taken out; empty when none.
  Encode take();

  mutable std::mutex mutex_;
  std::vector<Waiting> heap_;        // guarded by mutex_
  std::uint64_t next_sequence_ = 0;  // guarded by mutex_
};

}  // namespace tamble
