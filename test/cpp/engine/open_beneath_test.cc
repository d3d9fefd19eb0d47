/*
 * Runs one table of relative paths through both ways of opening beneath a directory descriptor,
 * and checks that each path either opens the directory a plain stat finds or fails with the same
 * errno.
 */
#include "engine/open_beneath.h"

#include "support/test_support.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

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
  // This link's target lies inside the root, unlike that of "out", so its ELOOP shows that links
  // are refused wherever they lead.
  fs::create_directory_symlink(dir / "a/b", dir / "a/inner");
  const FileDescriptor root(::open(dir.path().c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
  struct Case {
    const char* relative;
    int error;  // 0: opens
  };
  // The empty path opens the root itself. "a/../.." steps into a, back to the root, then above it,
  // which gives EXDEV.
  const Case cases[] = {
      {"", 0},           {"a", 0},          {"a/b", 0},      {"a//b", 0},
      {"out", ELOOP},    {"out/b", ELOOP},  {"a/inner", ELOOP}, {"../", EXDEV},
      {"a/../..", EXDEV}, {"missing", ENOENT},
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
        // Equal inode numbers show that the descriptor refers to the intended directory, not
        // merely that some open succeeded.
        EXPECT_EQ(opened.st_ino, expected.st_ino);
      } else {
        ASSERT_FALSE(fd.has_value());
        EXPECT_EQ(fd.error().os_code(), c.error);
      }
    }
  }
}

}  // namespace
}  // namespace tamble
