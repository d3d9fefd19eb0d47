#include "engine/pass/compress_pass.h"
#include "engine/pass/progress.h"

#include "support/report_recorder.h"
#include "support/run_support.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include "engine/base/encode_cost.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

namespace tamble {
namespace {

namespace fs = std::filesystem;

class PassProgressTest : public ::testing::Test {
 protected:
  Runtime runtime_{2, 2, 2};
  test::TempDir dir_;
  std::shared_ptr<test::ReportRecorder> recorder_ = std::make_shared<test::ReportRecorder>();

  bool pass(CompressionType type, std::vector<std::string> extensions, FileSettings files = {}) {
    const Compressor compressor({.root_dir = dir_.path().string(),
                                 .extensions = std::move(extensions),
                                 .batch_size = 2,
                                 .pools = runtime_.blocking(),
                                 .files = std::move(files),
                                 .observer = recorder_});
    return test::run_on(runtime_, compress(compressor, type)).has_value();
  }
};

TEST_F(PassProgressTest, TheEndReportCountsEveryFileAndEachFailureIsReportedOnce) {
  std::uint64_t read = 0;
  std::uint64_t listed = 0;
  for (int i = 0; i < 6; ++i) {
    // Each file has its own length, 1000 to 1005 bytes, so counting the wrong one shows in the
    // sums: 6015 bytes are listed, and 5012 are read without the 1003 of f3.
    const std::string text(1000 + i, 'a' + i);
    test::write_file(dir_ / ("f" + std::to_string(i) + ".txt"), text);
    if (i != 3) read += text.size();
    listed += text.size();
  }
  fs::create_directory(dir_.path() / "f3.txt.gz");  // the sibling path is taken by a directory

  ASSERT_TRUE(pass(CompressionType::Gzip, {".txt"}));
  const auto reports = recorder_->reports();
  ASSERT_FALSE(reports.empty());
  const ProgressReport& end = reports.back();
  EXPECT_TRUE(end.pass_ended);
  EXPECT_EQ(end.type, CompressionType::Gzip);
  EXPECT_EQ(end.files_total, 6u);
  EXPECT_EQ(end.files_done, 6u);
  EXPECT_EQ(end.bytes_read, read);
  // Every file done counts its bytes, the failed one too.
  EXPECT_EQ(end.bytes_total, listed);
  EXPECT_EQ(end.bytes_done, listed);
  std::uint64_t written = 0;
  for (int i : {0, 1, 2, 4, 5}) written += fs::file_size(dir_.path() / ("f" + std::to_string(i) + ".txt.gz"));
  EXPECT_EQ(end.bytes_written, written);

  std::vector<FailedFile> failed;
  for (const auto& r : reports) {
    // Comparing addresses singles out the last element: pass_ended must be set there and nowhere
    // before it.
    EXPECT_EQ(r.pass_ended, &r == &reports.back());
    // Gathered over all reports, so a failure repeated in a later one would make the size 2.
    failed.insert(failed.end(), r.failed.begin(), r.failed.end());
  }
  ASSERT_EQ(failed.size(), 1u);
  EXPECT_EQ(failed[0].path, (dir_.path() / "f3.txt").string());
  EXPECT_EQ(failed[0].error.kind(), IoErrorKind::IsADirectory);
}

// A file whose sibling is kept as it was (incremental), or that rightly
// gets none (not smaller), is done too: its bytes count, and the pass ends
// at all its bytes.
TEST_F(PassProgressTest, FilesKeptUnchangedOrNotSmallerCountTheirBytes) {
  test::write_file(dir_ / "page.txt", std::string(5000, 'p'));
  test::write_file(dir_ / "tiny.txt", "t");
  const FileSettings settings{.incremental = true, .skip_larger = true};
  for (const std::size_t unchanged : {0, 1}) {
    SCOPED_TRACE(unchanged == 0 ? "first run" : "second run");
    recorder_ = std::make_shared<test::ReportRecorder>();
    ASSERT_TRUE(pass(CompressionType::Gzip, {".txt"}, settings));
    const ProgressReport end = recorder_->reports().back();
    EXPECT_EQ(end.files_unchanged, unchanged);
    EXPECT_EQ(end.files_not_smaller, 1u);
    EXPECT_EQ(end.files_done, 2u);
    EXPECT_EQ(end.bytes_total, 5001u);
    EXPECT_EQ(end.bytes_done, end.bytes_total);
  }
}

TEST_F(PassProgressTest, APassWithoutFilesEndsWithAReportOfNone) {
  test::write_file(dir_ / "README", "no extension");
  ASSERT_FALSE(pass(CompressionType::Brotli, {".js"}));
  const auto reports = recorder_->reports();
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_TRUE(reports[0].pass_ended);
  EXPECT_EQ(reports[0].files_total, 0u);
  EXPECT_EQ(reports[0].files_done, 0u);
}

TEST(PassProgressCounters, TicksReportTheStartChangesAndAHeartbeatThenNothingAfterTheEnd) {
  auto recorder = std::make_shared<test::ReportRecorder>();
  PassProgress progress(recorder, CompressionType::Brotli, 3, 100);
  const auto start = std::chrono::steady_clock::now();
  EXPECT_TRUE(progress.tick(start));                      // the pass as it begins
  EXPECT_TRUE(progress.tick(start + kProgressInterval));  // nothing done yet: no report
  progress.directories_failed({DirectoryError{"d/sub", IoError::from_errno(EIO)}});
  progress.paths_skipped({SkippedPath{"d/locked", IoError::from_errno(EACCES), true}});
  progress.orphans({"old.js.br"}, {FailedFile{"ro/old.css.br", IoError::from_errno(EACCES)}});
  progress.file_written(11, 10, 4);
  progress.file_failed(30, "b.js", IoError::from_errno(EACCES));
  EXPECT_TRUE(progress.tick(start + 2 * kProgressInterval));
  EXPECT_TRUE(progress.tick(start + 3 * kProgressInterval));  // unchanged: no report
  // Unchanged, but a heartbeat after the last report: one more, as it was.
  EXPECT_TRUE(progress.tick(start + 2 * kProgressInterval + kProgressHeartbeat));
  progress.file_written(25, 20, 5);
  progress.end();
  EXPECT_FALSE(progress.tick());
  progress.end();

  auto reports = recorder->reports();
  ASSERT_EQ(reports.size(), 4u);
  EXPECT_EQ(reports[0].files_done, 0u);
  EXPECT_FALSE(reports[0].pass_ended);
  EXPECT_EQ(reports[2].files_done, 2u);
  EXPECT_TRUE(reports[2].failed.empty() && reports[2].skipped.empty());
  reports.erase(reports.begin(), reports.begin() + 1);
  reports.erase(reports.begin() + 1);
  EXPECT_EQ(reports[0].files_done, 2u);
  EXPECT_EQ(reports[0].bytes_read, 10u);
  ASSERT_EQ(reports[0].failed.size(), 1u);
  EXPECT_EQ(reports[0].failed[0].path, "b.js");
  ASSERT_EQ(reports[0].failed_directories.size(), 1u);
  EXPECT_EQ(reports[0].failed_directories[0].path, "d/sub");
  EXPECT_TRUE(reports[1].failed_directories.empty());
  ASSERT_EQ(reports[0].skipped.size(), 1u);
  EXPECT_EQ(reports[0].skipped[0].path, "d/locked");
  EXPECT_TRUE(reports[1].skipped.empty());
  EXPECT_EQ(reports[0].orphans_removed, std::vector<std::string>{"old.js.br"});
  ASSERT_EQ(reports[0].orphans_failed.size(), 1u);
  EXPECT_EQ(reports[0].orphans_failed[0].path, "ro/old.css.br");
  EXPECT_TRUE(reports[1].orphans_removed.empty() && reports[1].orphans_failed.empty());
  EXPECT_EQ(reports[0].bytes_total, 100u);
  EXPECT_EQ(reports[0].bytes_done, 41u);
  EXPECT_EQ(reports[1].bytes_done, 66u);
  EXPECT_FALSE(reports[0].pass_ended);
  EXPECT_EQ(reports[1].files_done, 3u);
  EXPECT_EQ(reports[1].bytes_read, 30u);
  EXPECT_EQ(reports[1].bytes_written, 9u);
  EXPECT_TRUE(reports[1].failed.empty());
  EXPECT_TRUE(reports[1].pass_ended);
}

// Admitted and finished work bound what the CPU time says is done; the pace
// so far gives the rest. Nanoseconds of estimated work throughout.
TEST(PassTimeLeft, FromTheCpuTimeHeldBetweenTheFilesFinishedAndBegun) {
  using std::chrono::milliseconds;
  using std::chrono::seconds;
  struct Case {
    const char* what;
    PassWork work;
    std::optional<milliseconds> left;
  };
  constexpr std::uint64_t s = 1'000'000'000;
  const Case cases[] = {
      {"nothing begun", {100 * s, 0, 0, seconds(0), seconds(1)}, std::nullopt},
      {"no work at all", {0, 0, 0, seconds(1), seconds(1)}, std::nullopt},
      // One large file in flight: its CPU time is the work done.
      {"a fifth done on one core", {100 * s, 0, 100 * s, seconds(20), seconds(20)}, milliseconds(80'000)},
      {"a fifth done on 10 cores", {100 * s, 0, 100 * s, seconds(20), seconds(2)}, milliseconds(8'000)},
      // The machine slower than the estimate: no more than nine tenths of
      // what was begun.
      {"held below the work begun", {100 * s, 0, 10 * s, seconds(50), seconds(9)}, milliseconds(91'000)},
      // Faster: no less than was finished.
      {"held at the work finished", {100 * s, 50 * s, 60 * s, seconds(10), seconds(10)}, milliseconds(10'000)},
      {"all done", {100 * s, 100 * s, 100 * s, seconds(90), seconds(9)}, milliseconds(0)},
  };
  for (const Case& c : cases) {
    const auto estimate = estimate_pass(c.work);
    EXPECT_EQ(estimate.has_value(), c.left.has_value()) << c.what;
    if (estimate && c.left) {
      EXPECT_EQ(estimate->left, *c.left) << c.what;
    }
  }
}

// The estimate a third of the way through a simulated pass of the
// benchmark's bundle corpus (20 files, 0.5 to 3 MB spread geometrically),
// largest first on 4 lanes, at the engine's own cost a byte but with every
// file taking 1.5 times as long as estimated: within a factor of two of
// what is left.
TEST(PassTimeLeft, WithinAFactorOfTwoOnASimulatedBundlePass) {
  std::vector<std::uint64_t> sizes;
  for (int i = 0; i < 20; ++i) sizes.push_back(static_cast<std::uint64_t>(500'000 * std::pow(6.0, i / 19.0)));
  std::sort(sizes.rbegin(), sizes.rend());
  constexpr double kSlower = 1.5;
  constexpr std::size_t kLanes = 4;
  // Each file's start and end on the first free lane, in nanoseconds.
  std::vector<double> lanes(kLanes, 0), starts, ends;
  std::uint64_t total = 0;
  for (std::uint64_t size : sizes) {
    auto lane = std::min_element(lanes.begin(), lanes.end());
    starts.push_back(*lane);
    *lane += kSlower * static_cast<double>(encode_cost(CompressionType::Brotli, size));
    ends.push_back(*lane);
    total += encode_cost(CompressionType::Brotli, size);
  }
  const double end = *std::max_element(ends.begin(), ends.end());
  for (double at : {0.2 * end, 0.35 * end, 0.5 * end}) {
    PassWork work{total, 0, 0, {}, std::chrono::nanoseconds(static_cast<std::int64_t>(at))};
    double cpu = 0;
    for (std::size_t i = 0; i < sizes.size(); ++i) {
      const double cost = static_cast<double>(encode_cost(CompressionType::Brotli, sizes[i]));
      if (starts[i] < at) work.admitted += static_cast<std::uint64_t>(cost);
      if (ends[i] <= at) work.finished += static_cast<std::uint64_t>(cost);
      cpu += std::clamp(at - starts[i], 0.0, ends[i] - starts[i]);
    }
    work.cpu = std::chrono::nanoseconds(static_cast<std::int64_t>(cpu));
    const auto left = estimate_pass(work);
    ASSERT_TRUE(left.has_value());
    const double real = (end - at) / 1e6;
    const double estimate = static_cast<double>(left->left.count());
    EXPECT_GT(estimate, real / 2) << "at " << at / end;
    EXPECT_LT(estimate, real * 2) << "at " << at / end;
  }
}

}  // namespace
}  // namespace tamble
