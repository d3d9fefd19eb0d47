#include "engine/tree/tree.h"

#include "engine/tree/file_io.h"
#include "engine/tree/find_files.h"

#include "support/fresh_process_support.h"
#include "support/test_support.h"

#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>

#include <filesystem>

namespace tamble {
namespace {

namespace fs = std::filesystem;

// Without /proc, the file a file root resolved to cannot be reopened
// through its descriptor: its name is opened once more, and kept only
// while it is still that file.
TEST(Tree, AFileRootIsHeldWithoutProc) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root, for a mount namespace";
  test::TempDir dir;
  test::write_file(dir / "real.js", "the file");
  fs::create_symlink(dir / "real.js", dir / "entry.js");
  test::in_fresh_process([&]() -> std::string {
    // A private mount namespace, with an empty /proc, gone with the process.
    if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        ::mount("none", "/proc", "tmpfs", 0, nullptr) != 0) {
      return "";  // no mount namespace here: nothing to show
    }
    const Tree tree = Tree::open(dir / "entry.js");
    if (!tree.is_file_root() || tree.file_error() != 0) return "the file root is not held";
    fs::remove(dir / "entry.js");
    test::write_file(dir / "entry.js", "another file");
    const auto read = read_open_file(tree.file_fd());
    if (!read || read->content != test::to_bytes("the file")) return "the file root read another file";
    return "";
  });
}

// A file root that may not be read is listed and fails when it is read, as
// an unreadable file in a tree does: it is not a root that cannot be
// opened (whose walk would find nothing, and the run "no files").
TEST(Tree, AFileRootThatMayNotBeReadIsListedToFailWhenRead) {
  test::TempDir dir;
  test::write_file(dir / "secret.js", "nobody may read it");
  fs::create_symlink(dir / "secret.js", dir / "entry.js");
  fs::permissions(dir.path() / "secret.js", fs::perms::none);
  const test::WithoutPermissionOverride unprivileged;
  for (const char* root : {"secret.js", "entry.js"}) {
    SCOPED_TRACE(root);
    const Tree tree = Tree::open(dir / root);
    EXPECT_FALSE(tree.open_error().has_value());
    ASSERT_TRUE(tree.is_file_root());
    EXPECT_EQ(tree.file_error(), EACCES);
    const FoundFiles found = find_files(tree, {".js"});
    ASSERT_EQ(found.files.size(), 1u);
    EXPECT_EQ(found.files[0].path, dir / root);
  }
}

// A link at a file root is followed when it is the running user's or
// root's, or another user's to a file of that user's own: never to copy
// into a directory another user writes what that user could not read.
TEST(Tree, AFileRootLinkOfAnotherUserIsFollowedOnlyToThatUsersFile) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root, to give links and files to other users";
  constexpr uid_t kOther = 65534;
  struct Case {
    const char* name;
    uid_t link_owner;
    uid_t target_owner;
    bool followed;
  };
  const Case cases[] = {
      {"root's link to root's file", 0, 0, true},
      {"root's link to another user's file", 0, kOther, true},
      {"another user's link to their own file", kOther, kOther, true},
      {"another user's link to root's file", kOther, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::TempDir dir;
    test::write_file(dir / "target.js", "the target");
    ASSERT_EQ(::chown((dir / "target.js").c_str(), c.target_owner, c.target_owner), 0);
    fs::create_symlink(dir / "target.js", dir / "entry.js");
    ASSERT_EQ(::lchown((dir / "entry.js").c_str(), c.link_owner, c.link_owner), 0);
    const Tree tree = Tree::open(dir / "entry.js");
    EXPECT_EQ(tree.is_file_root(), c.followed);
    if (c.followed) {
      const auto read = read_open_file(tree.file_fd());
      ASSERT_TRUE(read);
      EXPECT_EQ(read->content, test::to_bytes("the target"));
    } else {
      ASSERT_TRUE(tree.open_error());
      EXPECT_EQ(tree.open_error()->kind(), IoErrorKind::PermissionDenied);
    }
  }
}

}  // namespace
}  // namespace tamble
