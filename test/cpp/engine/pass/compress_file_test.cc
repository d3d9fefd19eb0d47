#include "engine/pass/compress_file.h"

#include "engine/pass/memory_budget.h"
#include "engine/tree/find_files.h"

#include "support/test_support.h"

#include <gtest/gtest.h>

#include <optional>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <future>
#include <thread>

namespace tamble {
namespace {

namespace fs = std::filesystem;

// A file that the walk saw at 8 bytes and that holds 64 MiB of holes by the
// time it is read: it was admitted for 8 bytes and must take no more
// memory than its grant until it has asked again with its real size.
class GrownFile : public ::testing::Test {
 protected:
  static constexpr std::uint64_t kGrown = 64ULL << 20;

  Runtime runtime_{2, 2, 2};
  test::TempDir dir_;

  // The file as a walk of `root` saw it, then grown.
  std::pair<std::shared_ptr<const Tree>, FoundFile> walk_then_grow(const std::string& root) {
    test::write_file(dir_ / "grown.js", "let a=1;");
    auto tree = std::make_shared<const Tree>(Tree::open(root));
    std::vector<FoundFile> found = find_files(*tree, {".js"}).files;
    EXPECT_EQ(found.size(), 1u);
    EXPECT_EQ(found.at(0).size, 8u);
    fs::resize_file(dir_ / "grown.js", kGrown);
    return {std::move(tree), std::move(found.at(0))};
  }

  // Starts the file's gzip job under `memory`, admitted for the walk's size.
  std::future<FileOutcome> start(MemoryAdmission& memory, std::shared_ptr<const Tree> tree, FoundFile file) {
    BlockingPools pools = runtime_.blocking();
    pools.memory = &memory;
    auto grant = memory.admit(file_estimate(CompressionType::Gzip, file.size), [] { return [] {}; });
    EXPECT_TRUE(grant);
    auto promise = std::make_shared<std::promise<FileOutcome>>();
    auto outcome = promise->get_future();
    compress_file(
        pools, std::move(tree), std::move(file), CompressionType::Gzip,
        [promise](FileOutcome outcome) { promise->set_value(std::move(outcome)); }, {}, std::move(*grant));
    return outcome;
  }
};

TEST_F(GrownFile, ThatCanNeverFitFailsAloneWithoutBeingRead) {
  for (const bool file_root : {false, true}) {
    SCOPED_TRACE(file_root ? "file root" : "directory root");
    auto [tree, file] = walk_then_grow(file_root ? dir_ / "grown.js" : dir_.path().string());
    // Room for the file as walked, nowhere near its real size.
    MemoryAdmission memory(file_estimate(CompressionType::Gzip, 1 << 20));
    const FileOutcome outcome = start(memory, std::move(tree), std::move(file)).get();
    ASSERT_TRUE(std::holds_alternative<IoError>(outcome));
    EXPECT_EQ(std::get<IoError>(outcome).os_code(), ENOMEM);
    EXPECT_FALSE(fs::exists(dir_ / "grown.js.gz"));
    EXPECT_EQ(memory.in_flight(), 0u);
    fs::remove(dir_ / "grown.js");
  }
}

TEST_F(GrownFile, WaitsForRoomWithItsRealSizeAndIsThenCompressedWhole) {
  auto [tree, file] = walk_then_grow(dir_.path().string());
  const std::uint64_t real = file_estimate(CompressionType::Gzip, kGrown);
  MemoryAdmission memory(real + 4096);
  // Another job holds most of the budget: the grown file fits only once it
  // is given back.
  auto other = memory.admit(real - file_estimate(CompressionType::Gzip, 8), [] { return [] {}; });
  ASSERT_TRUE(other);
  std::future<FileOutcome> outcome = start(memory, std::move(tree), std::move(file));
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (memory.waiting() == 0 && outcome.wait_for(std::chrono::milliseconds(1)) != std::future_status::ready) {
    ASSERT_LT(std::chrono::steady_clock::now(), deadline);
  }
  ASSERT_EQ(memory.waiting(), 1u) << "finished without waiting for its real size";
  EXPECT_EQ(memory.in_flight(), other->bytes());
  other->reset();
  const FileOutcome done = outcome.get();
  ASSERT_TRUE(std::holds_alternative<SiblingWritten>(done));
  Bytes grown = test::to_bytes("let a=1;");
  grown.resize(kGrown, 0);
  EXPECT_TRUE(test::gunzip(test::read_bytes(dir_ / "grown.js.gz")) == grown);
  EXPECT_EQ(memory.in_flight(), 0u);
}

// The boundaries of skip_larger and min_ratio, as JavaScript divides.
TEST(CompressFile, TooLargeKeepsAStreamOfAtMostTheRatio) {
  struct Case {
    bool skip_larger;
    std::optional<double> min_ratio;
    std::uint64_t stream;
    std::uint64_t source;
    bool dropped;
  };
  const Case cases[] = {
      {false, std::nullopt, 2000, 1000, false},
      {true, std::nullopt, 999, 1000, false},
      {true, std::nullopt, 1000, 1000, true},
      {false, 1.0, 1000, 1000, false},
      {false, 1.0, 1001, 1000, true},
      {false, 0.8, 800, 1000, false},
      {false, 0.8, 801, 1000, true},
      {false, 0.1, 1, 10, false},
      {false, 0.7, 7, 10, false},
      {false, 1.0, 20, 0, true},
      {true, 0.9, 950, 1000, true},
      {true, 0.9, 900, 1000, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.stream) + "/" + std::to_string(c.source));
    FileSettings settings;
    settings.skip_larger = c.skip_larger;
    settings.min_ratio = c.min_ratio;
    EXPECT_EQ(too_large(settings, c.stream, c.source), c.dropped);
  }
}

}  // namespace
}  // namespace tamble
