#include "engine/tree/find_files.h"

#include "support/test_support.h"

#include "support/fresh_process_support.h"

#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/fanotify.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <thread>

namespace tamble {
namespace {

namespace fs = std::filesystem;

// The paths a walk of `root` lists.
std::vector<std::string> find_files(const std::string& root, const std::vector<std::string>& extensions) {
  std::vector<std::string> paths;
  for (FoundFile& file : tamble::find_files(Tree::open(root), extensions).files) paths.push_back(std::move(file.path));
  return paths;
}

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
      {"APP.JS", {".js"}, false},       // case-sensitive
      {".eslintrc.js", {".js"}, true},  // a dot name with an extension
      {"app.js", {"js"}, false},        // no leading dot, never matches
      {"app.js", {"xjs"}, false},       // the right length, but no leading dot
      {"app.js", {" .js"}, false},      // no trimming
      {"a.tar.gz", {".gz"}, true},      // the text after the last dot
      {"a.tar.gz", {".tar.gz"}, false},
      {"README", {".README", "."}, false},     // no dot at all
      {".profile", {".profile", "."}, false},  // the only dot leads
      {"notes.", {"."}, true},                 // empty extension
      {"notes.", {".js"}, false},
      {"app.js", {".css", ".js", ".js"}, true},  // duplicates change nothing
      {"app.js", {}, false},
      {"a\xff.js", {".js"}, true},     // a name that is not UTF-8, UTF-8 extension
      {"a.j\xff", {".j\xff"}, false},  // an extension that is not UTF-8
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
  fs::create_directory(dir.path() / "dir.js");                // a directory is never selected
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
  // A root that is neither a directory nor a regular file is refused.
  ASSERT_EQ(mkfifo((dir / "pipe.js").c_str(), 0600), 0);
  fs::create_symlink("/dev/null", dir / "device.js");
  EXPECT_TRUE(find_files(dir / "pipe.js", {".js"}).empty());
  EXPECT_TRUE(find_files(dir / "device.js", {".js"}).empty());
}

TEST(FindFiles, RootsThatAreNotPlainNames) {
  test::TempDir dir;
  fs::create_directory(dir.path() / "sub");
  test::write_file(dir / "sub/a.js", "1");
  // "." and ".." roots are walked; only their own entry is not a name.
  EXPECT_EQ(find_files(dir / "sub/..", {".js", "."}).size(), 1u);
  EXPECT_EQ(find_files(dir / "sub/.", {".js", "."}).size(), 1u);
}

// The walk's skips, as "relative path: error, d(irectory) or f(ile)".
std::vector<std::string> skipped_of(const FoundFiles& found, const test::TempDir& dir) {
  std::vector<std::string> skipped;
  for (const SkippedPath& s : found.skipped) {
    const std::string relative = s.path == dir.path().string() ? "." : fs::path(s.path).lexically_relative(dir.path());
    skipped.push_back(relative + ": " + s.error.display() + (s.directory ? " d" : " f"));
  }
  std::sort(skipped.begin(), skipped.end());
  return skipped;
}

TEST(FindFiles, NamesWhatItMayNotReadAndGoesOn) {
  test::TempDir dir;
  fs::create_directories(dir.path() / "locked/inner");
  test::write_file(dir / "locked/a.js", "1");
  fs::create_directory(dir.path() / "listable");  // read, no search: names but no sizes
  test::write_file(dir / "listable/c.js", "3");
  test::write_file(dir / "listable/c.png", "4");
  fs::create_directory(dir.path() / "listable/sub");
  test::write_file(dir / "b.js", "2");
  fs::permissions(dir.path() / "locked", fs::perms::none);
  fs::permissions(dir.path() / "listable", fs::perms::owner_read);
  const test::WithoutPermissionOverride unprivileged;

  const FoundFiles found = tamble::find_files(Tree::open(dir.path().string()), {".js"});
  ASSERT_EQ(found.files.size(), 1u);
  EXPECT_EQ(found.files[0].path, dir / "b.js");
  EXPECT_TRUE(found.errors.empty());
  EXPECT_EQ(skipped_of(found, dir), (std::vector<std::string>{
                                        "listable/c.js: Permission denied (os error 13) f",
                                        "listable/sub: Permission denied (os error 13) d",
                                        "locked: Permission denied (os error 13) d",
                                    }));

  // A root that may not be listed is itself the skip.
  fs::permissions(dir.path(), fs::perms::owner_exec);
  const FoundFiles root = tamble::find_files(Tree::open(dir.path().string()), {".js"});
  fs::permissions(dir.path(), fs::perms::owner_all);
  EXPECT_TRUE(root.files.empty());
  EXPECT_EQ(skipped_of(root, dir), std::vector<std::string>{".: Permission denied (os error 13) d"});
}

TEST(FindFiles, NamesWhatLiesBeyondPathMaxButNotWhatIsNotSelected) {
  test::TempDir dir;
  const std::string name(200, 'd');
  // Deep enough that between 20 and 220 bytes are left below PATH_MAX: a
  // short name still fits, one of that length does not.
  const std::size_t base = dir.path().string().size();
  const int levels = static_cast<int>((PATH_MAX - base - 20) / (name.size() + 1));
  std::string inner = dir.path().string();
  for (int i = 0; i < levels; ++i) inner += "/" + name;
  const std::size_t room = PATH_MAX - inner.size();
  const std::string too_long(room, 'x');
  const int deep = test::make_deep_directories(dir.path().string(), name, levels);
  ASSERT_GE(deep, 0);
  for (const std::string& file : {std::string("a.js"), too_long + ".js", too_long + ".png"}) {
    const int fd = ::openat(deep, file.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    ASSERT_GE(fd, 0) << file;
    ::close(fd);
  }
  ASSERT_EQ(::mkdirat(deep, too_long.c_str(), 0755), 0);
  ::close(deep);

  const FoundFiles found = tamble::find_files(Tree::open(dir.path().string()), {".js"});
  ASSERT_EQ(found.files.size(), 1u);
  EXPECT_EQ(found.files[0].path, inner + "/a.js");
  std::vector<std::pair<std::string, bool>> skipped;
  for (const SkippedPath& s : found.skipped) {
    EXPECT_EQ(s.error.os_code(), ENAMETOOLONG);
    skipped.emplace_back(s.path.substr(inner.size()), s.directory);
  }
  std::sort(skipped.begin(), skipped.end());
  EXPECT_EQ(skipped,
            (std::vector<std::pair<std::string, bool>>{{"/" + too_long, true}, {"/" + too_long + ".js", false}}));
  // std::filesystem cannot remove what it cannot name; rm(1) can.
  EXPECT_EQ(std::system(("rm -rf '" + dir.path().string() + "/" + name + "'").c_str()), 0);
}

TEST(FindFiles, ListsTheOrphansOfOneFormatOnly) {
  test::TempDir dir;
  test::TempDir outside;
  fs::create_directories(dir.path() / "sub");
  fs::create_directories(dir.path() / "kept-dir.js");
  fs::create_directories(dir.path() / "dir.js.br");
  for (const char* name : {"gone.js.br", "kept.js", "kept.js.br", "other.png.br", "gone.js.gz", "sub/gone.css.br",
                           "kept-dir.js.br", "kept-link.js.br", ".br", "x.js.br.br", "sub/kept.js"}) {
    test::write_file(dir / name, "x");
  }
  fs::create_symlink("nowhere", dir / "kept-link.js");         // a dangling link is still there
  fs::create_symlink(dir / "kept.js.br", dir / "link.js.br");  // a link is never an orphan
  test::write_file(outside / "far.js.br", "x");
  fs::create_directory_symlink(outside.path(), dir / "out");

  const FoundFiles found = tamble::find_files(Tree::open(dir.path().string()), {".js", ".css"}, ".br");
  std::vector<std::string> orphans;
  for (const FoundFile& orphan : found.orphans) {
    EXPECT_EQ(std::string(orphan.directory()) + (orphan.directory().empty() ? "" : "/") + std::string(orphan.name()),
              fs::path(orphan.path).lexically_relative(dir.path()).string());
    orphans.push_back(orphan.path);
  }
  std::sort(orphans.begin(), orphans.end());
  EXPECT_EQ(orphans, (std::vector<std::string>{dir / "gone.js.br", dir / "sub/gone.css.br"}));
  EXPECT_EQ(names_of(find_files(dir.path().string(), {".js", ".css"}), dir),
            (std::vector<std::string>{"kept.js", "sub/kept.js"}));
  EXPECT_TRUE(tamble::find_files(Tree::open(dir.path().string()), {".js", ".css"}).orphans.empty())
      << "none without a suffix";
}

// What fts gave: a directory's entries in readdir order, each directory's
// contents right after its own entry.
void readdir_order(const std::string& dir, std::vector<std::string>& out) {
  DIR* d = ::opendir(dir.c_str());
  ASSERT_NE(d, nullptr);
  while (const dirent* e = ::readdir(d)) {
    const std::string name = e->d_name;
    if (name == "." || name == "..") continue;
    const std::string path = dir + "/" + name;
    if (e->d_type == DT_DIR) {
      readdir_order(path, out);
    } else if (name.ends_with(".js")) {
      out.push_back(path);
    }
  }
  ::closedir(d);
}

TEST(FindFiles, KeepsPreOrderInDirectoryOrder) {
  test::TempDir dir;
  for (int d = 0; d < 6; ++d) {
    for (int i = 0; i < 12; ++i) {
      const std::string sub = dir / ("d" + std::to_string(d) + (d % 2 ? "/inner" : ""));
      fs::create_directories(sub);
      test::write_file(sub + "/f" + std::to_string(i) + ".js", "x");
      test::write_file(dir / ("top" + std::to_string(d * 12 + i) + ".js"), "y");
    }
  }
  std::vector<std::string> expected;
  readdir_order(dir.path().string(), expected);
  EXPECT_EQ(find_files(dir.path().string(), {".js"}), expected);
}

TEST(FindFiles, EntriesCarryTheirPartsBelowTheRootAndTheirSize) {
  test::TempDir dir;
  fs::create_directories(dir.path() / "a/b");
  test::write_file(dir / "a/b/c.js", "12345");
  test::write_file(dir / "top.js", "1");
  const std::string root = dir.path().string() + "/";
  const auto found = tamble::find_files(Tree::open(root), {".js"});
  ASSERT_EQ(found.files.size(), 2u);
  for (const FoundFile& file : found.files) {
    SCOPED_TRACE(file.path);
    if (file.name() == "c.js") {
      EXPECT_EQ(file.path, dir / "a/b/c.js");
      EXPECT_EQ(file.directory(), "a/b");
      EXPECT_EQ(file.size, 5u);
    } else {
      EXPECT_EQ(file.path, dir / "top.js");
      EXPECT_EQ(file.directory(), "");
      EXPECT_EQ(file.name(), "top.js");
    }
  }
  // A root that is a file: its own directory, its own name.
  const auto alone = tamble::find_files(Tree::open(dir / "a/b/c.js"), {".js"});
  ASSERT_EQ(alone.files.size(), 1u);
  EXPECT_EQ(alone.files[0].directory(), "");
  EXPECT_EQ(alone.files[0].name(), "c.js");
  EXPECT_TRUE(found.errors.empty());
}

// Descriptors that run out: a walk that cannot open a directory says so, and
// one with just enough gives up the directories it holds and still walks a
// deep tree to its end. Each case in a fresh process, whose descriptor limit
// it lowers.
TEST(FindFiles, DirectoriesThatCannotBeOpenedForWantOfDescriptorsAreErrors) {
  test::TempDir dir;
  std::string deep = dir.path().string();
  for (int i = 0; i < 80; ++i) deep += "/d";
  fs::create_directories(deep);
  test::write_file(deep + "/deep.js", "1");
  fs::create_directory(dir.path() / "sub");
  test::write_file(dir / "sub/a.js", "2");
  const std::string root = dir.path().string();

  test::in_fresh_process([&] {
    std::string failures;
    auto walk_with = [&](int spare) {
      return test::with_descriptors_left(spare, [&] { return tamble::find_files(Tree::open(root), {".js"}); });
    };
    // None at all: the root itself.
    auto none = walk_with(0);
    if (!none.files.empty() || none.errors.size() != 1 || none.errors[0].path != root ||
        none.errors[0].error.os_code() != EMFILE) {
      failures += "with no descriptor: not one EMFILE error for the root\n";
    }
    // The root, which lists itself, and nothing for a subdirectory.
    auto one = walk_with(1);
    if (!one.files.empty() || one.errors.size() != 2) failures += "with one descriptor: not two errors\n";
    for (const auto& error : one.errors) {
      if (error.path != root + "/d" && error.path != root + "/sub") failures += "error for " + error.path + "\n";
    }
    // One more: every directory is reached, each deep one opened from the
    // root once its parent is let go.
    auto two = walk_with(2);
    if (two.files.size() != 2 || !two.errors.empty()) {
      failures += "with two descriptors: " + std::to_string(two.files.size()) + " files, " +
                  std::to_string(two.errors.size()) + " errors\n";
    }
    return failures;
  });
}

// A directory swapped for a link after the walk listed its parent and
// before the walk opens it: the walk must not list what the link points to.
// The walk's open of the first of two directories is held by a fanotify
// permission event (root only) while the other is swapped for a link to a
// directory outside the tree; then the walk goes on.
TEST(FindFiles, ADirectorySwappedForALinkMidWalkIsNotListedThroughIt) {
  const int fan = ::fanotify_init(FAN_CLASS_CONTENT | FAN_CLOEXEC, O_RDONLY);
  if (fan < 0) GTEST_SKIP() << "fanotify permission events need CAP_SYS_ADMIN";
  test::TempDir dir;
  test::TempDir outside;
  for (const char* name : {"a", "b"}) {
    fs::create_directory(dir.path() / name);
    test::write_file(dir / (std::string(name) + "/inner.js"), "inside");
  }
  test::write_file(outside / "secret.js", "outside");
  const Tree tree = Tree::open(dir.path().string());
  ASSERT_EQ(::fanotify_mark(fan, FAN_MARK_ADD, FAN_OPEN_PERM | FAN_ONDIR | FAN_EVENT_ON_CHILD, tree.fd(), nullptr), 0);

  int stop[2];
  ASSERT_EQ(::pipe2(stop, O_CLOEXEC), 0);
  std::string first;  // the directory whose open was held
  std::thread listener([&] {
    char buffer[4096];
    pollfd fds[] = {{fan, POLLIN, 0}, {stop[0], POLLIN, 0}};
    while (::poll(fds, 2, -1) > 0 && !(fds[1].revents & POLLIN)) {
      const ssize_t n = ::read(fan, buffer, sizeof buffer);
      auto* event = reinterpret_cast<fanotify_event_metadata*>(buffer);
      for (ssize_t left = n; FAN_EVENT_OK(event, left); event = FAN_EVENT_NEXT(event, left)) {
        char opened[PATH_MAX] = {};
        const std::string link = "/proc/self/fd/" + std::to_string(event->fd);
        if (::readlink(link.c_str(), opened, sizeof opened - 1) < 0) opened[0] = '\0';
        const std::string name = fs::path(opened).filename().string();
        if (first.empty() && (name == "a" || name == "b")) {
          first = name;
          const fs::path other = dir.path() / (name == "a" ? "b" : "a");
          fs::rename(other, dir.path() / "moved");
          fs::create_directory_symlink(outside.path(), other);
        }
        const fanotify_response allow{event->fd, FAN_ALLOW};
        if (::write(fan, &allow, sizeof allow) != sizeof allow) ADD_FAILURE() << "fanotify response refused";
        ::close(event->fd);
      }
    }
  });
  const FoundFiles found = tamble::find_files(tree, {".js"});
  if (::write(stop[1], "x", 1) != 1) ADD_FAILURE() << "cannot stop the listener";
  listener.join();
  ::close(stop[0]);
  ::close(stop[1]);
  ::close(fan);

  ASSERT_FALSE(first.empty()) << "the walk opened neither directory";
  std::vector<std::string> paths;
  for (const FoundFile& file : found.files) paths.push_back(file.path);
  EXPECT_EQ(paths, std::vector<std::string>{dir / (first + "/inner.js")});
  EXPECT_TRUE(found.errors.empty());
}

TEST(FileExtension, LastComponentRules) {
  struct Case {
    const char* path;
    std::optional<std::string_view> extension;
  };
  const Case cases[] = {
      {"a/b.js", "js"},   {"b.js/", "js"}, {"a/b.tar.gz", "gz"}, {"notes.", ""}, {".profile", {}},
      {"a/.profile", {}}, {"README", {}},  {"..", {}},           {"a/..", {}},   {".", {}},
      {"/", {}},          {"..x", "x"},    {"a/b.js/.", "js"},
  };
  for (const auto& c : cases) EXPECT_EQ(file_extension(c.path), c.extension) << c.path;
}

}  // namespace
}  // namespace tamble
