#include "engine/tree/tree.h"

#include "engine/tree/file_io.h"

#include "support/fresh_process_support.h"
#include "support/test_support.h"

#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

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

}  // namespace
}  // namespace tamble
