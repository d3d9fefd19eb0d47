#include "engine/pass/admission.h"
#include "engine/tree/find_files.h"
#include "engine/tree/tree.h"

#include "support/test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

namespace tamble {
namespace {

namespace fs = std::filesystem;

// Sizes come from the walk itself; a root that is a link counts its
// target's size. The pass admits the largest first, equal sizes in walk
// order.
TEST(Admission, LargestFirstWithSizesFromTheWalk) {
  test::TempDir dir;
  const std::pair<const char*, std::size_t> files[] = {
      {"a.js", 5}, {"b.js", 300}, {"c.js", 5}, {"d.js", 0}, {"e.js", 40}};
  for (const auto& [name, size] : files) test::write_file(dir / name, std::string(size, 'x'));
  std::vector<FoundFile> found = find_files(Tree::open(dir.path().string()), {".js"}).files;
  std::vector<std::string> walked;
  for (const FoundFile& f : found) {
    walked.push_back(fs::path(f.path).filename().string());
    EXPECT_EQ(f.size, fs::file_size(f.path)) << f.path;
  }
  order_for_admission(found);
  std::vector<std::string> admitted;
  for (const FoundFile& f : found) admitted.push_back(fs::path(f.path).filename().string());
  // a.js and c.js tie: whichever the walk met first goes first.
  const auto a = std::find(walked.begin(), walked.end(), "a.js") < std::find(walked.begin(), walked.end(), "c.js");
  const std::vector<std::string> expected = {"b.js", "e.js", a ? "a.js" : "c.js", a ? "c.js" : "a.js", "d.js"};
  EXPECT_EQ(admitted, expected);

  fs::create_symlink(dir / "b.js", dir / "link.js");
  const std::vector<FoundFile> root = find_files(Tree::open(dir / "link.js"), {".js"}).files;
  ASSERT_EQ(root.size(), 1u);
  EXPECT_EQ(root[0].size, 300u);
}

}  // namespace
}  // namespace tamble
