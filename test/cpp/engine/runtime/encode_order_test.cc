#include "engine/runtime/encode_order.h"

#include "engine/runtime/thread_pool.h"

#include <gtest/gtest.h>

#include <asio/post.hpp>

#include <future>
#include <memory>
#include <mutex>
#include <vector>

namespace tamble {
namespace {

// One thread, held busy while the encodes are queued: they then run by
// rank, and by the order queued within a rank, not in the order posted.
TEST(EncodeOrder, AFreeThreadTakesTheLowestRankWaiting) {
  ThreadPool pool(1);
  auto order = std::make_shared<EncodeOrder>();
  std::promise<void> release;
  std::shared_future<void> released = release.get_future().share();
  asio::post(pool.get_executor(), [released] { released.wait(); });

  std::mutex mutex;
  std::vector<int> ran;
  std::promise<void> all_ran;
  const std::vector<std::pair<std::uint64_t, int>> queued = {{5, 50}, {1, 10}, {3, 30}, {1, 11}, {0, 0}, {3, 31}};
  for (const auto& [rank, id] : queued) {
    order->post(pool.get_executor(), rank, [&, id = id] {
      std::lock_guard lock(mutex);
      ran.push_back(id);
      if (ran.size() == 6) all_ran.set_value();
    });
  }
  EXPECT_EQ(order->waiting(), 6u);
  release.set_value();
  all_ran.get_future().wait();
  EXPECT_EQ(ran, (std::vector<int>{0, 10, 11, 30, 31, 50}));
  EXPECT_EQ(order->waiting(), 0u);
  pool.stop();
  pool.join();
}

// A pool that stops with runners pending drops the encodes they stand for,
// and with them what those encodes hold, though the encodes hold the order.
TEST(EncodeOrder, EncodesLeftWhenThePoolStopsAreDroppedWithIt) {
  auto order = std::make_shared<EncodeOrder>();
  auto held = std::make_shared<int>(0);
  std::weak_ptr<int> watch = held;
  {
    ThreadPool pool(1);
    std::promise<void> release;
    std::promise<void> busy;
    asio::post(pool.get_executor(), [&] {
      busy.set_value();
      release.get_future().wait();
    });
    busy.get_future().wait();
    for (int i = 0; i < 3; ++i) {
      order->post(pool.get_executor(), i, [held, order] { ADD_FAILURE() << "ran after the stop"; });
    }
    held.reset();
    pool.stop();
    release.set_value();
    pool.join();
  }
  EXPECT_TRUE(watch.expired());
  EXPECT_EQ(order->waiting(), 0u);
  EXPECT_EQ(order.use_count(), 1);
}

}  // namespace
}  // namespace tamble
