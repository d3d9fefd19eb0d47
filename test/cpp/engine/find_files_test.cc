#include "engine/find_files.h"

#include "support/test_support.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>

namespace tamble {
namespace {

namespace fs = std::filesystem;

std::vector<std::string> names_of(const std::vector<std::string>& paths, const test::TempDir& dir) {
  std::vector<std::string> names;
  for (const auto& p : paths) names.push_back(fs::path(p).lexically_relative(dir.path()).string());
  std::sort(names.begin(), names.end());
  return names;
}

TEST(FindFiles, SelectsByExactExtension) {
  struct Case {
    const char* file;
    std::vector<std::string> extensions;
    bool selected;
  };
  const Case cases[] = {
      {"app.js", {".js"}, true},
      {"APP.JS", {".js"}, false},         // case-sensitive
      {".eslintrc.js", {".js"}, true},    // a dot name with an extension
      {"app.js", {"js"}, false},          // no leading dot, never matches
      {"app.js", {"xjs"}, false},         // the right length, but no leading dot
      {"app.js", {" .js"}, false},        // no trimming
      {"a.tar.gz", {".gz"}, true},        // the text after the last dot
      {"a.tar.gz", {".tar.gz"}, false},
      {"README", {".README", "."}, false},  // no dot at all
      {".profile", {".profile", "."}, false},  // the only dot leads
      {"notes.", {"."}, true},            // empty extension
      {"notes.", {".js"}, false},
      {"app.js", {".css", ".js", ".js"}, true},  // duplicates change nothing
      {"app.js", {}, false},
      {"a\xff.js", {".js"}, true},        // a name that is not UTF-8, UTF-8 extension
      {"a.j\xff", {".j\xff"}, false},     // an extension that is not UTF-8
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    test::TempDir dir;
    test::write_file(dir / c.file, "x");
    const auto found = find_files(dir.path().string(), c.extensions);
    EXPECT_EQ(found.size(), c.selected ? 1u : 0u);
  }
}

TEST(FindFiles, WalksTheWholeTreeWithoutFollowingLinks) {
  test::TempDir dir;
  test::TempDir outside;
  fs::create_directories(dir.path() / "a/b/c");
  fs::create_directories(dir.path() / ".hidden");
  test::write_file(dir / "top.js", "1");
  test::write_file(dir / "a/b/c/deep.js", "2");
  test::write_file(dir / ".hidden/x.js", "3");
  test::write_file(dir / "a/skip.css", "4");
  test::write_file(outside / "far.js", "5");
  fs::create_directory(dir.path() / "dir.js");  // a directory is never selected
  fs::create_symlink(dir / "top.js", dir / "link.js");        // link to a file
  fs::create_directory_symlink(outside.path(), dir / "out");  // link to a directory
  fs::create_symlink(dir / "missing.js", dir / "dangling.js");
  ASSERT_EQ(mkfifo((dir / "pipe.js").c_str(), 0600), 0);

  const auto found = find_files(dir.path().string(), {".js"});
  EXPECT_EQ(names_of(found, dir), (std::vector<std::string>{".hidden/x.js", "a/b/c/deep.js", "top.js"}));
}

TEST(FindFiles, PathsAreTheRootJoinedWithNames) {
  test::TempDir dir;
  fs::create_directory(dir.path() / "sub");
  test::write_file(dir / "sub/a.js", "1");
  EXPECT_EQ(find_files(dir / "sub", {".js"}), std::vector<std::string>{dir / "sub/a.js"});
  EXPECT_EQ(find_files(dir / "sub/", {".js"}), std::vector<std::string>{dir / "sub/a.js"});
}

TEST(FindFiles, TestsTheRootItself) {
  test::TempDir dir;
  test::TempDir other;
  test::write_file(dir / "app.js", "1");
  test::write_file(other / "b.js", "2");
  fs::create_symlink(dir / "app.js", dir / "file-link.js");
  fs::create_directory_symlink(other.path(), dir / "dir-link");

  EXPECT_EQ(find_files(dir / "app.js", {".js"}), std::vector<std::string>{dir / "app.js"});
  EXPECT_EQ(find_files(dir / "app.js", {".css"}), std::vector<std::string>{});
  // A root that is a link is resolved: to a file it is that file, to a
  // directory it is walked.
  EXPECT_EQ(find_files(dir / "file-link.js", {".js"}), std::vector<std::string>{dir / "file-link.js"});
  EXPECT_EQ(find_files(dir / "dir-link", {".js"}), std::vector<std::string>{dir / "dir-link/b.js"});
  EXPECT_TRUE(find_files(dir / "missing", {".js"}).empty());
  EXPECT_TRUE(find_files("", {".js"}).empty());
  EXPECT_TRUE(find_files(dir / "dangling", {".js"}).empty());
}

TEST(FindFiles, RootsThatAreNotPlainNames) {
  test::TempDir dir;
  fs::create_directory(dir.path() / "sub");
  test::write_file(dir / "sub/a.js", "1");
  // "." and ".." roots are walked; only their own entry is not a name.
  EXPECT_EQ(find_files(dir / "sub/..", {".js", "."}).size(), 1u);
  EXPECT_EQ(find_files(dir / "sub/.", {".js", "."}).size(), 1u);
}

TEST(FindFiles, SkipsAnUnreadableDirectorySilently) {
  if (geteuid() == 0) GTEST_SKIP() << "root reads every directory";
  test::TempDir dir;
  fs::create_directory(dir.path() / "locked");
  test::write_file(dir / "locked/a.js", "1");
  test::write_file(dir / "b.js", "2");
  fs::permissions(dir.path() / "locked", fs::perms::none);
  EXPECT_EQ(find_files(dir.path().string(), {".js"}), std::vector<std::string>{dir / "b.js"});
}

TEST(FileExtension, LastComponentRules) {
  struct Case {
    const char* path;
    std::optional<std::string_view> extension;
  };
  const Case cases[] = {
      {"a/b.js", "js"},   {"b.js/", "js"},     {"a/b.tar.gz", "gz"}, {"notes.", ""},
      {".profile", {}},   {"a/.profile", {}},  {"README", {}},       {"..", {}},
      {"a/..", {}},       {".", {}},           {"/", {}},            {"..x", "x"},
      {"a/b.js/.", "js"},
  };
  for (const auto& c : cases) EXPECT_EQ(file_extension(c.path), c.extension) << c.path;
}

}  // namespace
}  // namespace tamble
