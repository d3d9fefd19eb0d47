/*
 * Checks which relative paths a list may name, then how found files are narrowed to such a list:
 * sort_listed orders it and drops repeats before keep_listed filters by it.
 */
#include "engine/pass/listed_paths.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tamble {
namespace {

TEST(ListedPaths, OnlyPathsBelowTheRootAreListable) {
  struct Case {
    std::string path;
    bool listable;
  };
  // Dots are refused only as a whole segment, so "..." and "a..b.js" pass. The NUL case gives its
  // length, 3, or the string would end at "a".
  const Case cases[] = {
      {"a.js", true},         {"assets/app.js", true}, {".well-known/x.json", true},
      {"a..b.js", true},      {"...", true},           {"", false},
      {"/etc/passwd", false}, {"../a.js", false},      {"a/../../b", false},
      {"..", false},          {"./a.js", false},       {"a/./b", false},
      {"a//b", false},        {"a/", false},           {std::string("a\0b", 3), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(is_listable_path(c.path), c.listable);
  }
}

TEST(ListedPaths, KeepsTheListedFilesInTheirOrderEachOnce) {
  const auto found = [](std::string root, std::string relative) {
    // For "dist/sub/a.js" the offsets are 5, where "sub/a.js" starts, and 9, where "a.js" does.
    const std::string path = root + "/" + relative;
    return FoundFile{path, static_cast<std::uint32_t>(root.size() + 1), static_cast<std::uint32_t>(path.rfind('/') + 1),
                     10};
  };
  std::vector<FoundFile> files = {found("dist", "b.js"), found("dist", "sub/a.js"), found("dist", "a.js"),
                                  found("dist", "sub/b.js")};
  // "dist/a.js" repeats the root, so it does not keep the found dist/a.js.
  std::vector<std::string> listed = {"sub/a.js", "b.js", "sub/a.js", "dist/a.js", "missing.js"};
  sort_listed(listed);
  EXPECT_EQ(listed, (std::vector<std::string>{"b.js", "dist/a.js", "missing.js", "sub/a.js"}));
  keep_listed(files, listed);
  ASSERT_EQ(files.size(), 2u);
  EXPECT_EQ(files[0].path, "dist/b.js");
  EXPECT_EQ(files[1].path, "dist/sub/a.js");
}

}  // namespace
}  // namespace tamble
