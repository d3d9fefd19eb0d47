#include "engine/tree/orphan.h"

#include "support/test_support.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>

#include <cstdint>
#include <ctime>
#include <filesystem>

namespace tamble {
namespace {

namespace fs = std::filesystem;

// The orphan `relative` of the tree at `dir`, as the walk lists it.
FoundFile orphan_at(const test::TempDir& dir, const std::string& relative) {
  const std::string root = dir.path().string();
  const std::string path = root + "/" + relative;
  const auto slash = path.rfind('/');
  // Both numbers are offsets into the path: for root "/t" and "sub/gone.js.br" they are 3, where
  // the relative part starts, and 7, where the file name starts.
  return FoundFile{path, static_cast<std::uint32_t>(root.size() + 1), static_cast<std::uint32_t>(slash + 1), 0};
}

TEST(RemoveOrphan, RemovesOnlyWhatStillIsAnOrphan) {
  test::TempDir dir;
  test::TempDir outside;
  fs::create_directories(dir.path() / "sub");
  test::write_file(dir / "sub/gone.js.br", "stale");
  test::write_file(dir / "back.js.br", "stale");
  test::write_file(outside / "target", "keep me");
  fs::create_symlink(outside / "target", dir / "swapped.js.br");
  fs::create_directory(dir.path() / "dir.js.br");
  const Tree tree = Tree::open(dir.path().string());

  EXPECT_EQ(remove_orphan(tree, orphan_at(dir, "sub/gone.js.br"), ".br"), true);
  EXPECT_FALSE(fs::exists(dir.path() / "sub/gone.js.br"));
  // A missing file is a plain false, not an error.
  EXPECT_EQ(remove_orphan(tree, orphan_at(dir, "sub/gone.js.br"), ".br"), false) << "already gone";

  // Written after the tree was opened, so only a fresh look at the disk can find it.
  test::write_file(dir / "back.js", "its file came back");
  EXPECT_EQ(remove_orphan(tree, orphan_at(dir, "back.js.br"), ".br"), false);
  EXPECT_TRUE(fs::exists(dir.path() / "back.js.br"));

  // Swapped for a link or a directory since the walk: left alone.
  EXPECT_EQ(remove_orphan(tree, orphan_at(dir, "swapped.js.br"), ".br"), false);
  EXPECT_TRUE(fs::is_symlink(dir.path() / "swapped.js.br"));
  EXPECT_EQ(test::read_text(outside / "target"), "keep me");
  EXPECT_EQ(remove_orphan(tree, orphan_at(dir, "dir.js.br"), ".br"), false);
  EXPECT_TRUE(fs::is_directory(dir.path() / "dir.js.br"));
}

// A file of this build is kept: one changed at or after the time given,
// by its modification time or, when that was set back (a copy that keeps
// it), by its status-change time.
TEST(RemoveOrphan, KeepsAnOrphanChangedSinceTheTimeGiven) {
  test::TempDir dir;
  test::write_file(dir / "new.js.br", "written now");
  test::write_file(dir / "copied.js.br", "copied with last year's time");
  const struct timespec last_year[2] = {{std::time(nullptr) - 365 * 86400, 0}, {std::time(nullptr) - 365 * 86400, 0}};
  ASSERT_EQ(::utimensat(AT_FDCWD, (dir.path() / "copied.js.br").c_str(), last_year, 0), 0);
  const Tree tree = Tree::open(dir.path().string());
  struct timespec now;
  ::clock_gettime(CLOCK_REALTIME, &now);
  const auto ms = [](std::int64_t seconds) { return static_cast<std::uint64_t>(seconds) * 1000; };

  for (const char* name : {"new.js.br", "copied.js.br"}) {
    EXPECT_EQ(remove_orphan(tree, orphan_at(dir, name), ".br", ms(now.tv_sec - 60)), false) << name;
    EXPECT_TRUE(fs::exists(dir.path() / name)) << name;
  }
  // Changed before the time: it goes.
  EXPECT_EQ(remove_orphan(tree, orphan_at(dir, "copied.js.br"), ".br", ms(now.tv_sec + 60)), true);
  EXPECT_FALSE(fs::exists(dir.path() / "copied.js.br"));
}

TEST(RemoveOrphan, ADirectorySwappedForALinkIsAnErrorAndNothingBeyondItGoes) {
  test::TempDir dir;
  test::TempDir outside;
  test::write_file(outside / "gone.js.br", "not ours");
  fs::create_directory_symlink(outside.path(), dir / "sub");
  const Tree tree = Tree::open(dir.path().string());

  const auto removed = remove_orphan(tree, orphan_at(dir, "sub/gone.js.br"), ".br");
  ASSERT_FALSE(removed.has_value());
  // ELOOP shows that the link in the middle of the path was refused, not followed.
  EXPECT_EQ(removed.error().os_code(), ELOOP);
  EXPECT_TRUE(fs::exists(outside.path() / "gone.js.br"));
}

}  // namespace
}  // namespace tamble
