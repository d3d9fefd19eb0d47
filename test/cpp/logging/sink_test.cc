/*
 * Runs the sink against real kernel descriptors: pipes with and without a reader, /dev/full, a
 * closed descriptor and a non-blocking one. One descriptor takes the log lines and a pipe takes
 * the diagnostics, so that a test can compare the text byte for byte. Pipes are read until end of
 * file, so the write end has to close before a drain can finish, and output larger than a pipe's
 * buffer needs a reader thread running while the sink writes.
 */
#include "logging/sink.h"

#include <gtest/gtest.h>

#include <csignal>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace tamble::logging {
namespace {

struct Pipe {
  int read = -1;
  int write = -1;
  Pipe() {
    int fds[2];
    EXPECT_EQ(::pipe(fds), 0);
    read = fds[0];
    write = fds[1];
  }
  ~Pipe() {
    close_read();
    close_write();
  }
  // The -1 makes a second call, and the destructor after it, do nothing; closing the old number
  // twice could hit a descriptor opened since.
  void close_read() {
    if (read >= 0) ::close(read);
    read = -1;
  }
  void close_write() {
    if (write >= 0) ::close(write);
    write = -1;
  }
  // Everything written until the write end closes.
  std::string drain() {
    // Blocks until the pipe's write end is closed, so on a single thread close_write() has to come
    // first.
    std::string text;
    char buffer[65536];
    ssize_t n;
    while ((n = ::read(read, buffer, sizeof buffer)) > 0) text.append(buffer, static_cast<std::size_t>(n));
    return text;
  }
};

// Node.js ignores SIGPIPE, so a write to a pipe without reader fails with
// EPIPE; the test process must do the same.
class IgnoreSigpipe {
 public:
  IgnoreSigpipe() { previous_ = std::signal(SIGPIPE, SIG_IGN); }
  ~IgnoreSigpipe() { std::signal(SIGPIPE, previous_); }

 private:
  // The tests declare this guard before their pipes and sink; destruction runs in reverse, so the
  // old handler returns only after those are gone.
  void (*previous_)(int);
};

const std::string kPrefix = "[tamble-log] Unable to write an event to the Writer for this Subscriber! Error: ";

TEST(LoggingSink, WritesLongLinesWhole) {
  Pipe out;
  Pipe diagnostics;
  std::string result;
  std::thread reader([&] { result = out.drain(); });
  {
    Sink sink(out.write, diagnostics.write);
    // Far beyond the pipe's capacity: the write is completed piecewise.
    sink.write_line(std::string(1 << 20, 'a') + '\n');
    sink.write_line("short\n");
  }
  out.close_write();
  reader.join();
  EXPECT_EQ(result, std::string(1 << 20, 'a') + "\nshort\n");
  diagnostics.close_write();
  EXPECT_EQ(diagnostics.drain(), "");
}

TEST(LoggingSink, ConcurrentLinesNeverInterleave) {
  Pipe out;
  Pipe diagnostics;
  std::string result;
  std::thread reader([&] { result = out.drain(); });
  constexpr int kThreads = 6;
  constexpr int kLines = 200;
  {
    Sink sink(out.write, diagnostics.write);
    std::vector<std::thread> writers;
    for (int t = 0; t < kThreads; ++t) {
      // t is captured by value because the loop goes on changing it while the thread runs; the one
      // sink is shared by reference.
      writers.emplace_back([&sink, t] {
        for (int i = 0; i < kLines; ++i) {
          // Lengths beyond PIPE_BUF, where the kernel no longer keeps one
          // write() together.
          sink.write_line(std::string(1000 + 3000 * (i % 7), static_cast<char>('a' + t)) + '\n');
        }
      });
    }
    for (std::thread& writer : writers) writer.join();
  }
  out.close_write();
  reader.join();

  // The reader is joined before these checks because a failing ASSERT returns at once, and
  // destroying a joinable std::thread would terminate the process.
  int lines = 0;
  std::size_t start = 0;
  while (start < result.size()) {
    std::size_t end = result.find('\n', start);
    ASSERT_NE(end, std::string::npos);
    std::string_view one(result.data() + start, end - start);
    // A line repeats its thread's letter throughout, so a second letter in it, say a 'b' among
    // 'a's, shows that two lines were mixed.
    ASSERT_EQ(one.find_first_not_of(one.front()), std::string_view::npos) << "line " << lines << " is mixed";
    ++lines;
    start = end + 1;
  }
  EXPECT_EQ(lines, kThreads * kLines);
}

TEST(LoggingSink, ReportsEachFailedWriteAndGoesOn) {
  IgnoreSigpipe ignore;
  Pipe out;
  out.close_read();
  Pipe diagnostics;
  Sink sink(out.write, diagnostics.write);
  sink.write_line("one\n");
  sink.write_line("two\n");
  // Two short reports fit in the pipe's buffer, so they can be read afterwards without a reader
  // thread.
  diagnostics.close_write();
  const std::string broken = kPrefix + "Broken pipe (os error 32)\n\n";
  EXPECT_EQ(diagnostics.drain(), broken + broken);
}

TEST(LoggingSink, ReportsAFullDisk) {
  int full = ::open("/dev/full", O_WRONLY | O_CLOEXEC);
  if (full < 0) GTEST_SKIP() << "no /dev/full";
  Pipe diagnostics;
  {
    Sink sink(full, diagnostics.write);
    sink.write_line("line\n");
  }
  ::close(full);
  diagnostics.close_write();
  EXPECT_EQ(diagnostics.drain(), kPrefix + "No space left on device (os error 28)\n\n");
}

// Opted in: the first failed write, of a pipe without reader or a full
// disk, ends the output without a word; later lines are dropped.
TEST(LoggingSink, StoppingOnFailureEndsTheOutputQuietly) {
  IgnoreSigpipe ignore;
  Pipe broken;
  broken.close_read();
  int full = ::open("/dev/full", O_WRONLY | O_CLOEXEC);
  for (int fd : {broken.write, full}) {
    // full is -1 where /dev/full cannot be opened; the broken pipe is still tested then.
    if (fd < 0) continue;
    Pipe diagnostics;
    {
      Sink sink(fd, diagnostics.write, /*stop_on_failure=*/true);
      sink.write_line("one\n");
      sink.write_line("two\n");
    }
    diagnostics.close_write();
    EXPECT_EQ(diagnostics.drain(), "") << "descriptor " << fd;
  }
  if (full >= 0) ::close(full);
  // Lines before the failure are written as ever.
  Pipe out;
  Pipe diagnostics;
  {
    Sink sink(out.write, diagnostics.write, /*stop_on_failure=*/true);
    sink.write_line("kept\n");
  }
  out.close_write();
  diagnostics.close_write();
  EXPECT_EQ(out.drain(), "kept\n");
  EXPECT_EQ(diagnostics.drain(), "");
}

TEST(LoggingSink, AClosedDescriptorSwallowsLinesSilently) {
  int closed = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
  ASSERT_GE(closed, 0);
  ::close(closed);
  Pipe diagnostics;
  {
    Sink sink(closed, diagnostics.write);
    sink.write_line("lost\n");
  }
  diagnostics.close_write();
  EXPECT_EQ(diagnostics.drain(), "");
}

TEST(LoggingSink, WaitsOnANonBlockingDescriptorInsteadOfLosingTheLine) {
  Pipe out;
  Pipe diagnostics;
  // The flag applies to the write end alone: the read end stays blocking, so drain() waits for
  // data instead of stopping early.
  ASSERT_EQ(::fcntl(out.write, F_SETFL, ::fcntl(out.write, F_GETFL) | O_NONBLOCK), 0);
  Sink sink(out.write, diagnostics.write);
  // Fill the pipe so that the next write finds it full.
  std::string filler(65536, 'f');
  std::size_t filled = 0;
  // Ends when write() returns -1 because the pipe is full; a short write counts by its real
  // length, so filled is exact.
  for (ssize_t n; (n = ::write(out.write, filler.data(), filler.size())) > 0;) filled += static_cast<std::size_t>(n);
  std::string result;
  std::thread reader([&] { result = out.drain(); });
  sink.write_line("after\n");
  out.close_write();
  reader.join();
  EXPECT_EQ(result, std::string(filled, 'f') + "after\n");
  diagnostics.close_write();
  EXPECT_EQ(diagnostics.drain(), "");
}

}  // namespace
}  // namespace tamble::logging
