// Running a test body in a fresh copy of the test binary, and reading back
// what it wrote to a descriptor: for the process-wide log subscriber, which
// is installed once per process.
#pragma once

#include "support/test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace tamble::test {

// Runs `body` in a fresh copy of the test binary (gtest's threadsafe death
// test style re-executes it), so that it may install the subscriber. The
// body returns its failures as text.
inline void in_fresh_process(const std::function<std::string()>& body) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        std::string failures = body();
        std::fputs(failures.c_str(), stderr);
        std::fflush(stderr);
        // This copy made its own trees when it ran the test up to here.
        TempDir::remove_all_alive();
        std::_Exit(failures.empty() ? 0 : 1);
      },
      testing::ExitedWithCode(0), "");
}

// A pipe that the subscriber writes into and the test reads back.
struct Capture {
  int read = -1;
  int write = -1;
  Capture() {
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) == 0) {
      read = fds[0];
      write = fds[1];
      ::fcntl(read, F_SETFL, O_NONBLOCK);
    }
  }
  std::string take() {
    std::string text;
    char buffer[4096];
    ssize_t n;
    while ((n = ::read(read, buffer, sizeof buffer)) > 0) text.append(buffer, static_cast<std::size_t>(n));
    return text;
  }
  // The lines without their timestamp (which holds no blank) and its blank.
  std::vector<std::string> lines() {
    std::vector<std::string> result;
    std::string text = take();
    for (std::size_t start = 0; start < text.size();) {
      std::size_t end = text.find('\n', start);
      if (end == std::string::npos) end = text.size();
      std::size_t blank = std::min(text.find(' ', start), end);
      result.push_back(text.substr(blank + 1, end - blank - 1));
      start = end + 1;
    }
    return result;
  }
};

inline std::string compare(const std::vector<std::string>& actual, const std::vector<std::string>& expected) {
  if (actual == expected) return "";
  std::string text = "expected lines:\n";
  for (const std::string& line : expected) text += "  [" + line + "]\n";
  text += "actual lines:\n";
  for (const std::string& line : actual) text += "  [" + line + "]\n";
  return text;
}

}  // namespace tamble::test
