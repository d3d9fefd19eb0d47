// The write loop shared by the sibling files and the log sink.
#pragma once

#include <string_view>

namespace tamble {

// What write_all returns when a write made no progress without an error of
// its own.
inline constexpr int kWriteZero = -1;

// Writes all of `data` to `fd`, retrying partial and interrupted writes and
// waiting on a descriptor that someone made non-blocking (Node.js does so
// for some terminals) instead of losing the rest. Returns 0 when everything
// went, else the failed write's errno or kWriteZero. Blocking: call it where
// a blocking write is allowed.
int write_all(int fd, std::string_view data);

}  // namespace tamble
