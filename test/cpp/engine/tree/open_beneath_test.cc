#include "engine/tree/open_beneath.h"

#include "support/fresh_process_support.h"
#include "support/test_support.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>

#include <atomic>
#include <cstddef>
#include <fstream>
#include <thread>

#include <filesystem>

namespace tamble {
namespace {

namespace fs = std::filesystem;

// openat2 and the component walk that stands in for it where it is missing
// or refused give the same answers.
TEST(OpenBeneath, NeverFollowsALinkInAnyComponent) {
  test::TempDir dir;
  test::TempDir outside;
  fs::create_directories(dir.path() / "a/b");
  fs::create_directories(outside.path() / "b");
  fs::create_directory_symlink(outside.path(), dir / "out");
  fs::create_directory_symlink(dir / "a/b", dir / "a/inner");
  const FileDescriptor root(::open(dir.path().c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
  struct Case {
    const char* relative;
    int error;  // 0: opens
  };
  const Case cases[] = {
      {"", 0},          {"a", 0},           {"a/b", 0},     {"a//b", 0},        {"out", ELOOP},
      {"out/b", ELOOP}, {"a/inner", ELOOP}, {"../", EXDEV}, {"a/../..", EXDEV}, {"missing", ENOENT},
  };
  using Open = std::expected<FileDescriptor, IoError> (*)(int, std::string_view, int);
  for (Open open : {&open_beneath, &open_beneath_by_components}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(open == &open_beneath ? "openat2: " : "components: ") + c.relative);
      auto fd = open(root.get(), c.relative, O_PATH | O_DIRECTORY);
      if (c.error == 0) {
        ASSERT_TRUE(fd.has_value()) << fd.error().debug();
        struct stat opened, expected;
        ASSERT_EQ(::fstat(fd->get(), &opened), 0);
        ASSERT_EQ(::stat((dir.path() / c.relative).c_str(), &expected), 0);
        EXPECT_EQ(opened.st_ino, expected.st_ino);
      } else {
        ASSERT_FALSE(fd.has_value());
        EXPECT_EQ(fd.error().os_code(), c.error);
      }
    }
  }
}

// openat2 gives up on a ".." (EAGAIN) while any rename on the system runs
// during its walk; the answer must stay EXDEV however busy the machine is.
TEST(OpenBeneath, RefusesALeavingPathWhileRenamesRunElsewhere) {
  test::TempDir dir;
  fs::create_directories(dir.path() / "a");
  std::ofstream(dir.path() / "x1").put('x');
  const FileDescriptor root(::open(dir.path().c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
  std::atomic<bool> stop{false};
  std::thread renamer([&] {
    const std::string x1 = (dir.path() / "x1").string(), x2 = (dir.path() / "x2").string();
    for (bool odd = false; !stop.load(); odd = !odd)
      ::rename(odd ? x2.c_str() : x1.c_str(), odd ? x1.c_str() : x2.c_str());
  });
  int other = 0;
  for (int i = 0; i < 20000 && other == 0; ++i) {
    auto fd = open_beneath(root.get(), "a/../..", O_PATH | O_DIRECTORY);
    if (fd || fd.error().os_code() != EXDEV) ++other;
  }
  stop = true;
  renamer.join();
  EXPECT_EQ(other, 0);
}

// Where a sandbox refuses openat2 (a seccomp filter answering EPERM) or the
// kernel lacks it (ENOSYS), open_beneath still opens, and still refuses
// links: in a fresh process that installs such a filter first.
TEST(OpenBeneath, FallsBackWhereOpenat2IsRefusedOrMissing) {
  test::TempDir dir;
  test::TempDir outside;
  fs::create_directories(dir.path() / "a/b");
  fs::create_directory_symlink(outside.path(), dir / "a/out");
  const std::string root = dir.path().string();
  for (const int refusal : {EPERM, ENOSYS}) {
    SCOPED_TRACE(refusal);
    test::in_fresh_process([&] {
      sock_filter filter[] = {
          BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
          BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, SYS_openat2, 0, 1),
          BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | (static_cast<unsigned>(refusal) & SECCOMP_RET_DATA)),
          BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
      };
      sock_fprog program{static_cast<unsigned short>(std::size(filter)), filter};
      if (::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0 ||
          ::prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) != 0) {
        return std::string("no seccomp filter\n");
      }
      std::string failures;
      const FileDescriptor fd(::open(root.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
      // Twice: the first call finds openat2 refused, the second goes
      // straight to the component walk.
      for (int i = 0; i < 2; ++i) {
        if (!open_beneath(fd.get(), "a/b", O_PATH | O_DIRECTORY)) failures += "a/b did not open\n";
        auto out = open_beneath(fd.get(), "a/out", O_PATH | O_DIRECTORY);
        if (out || out.error().os_code() != ELOOP) failures += "a/out was not refused as a link\n";
      }
      return failures;
    });
  }
}

}  // namespace
}  // namespace tamble
