/*
 * Checks that the shards split a tree without overlap or gap, first through in_shard() on pinned
 * paths and then through real gzip passes. The pass test runs the four shards one after another
 * over one tree and uses in_shard() to predict which siblings each must write. It removes them
 * between shards and sums the closing reports to see that no file was lost or counted twice.
 */
#include "engine/pass/shard.h"

#include "engine/pass/compress_pass.h"
#include "engine/pass/progress.h"

#include "support/report_recorder.h"
#include "support/run_support.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace tamble {
namespace {

namespace fs = std::filesystem;

// Pinned: CI jobs on other machines and architectures must agree on which
// job takes which file, or a file is compressed twice or never.
TEST(Shard, TheSameOnEveryMachine) {
  struct Case {
    const char* relative;
    std::uint32_t of_four;
  };
  const Case cases[] = {
      {"index.html", 4}, {"assets/app.js", 4}, {"assets/app.css", 3}, {"a", 4}, {"", 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.relative);
    // 0 means no shard yet, as shards count from 1. A second match fails inside the loop, and no
    // match fails after it.
    std::uint32_t found = 0;
    for (std::uint32_t k = 1; k <= 4; ++k) {
      if (in_shard(c.relative, {k, 4})) {
        EXPECT_EQ(found, 0u) << "in two shards";
        found = k;
      }
    }
    EXPECT_EQ(found, c.of_four);
    // With a single shard, every path belongs to it.
    EXPECT_TRUE(in_shard(c.relative, {1, 1}));
  }
}

TEST(ShardPass, EachFileInExactlyOneShardAndAnEmptyShardIsDone) {
  Runtime runtime{2, 2, 2};
  test::TempDir dir;
  fs::create_directories(dir.path() / "sub/deeper");
  std::vector<std::string> names;
  for (int i = 0; i < 40; ++i) {
    // Spreads the files over three depths: 0 gives sub/0.js, 1 gives sub/deeper/1.js and 2 gives
    // 2.js.
    names.push_back((i % 3 == 0 ? "sub/" : i % 3 == 1 ? "sub/deeper/" : "") + std::to_string(i) + ".js");
    test::write_file(dir / names.back(), "file " + std::to_string(i));
  }
  const auto totals = std::make_shared<test::ReportRecorder>();
  // The root spelled another way: shards go by the path below it.
  const std::string roots[] = {dir.path().string(), dir.path().string() + "/", dir.path().string() + "/./sub/.."};
  for (std::uint32_t k = 1; k <= 4; ++k) {
    // k % 3 runs 1, 2, 0, 1, so each of the three spellings is used.
    const Compressor compressor({.root_dir = roots[k % 3],
                                 .extensions = {".js"},
                                 .batch_size = 4,
                                 .pools = runtime.blocking(),
                                 .observer = totals,
                                 .shard = Options::Shard{k, 4}});
    ASSERT_TRUE(test::run_on(runtime, compress(compressor, CompressionType::Gzip)).has_value());
    for (const std::string& name : names) {
      const bool mine = in_shard(name, {k, 4});
      EXPECT_EQ(fs::exists(dir.path() / (name + ".gz")), mine) << name << " after shard " << k;
      // Removed so that the next shard starts with no siblings; one left here would look like that
      // shard's own output.
      if (mine) fs::remove(dir.path() / (name + ".gz"));
    }
  }
  std::size_t total = 0;
  for (const ProgressReport& report : totals->reports()) {
    // Only the report that ends a pass counts, since adding earlier ones could count the same
    // files again.
    if (report.pass_ended) total += report.files_total;
  }
  EXPECT_EQ(total, names.size());

  // A shard that gets no file: done, not NoFiles.
  test::TempDir one;
  test::write_file(one / "index.html", "<p>");
  // Looks for a shard that does not hold the file. index.html is pinned to shard 4 above, so 1
  // already serves.
  std::uint32_t other = 1;
  while (in_shard("index.html", {other, 4})) ++other;
  const Compressor compressor({.root_dir = one.path().string(),
                               .extensions = {".html"},
                               .batch_size = 4,
                               .pools = runtime.blocking(),
                               .shard = Options::Shard{other, 4}});
  EXPECT_TRUE(test::run_on(runtime, compress(compressor, CompressionType::Gzip)).has_value());
  EXPECT_FALSE(fs::exists(one.path() / "index.html.gz"));
}

}  // namespace
}  // namespace tamble
