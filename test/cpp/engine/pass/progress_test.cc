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
    EXPECT_EQ(r.pass_ended, &r == &reports.back());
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

TEST(PassProgressCounters, TicksReportOnlyChangesAndNothingAfterTheEnd) {
  auto recorder = std::make_shared<test::ReportRecorder>();
  PassProgress progress(recorder, CompressionType::Brotli, 3, 100);
  EXPECT_TRUE(progress.tick());  // nothing done yet: no report
  progress.directories_failed({DirectoryError{"d/sub", IoError::from_errno(EIO)}});
  progress.paths_skipped({SkippedPath{"d/locked", IoError::from_errno(EACCES), true}});
  progress.orphans({"old.js.br"}, {FailedFile{"ro/old.css.br", IoError::from_errno(EACCES)}});
  progress.file_written(11, 10, 4);
  progress.file_failed(30, "b.js", IoError::from_errno(EACCES));
  EXPECT_TRUE(progress.tick());
  EXPECT_TRUE(progress.tick());  // unchanged: no report
  progress.file_written(25, 20, 5);
  progress.end();
  EXPECT_FALSE(progress.tick());
  progress.end();

  const auto reports = recorder->reports();
  ASSERT_EQ(reports.size(), 2u);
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

}  // namespace
}  // namespace tamble
