#include "engine/runtime/encode_order.h"

#include <asio/post.hpp>

#include <algorithm>
#include <utility>

namespace tamble {
namespace {

// The heap's front is the lowest rank, then the earliest queued.
bool runs_later(std::uint64_t rank_a, std::uint64_t sequence_a, std::uint64_t rank_b, std::uint64_t sequence_b) {
  return rank_a != rank_b ? rank_a > rank_b : sequence_a > sequence_b;
}

}  // namespace

// One per queued encode: run by the pool, it runs the best one waiting;
// destroyed unrun, it drops one.
class EncodeOrder::Runner {
 public:
  explicit Runner(std::shared_ptr<EncodeOrder> order) : order_(std::move(order)) {}
  Runner(Runner&& other) noexcept : order_(std::move(other.order_)) {}
  Runner& operator=(Runner&&) = delete;
  ~Runner() {
    if (!order_) return;
    // Destroyed outside the lock: the encode may hold what owns the order.
    Encode dropped = order_->take();
  }

  void operator()() {
    const std::shared_ptr<EncodeOrder> order = std::move(order_);
    Encode encode = order->take();
    if (encode) encode();
  }

 private:
  std::shared_ptr<EncodeOrder> order_;
};

void EncodeOrder::post(ThreadPool::executor_type pool, std::uint64_t rank, Encode encode) {
  {
    std::lock_guard lock(mutex_);
    heap_.push_back(Waiting{rank, next_sequence_++, std::move(encode)});
    std::push_heap(heap_.begin(), heap_.end(), [](const Waiting& a, const Waiting& b) {
      return runs_later(a.rank, a.sequence, b.rank, b.sequence);
    });
  }
  asio::post(pool, Runner(shared_from_this()));
}

EncodeOrder::Encode EncodeOrder::take() {
  std::lock_guard lock(mutex_);
  if (heap_.empty()) return {};
  std::pop_heap(heap_.begin(), heap_.end(),
                [](const Waiting& a, const Waiting& b) { return runs_later(a.rank, a.sequence, b.rank, b.sequence); });
  Encode encode = std::move(heap_.back().encode);
  heap_.pop_back();
  return encode;
}

std::size_t EncodeOrder::waiting() const {
  std::lock_guard lock(mutex_);
  return heap_.size();
}

}  // namespace tamble
