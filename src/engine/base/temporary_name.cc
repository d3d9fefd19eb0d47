/*
 * Joins prefix, PID, a counter shared by all threads, and suffix; creates no file.
 */
#include "engine/base/temporary_name.h"

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <exception>
#include <random>

namespace tamble {

std::string temporary_name(std::string_view prefix, std::string_view suffix) {
  static std::atomic<unsigned long> counter{[] {
    try {
      return static_cast<unsigned long>(std::random_device{}());
    } catch (const std::exception&) {
      // std::random_device may throw when it has no source; the clock then seeds the counter.
      return static_cast<unsigned long>(std::chrono::steady_clock::now().time_since_epoch().count());
    }
  }()};
  std::string name(prefix);
  name += std::to_string(::getpid());
  name += '-';
  // Relaxed order suffices: atomicity alone keeps numbers distinct.
  name += std::to_string(counter.fetch_add(1, std::memory_order_relaxed));
  name += suffix;
  return name;
}

}  // namespace tamble
