/*
 * Checks whole-file reading and file replacement against real temporary directories, comparing
 * contents, permission bits and errno codes. Two helpers list a directory and read an entry's
 * mode, so a replacement test can show both that the target is right and that nothing was left
 * beside it. The umask, the file-size limit and the signal disposition belong to the whole
 * process, so the tests that change them put them back straight after the call under test.
 */
#include "engine/file_io.h"

#include "support/test_support.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <filesystem>

namespace tamble {
namespace {

namespace fs = std::filesystem;

// Sorted because directory_iterator promises no order; a leftover temporary file would show up as
// an extra name in the list.
std::vector<std::string> entries(const test::TempDir& dir) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(dir.path())) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// lstat reads the entry itself, not a link's target, and the mask drops the file-type bits:
// 0100644 becomes 0644.
mode_t mode_of(const std::string& path) {
  struct stat st;
  EXPECT_EQ(::lstat(path.c_str(), &st), 0);
  return st.st_mode & 07777;
}

TEST(ReadFile, ReadsWholeFilesAndReportsErrors) {
  test::TempDir dir;
  // The extra 17 bytes keep the size off a round multiple, so a read that dropped a partial last
  // chunk would be caught.
  const auto big = test::random_bytes(3 * 1024 * 1024 + 17);
  test::write_file(dir / "big", std::string(big.begin(), big.end()));
  test::write_file(dir / "empty", "");
  EXPECT_EQ(read_file(dir / "big"), big);
  EXPECT_EQ(read_file(dir / "empty"), Bytes{});
  EXPECT_EQ(read_file(dir / "missing").error().os_code(), ENOENT);
  EXPECT_EQ(read_file(dir.path().string()).error().os_code(), EISDIR);
  std::filesystem::create_symlink(dir / "big", dir / "link");
  EXPECT_EQ(read_file(dir / "link", true), big);
  // With false, a link as the last component is refused with ELOOP instead of being followed.
  EXPECT_EQ(read_file(dir / "link", false).error().os_code(), ELOOP);
}

// Two umasks, so that 0666 less the umask is told apart from a fixed 0644;
// both ways of making the new file.
TEST(ReplaceFile, WritesANewFileWithTheUmaskMode) {
  struct Case {
    mode_t umask;
    NewFile how;
    mode_t mode;
  };
  const Case cases[] = {
      {022, NewFile::Unnamed, 0644}, {077, NewFile::Unnamed, 0600},
      {022, NewFile::Named, 0644},   {077, NewFile::Named, 0600},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "umask " << std::oct << c.umask << (c.how == NewFile::Named ? " named" : ""));
    test::TempDir dir;
    const mode_t old_mask = ::umask(c.umask);
    const auto written = replace_file(dir / "a.br", test::to_bytes("new"), {}, c.how);
    ::umask(old_mask);
    // Asserted only once the umask is back, since a failed ASSERT returns from the test at once
    // and would leave the changed mask to later tests.
    ASSERT_TRUE(written.has_value());
    EXPECT_EQ(test::read_text(dir / "a.br"), "new");
    EXPECT_EQ(mode_of(dir / "a.br"), c.mode);
    EXPECT_EQ(entries(dir), std::vector<std::string>{"a.br"});
  }
}

TEST(ReplaceFile, KeepsTheModeOfAnExistingSibling) {
  test::TempDir dir;
  test::write_file(dir / "a.gz", "old stream");
  ::chmod((dir / "a.gz").c_str(), 0640);
  ASSERT_TRUE(replace_file(dir / "a.gz", test::to_bytes("new")).has_value());
  EXPECT_EQ(test::read_text(dir / "a.gz"), "new");
  EXPECT_EQ(mode_of(dir / "a.gz"), 0640u);
}

TEST(ReplaceFile, ReplacesAPlantedLinkWithoutFollowingIt) {
  test::TempDir dir;
  test::TempDir outside;
  test::write_file(outside / "target", "precious");
  fs::create_symlink(outside / "target", dir / "a.br");
  ASSERT_TRUE(replace_file(dir / "a.br", test::to_bytes("stream")).has_value());
  EXPECT_EQ(test::read_text(outside / "target"), "precious");
  EXPECT_FALSE(fs::is_symlink(dir / "a.br"));
  EXPECT_EQ(test::read_text(dir / "a.br"), "stream");
}

TEST(ReplaceFile, AFailedWriteLeavesTheOldSiblingAndNoTemporaryFile) {
  for (const NewFile how : {NewFile::Unnamed, NewFile::Named}) {
    SCOPED_TRACE(how == NewFile::Named ? "named" : "unnamed");
    test::TempDir dir;
    test::write_file(dir / "a.gz", "old complete stream");
    // A file-size limit makes the write fail even for root.
    struct rlimit saved;
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    // Writing past the limit raises SIGXFSZ, which by default ends the process; with it ignored,
    // the write fails with EFBIG.
    auto old_handler = ::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = saved;
    // Only the soft limit drops, so the saved one can be restored without privileges.
    small.rlim_cur = 8;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    auto result = replace_file(dir / "a.gz", test::to_bytes("a new stream longer than eight bytes"), {}, how);
    ::setrlimit(RLIMIT_FSIZE, &saved);
    ::signal(SIGXFSZ, old_handler);

    ASSERT_FALSE(result.has_value());
    EXPECT_EQ(result.error().os_code(), EFBIG);
    EXPECT_EQ(test::read_text(dir / "a.gz"), "old complete stream");
    EXPECT_EQ(entries(dir), std::vector<std::string>{"a.gz"});
  }
}

TEST(ReplaceFile, ADirectoryAtThePathFailsAndStays) {
  test::TempDir dir;
  fs::create_directory(dir.path() / "a.br");
  test::write_file(dir / "a.br/inside", "kept");
  auto result = replace_file(dir / "a.br", test::to_bytes("x"));
  ASSERT_FALSE(result.has_value());
  EXPECT_EQ(result.error().os_code(), EISDIR);
  EXPECT_EQ(test::read_text(dir / "a.br/inside"), "kept");
  EXPECT_EQ(entries(dir), std::vector<std::string>{"a.br"});
}

TEST(ReplaceFile, AMissingDirectoryIsNotFound) {
  test::TempDir dir;
  EXPECT_EQ(replace_file(dir / "nope/a.br", test::to_bytes("x")).error().os_code(), ENOENT);
}

}  // namespace
}  // namespace tamble
