// Running a coroutine of the engine to its end from a test.
#pragma once

#include "engine/runtime/runtime.h"

#include <asio/co_spawn.hpp>
#include <asio/use_future.hpp>

namespace tamble::test {

// Runs `task` on the runtime's workers and waits for its result; an
// exception of the task is rethrown here.
template <typename T>
T run_on(Runtime& runtime, asio::awaitable<T> task) {
  return asio::co_spawn(runtime.workers(), std::move(task), asio::use_future).get();
}

}  // namespace tamble::test
