/*
 * Checks reading sources and replacing siblings through a held directory descriptor and a name,
 * not through a full path. The fixture opens its temporary directory once, and its replace()
 * forwards to replace_file() with permissions and a way of making the new file that a test can
 * override. The tests then look at the content, the mode, the owner and the list of entries, so
 * that a temporary file left behind shows up too. Two of them change process-wide state, the umask
 * or the file size limit, and put it back before the test ends.
 */
#include "engine/tree/file_io.h"

#include "engine/base/file_descriptor.h"

#include "support/test_support.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>

namespace tamble {
namespace {

namespace fs = std::filesystem;

// Sorted, because a directory iterator gives names in no fixed order. Names that begin with a dot
// are listed as well, so a hidden temporary file would be seen.
std::vector<std::string> entries(const test::TempDir& dir) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(dir.path())) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// Uses lstat, so a symbolic link at the path is described itself and not its target.
struct stat stat_of(const std::string& path) {
  struct stat st {};
  EXPECT_EQ(::lstat(path.c_str(), &st), 0) << path;
  return st;
}

// The file operations take the directory that holds the file.
class FileIo : public ::testing::Test {
 protected:
  test::TempDir dir_;
  // Must come after dir_, whose path its initializer uses. An O_PATH descriptor cannot read the
  // directory, but it can serve as the base for opening names below it.
  FileDescriptor fd_{::open(dir_.path().c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC)};

  std::expected<void, IoError> replace(const std::string& name, const std::string& text,
                                       const SourcePermissions& like = {0644, ::geteuid(), ::getegid()},
                                       NewFile how = NewFile::Unnamed) {
    return replace_file(fd_.get(), name, test::to_bytes(text), like, {}, how);
  }
};

TEST_F(FileIo, ReadsWholeFilesWithTheirPermissionsAndReportsErrors) {
  // The odd 17 bytes keep the size, 3145745, from being a multiple of any usual block size, so the
  // last read is a short one.
  const auto big = test::random_bytes(3 * 1024 * 1024 + 17);
  test::write_file(dir_ / "big", std::string(big.begin(), big.end()));
  ::chmod((dir_ / "big").c_str(), 04751);
  test::write_file(dir_ / "empty", "");
  const auto read = read_file(fd_.get(), "big");
  ASSERT_TRUE(read.has_value());
  EXPECT_EQ(read->content, big);
  // 04751 & 0666 is 0640: setuid and the execute bits drop out, and 7, 5, 1 become 6, 4, 0.
  EXPECT_EQ(read->permissions.mode, 0640u);  // read and write bits only
  EXPECT_EQ(read->permissions.owner, ::geteuid());
  EXPECT_EQ(read_file(fd_.get(), "empty")->content, Bytes{});
  EXPECT_EQ(read_file(fd_.get(), "missing").error().os_code(), ENOENT);
  fs::create_directory(dir_.path() / "sub");
  EXPECT_EQ(read_file(fd_.get(), "sub").error().os_code(), EISDIR);
  fs::create_symlink(dir_ / "big", dir_ / "link");
  // The target is readable, yet the link is refused and not followed.
  EXPECT_EQ(read_file(fd_.get(), "link").error().os_code(), ELOOP);
  // An open file is read whole whatever its offset, which stays where it
  // was: one descriptor serves every pass.
  const FileDescriptor open(::open((dir_ / "big").c_str(), O_RDONLY | O_CLOEXEC));
  // Moves the offset off zero first. A read that started at the offset would lose 1000 bytes, and
  // one that moved it would break the second turn or the check after the loop.
  ASSERT_EQ(::lseek(open.get(), 1000, SEEK_SET), 1000);
  for (int pass = 0; pass < 2; ++pass) EXPECT_EQ(read_open_file(open.get())->content, big);
  EXPECT_EQ(::lseek(open.get(), 0, SEEK_CUR), 1000);
}

// A sibling is exactly as readable and writable as its source: the umask
// does not narrow it, and an existing sibling's bits (setuid, execute) go;
// both ways of making the new file.
TEST_F(FileIo, ASiblingGetsItsSourcesReadAndWriteBitsOnly) {
  struct Case {
    mode_t source;
    mode_t existing;  // 0: no sibling yet
    mode_t sibling;
  };
  const Case cases[] = {
      {0600, 0, 0600},  {0644, 0, 0644},     {0666, 0, 0666},    {0400, 0, 0400},
      {06777, 0, 0666}, {0640, 06777, 0640}, {0600, 0644, 0600},
  };
  // With 077 in force, a file created as 0666 would end as 0600, so a match shows that the mode
  // was set regardless of the umask. It holds for the whole process and is restored after the
  // loops.
  const mode_t old_mask = ::umask(077);
  for (const NewFile how : {NewFile::Unnamed, NewFile::Named}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(testing::Message() << std::oct << c.source << " over " << c.existing
                                      << (how == NewFile::Named ? " named" : ""));
      ::unlink((dir_ / "a.br").c_str());
      if (c.existing != 0) {
        test::write_file(dir_ / "a.br", "old stream");
        ::chmod((dir_ / "a.br").c_str(), c.existing);
      }
      // The source's mode is cut to its read and write bits, the form in which read_file() reports
      // it: 06777 becomes 0666.
      ASSERT_TRUE(replace("a.br", "new", {static_cast<mode_t>(c.source & 0666), ::geteuid(), ::getegid()}, how));
      EXPECT_EQ(test::read_text(dir_ / "a.br"), "new");
      EXPECT_EQ(stat_of(dir_ / "a.br").st_mode & 07777, c.sibling);
    }
  }
  ::umask(old_mask);
  // After seven cases in both ways of making the file, one name is left, so no temporary file
  // stayed.
  EXPECT_EQ(entries(dir_), std::vector<std::string>{"a.br"});
}

TEST_F(FileIo, ASiblingGetsItsSourcesOwnerWhereTheProcessMayGiveIt) {
  if (::geteuid() != 0) GTEST_SKIP() << "only root gives files away";
  test::write_file(dir_ / "a.gz", "an attacker's sibling");
  // Gives the old sibling an owner different from the one asked for, so that keeping the old owner
  // would fail the checks.
  ASSERT_EQ(::chown((dir_ / "a.gz").c_str(), 1234, 1234), 0);
  ASSERT_TRUE(replace("a.gz", "new", {0640, 65534, 65534}));
  ASSERT_TRUE(replace("b.gz", "new", {0600, 0, 0}));
  EXPECT_EQ(stat_of(dir_ / "a.gz").st_uid, 65534u);
  EXPECT_EQ(stat_of(dir_ / "a.gz").st_gid, 65534u);
  EXPECT_EQ(stat_of(dir_ / "a.gz").st_mode & 07777, 0640u);
  EXPECT_EQ(stat_of(dir_ / "b.gz").st_uid, 0u);
}

TEST_F(FileIo, ReplacesAPlantedLinkWithoutFollowingIt) {
  test::TempDir outside;
  test::write_file(outside / "target", "precious");
  fs::create_symlink(outside / "target", dir_ / "a.br");
  // The name itself is replaced: the link goes, a regular file takes its place, and the link's
  // target keeps its content.
  ASSERT_TRUE(replace("a.br", "stream"));
  EXPECT_EQ(test::read_text(outside / "target"), "precious");
  EXPECT_FALSE(fs::is_symlink(dir_ / "a.br"));
  EXPECT_EQ(test::read_text(dir_ / "a.br"), "stream");
}

TEST_F(FileIo, AFailedWriteLeavesTheOldSiblingAndNoTemporaryFile) {
  for (const NewFile how : {NewFile::Unnamed, NewFile::Named}) {
    SCOPED_TRACE(how == NewFile::Named ? "named" : "unnamed");
    test::write_file(dir_ / "a.gz", "old complete stream");
    // A file-size limit makes the write fail even for root.
    struct rlimit saved;
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    // By default SIGXFSZ ends the process; ignored, it lets the write return EFBIG.
    auto old_handler = ::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = saved;
    // Only the soft limit is lowered. The hard limit stays, so the old value can be set again
    // without privileges.
    small.rlim_cur = 8;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    // The text is 36 bytes against a limit of 8. The result is kept and checked after the limit
    // and the handler are restored, so a failing ASSERT cannot leave them in force for later
    // tests.
    auto result = replace("a.gz", "a new stream longer than eight bytes", {0644, ::geteuid(), ::getegid()}, how);
    ::setrlimit(RLIMIT_FSIZE, &saved);
    ::signal(SIGXFSZ, old_handler);

    ASSERT_FALSE(result.has_value());
    EXPECT_EQ(result.error().os_code(), EFBIG);
    EXPECT_EQ(test::read_text(dir_ / "a.gz"), "old complete stream");
    EXPECT_EQ(entries(dir_), std::vector<std::string>{"a.gz"});
  }
}

TEST_F(FileIo, ADirectoryAtTheNameFailsAndStays) {
  fs::create_directory(dir_.path() / "a.br");
  test::write_file(dir_ / "a.br/inside", "kept");
  auto result = replace("a.br", "x");
  ASSERT_FALSE(result.has_value());
  // A directory is not replaced even though the caller asked for that name; the error is EISDIR
  // and its content stays.
  EXPECT_EQ(result.error().os_code(), EISDIR);
  EXPECT_EQ(test::read_text(dir_ / "a.br/inside"), "kept");
  EXPECT_EQ(entries(dir_), std::vector<std::string>{"a.br"});
}

// The directory is the one held, wherever it has been moved since.
TEST_F(FileIo, WritesIntoTheHeldDirectoryWhateverNowHasItsName) {
  test::TempDir other;
  const fs::path moved = other.path() / "moved";
  // After these two steps the old path is a link to another directory, while fd_ still refers to
  // the moved one. A write that went by path would land in other.
  fs::rename(dir_.path(), moved);
  fs::create_directory_symlink(other.path(), dir_.path());
  ASSERT_TRUE(replace("a.br", "x"));
  EXPECT_TRUE(fs::exists(moved / "a.br"));
  EXPECT_FALSE(fs::exists(other.path() / "a.br"));
  // Removes the link, not what it points to, and moves the real directory back so that dir_ again
  // finds its own directory at its path.
  fs::remove(dir_.path());
  fs::rename(moved, dir_.path());
}

}  // namespace
}  // namespace tamble
