#include "engine/formats/brotli.h"
#include "engine/formats/compress_data.h"
#include "engine/pass/compress_file.h"
#include "engine/pass/compress_pass.h"
#include "engine/tree/find_files.h"

#include "support/fresh_process_support.h"
#include "support/logging_support.h"
#include "support/report_recorder.h"
#include "support/run_support.h"
#include "support/test_support.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/inotify.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <asio/post.hpp>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <memory>
#include <functional>
#include <future>
#include <set>
#include <thread>
#include <utility>

namespace tamble {
namespace {

namespace fs = std::filesystem;
using std::chrono::milliseconds;
using std::chrono::nanoseconds;

class CompressPass : public ::testing::Test {
 protected:
  Runtime runtime_{2, 2, 2};
  test::TempDir dir_;

  std::expected<void, CompressionError> pass(CompressionType type, std::vector<std::string> extensions,
                                             std::size_t batch = 4, std::string root = {}) {
    const Compressor compressor({.root_dir = root.empty() ? dir_.path().string() : root,
                                 .extensions = std::move(extensions),
                                 .batch_size = batch,
                                 .pools = runtime_.blocking()});
    auto result = test::run_on(runtime_, compress(compressor, type));
    if (result) return {};
    if (const auto* fault = std::get_if<EncodingFault>(&result.error())) {
      ADD_FAILURE() << "encoding fault: " << fault->what;
      return std::unexpected(CompressionError(IoError::custom(IoErrorKind::Other, fault->what)));
    }
    return std::unexpected(std::get<CompressionError>(result.error()));
  }
};

TEST_F(CompressPass, EveryListedFileGetsASiblingThatDecodesToIt) {
  fs::create_directories(dir_.path() / "assets/js");
  const auto bundle = test::text_bytes(700 * 1024);
  test::write_file(dir_ / "index.html", "<!doctype html><p>hi</p>");
  test::write_file(dir_ / "assets/js/app.js", std::string(bundle.begin(), bundle.end()));
  test::write_file(dir_ / "assets/empty.css", "");
  test::write_file(dir_ / "assets/photo.jpg", "not listed");
  // Either side of the size up to which a file runs on one thread.
  const auto edge = test::text_bytes(kOneThreadLimit + 1);
  test::write_file(dir_ / "at-limit.js", std::string(edge.begin(), edge.end() - 1));
  test::write_file(dir_ / "over-limit.js", std::string(edge.begin(), edge.end()));
  const std::vector<std::string> sources = {"index.html", "assets/js/app.js", "assets/empty.css", "at-limit.js",
                                            "over-limit.js"};

  ASSERT_TRUE(pass(CompressionType::Brotli, {".html", ".js", ".css"}).has_value());
  ASSERT_TRUE(pass(CompressionType::Gzip, {".html", ".js", ".css"}).has_value());
  for (const auto& name : sources) {
    SCOPED_TRACE(name);
    const auto source = test::read_bytes(dir_ / name);
    EXPECT_EQ(test::unbrotli(test::read_bytes(dir_ / (name + ".br"))), source);
    EXPECT_EQ(test::gunzip(test::read_bytes(dir_ / (name + ".gz"))), source);
  }
  EXPECT_FALSE(fs::exists(dir_.path() / "assets/photo.jpg.br"));
  EXPECT_FALSE(fs::exists(dir_.path() / "index.html.br.gz")) << ".br is not listed";
}

TEST_F(CompressPass, OneFailedFileDoesNotStopTheOthers) {
  for (int i = 0; i < 5; ++i) test::write_file(dir_ / ("f" + std::to_string(i) + ".txt"), "text " + std::to_string(i));
  fs::create_directory(dir_.path() / "f2.txt.gz");  // the sibling path is taken by a directory

  ASSERT_TRUE(pass(CompressionType::Gzip, {".txt"}, 1).has_value());
  for (int i : {0, 1, 3, 4}) {
    const std::string name = "f" + std::to_string(i) + ".txt";
    EXPECT_EQ(test::gunzip(test::read_bytes(dir_ / (name + ".gz"))), test::read_bytes(dir_ / name));
  }
  EXPECT_TRUE(fs::is_directory(dir_.path() / "f2.txt.gz"));
}

TEST_F(CompressPass, NoCandidateIsNoFiles) {
  test::write_file(dir_ / "README", "no extension");
  for (const auto& extensions : {std::vector<std::string>{".js"}, std::vector<std::string>{}}) {
    auto result = pass(CompressionType::Brotli, extensions);
    ASSERT_FALSE(result.has_value());
    EXPECT_TRUE(result.error().is_no_files());
  }
  EXPECT_TRUE(pass(CompressionType::Gzip, {".js"}, 4, dir_ / "missing").error().is_no_files());
  EXPECT_FALSE(fs::exists(dir_.path() / "README.gz"));
}

TEST_F(CompressPass, SiblingOfANameThatIsNotUtf8KeepsItsBytes) {
  const std::string name = "caf\xe9.js";
  test::write_file(dir_ / name, "let x = 1;");
  ASSERT_TRUE(pass(CompressionType::Gzip, {".js"}).has_value());
  EXPECT_TRUE(fs::exists(dir_.path() / (name + ".gz")));
}

TEST_F(CompressPass, ARootThatIsALinkToAFileIsCompressedThroughIt) {
  test::write_file(dir_ / "real.js", "export default 1;");
  fs::create_symlink(dir_ / "real.js", dir_ / "entry.js");
  ASSERT_TRUE(pass(CompressionType::Gzip, {".js"}, 4, dir_ / "entry.js").has_value());
  EXPECT_EQ(test::gunzip(test::read_bytes(dir_ / "entry.js.gz")), test::read_bytes(dir_ / "real.js"));
}

TEST_F(CompressPass, ARunResolvesARootLinkOnceForAllItsPasses) {
  test::TempDir first;
  test::TempDir second;
  test::write_file(first / "a.js", "first");
  test::write_file(second / "a.js", "second");
  fs::create_directory_symlink(first.path(), dir_ / "root");
  const Compressor compressor(
      {.root_dir = dir_ / "root", .extensions = {".js"}, .batch_size = 4, .pools = runtime_.blocking()});
  ASSERT_TRUE(test::run_on(runtime_, compress(compressor, CompressionType::Brotli)).has_value());
  fs::remove(dir_.path() / "root");
  fs::create_directory_symlink(second.path(), dir_ / "root");
  ASSERT_TRUE(test::run_on(runtime_, compress(compressor, CompressionType::Gzip)).has_value());
  EXPECT_TRUE(fs::exists(first.path() / "a.js.gz"));
  EXPECT_FALSE(fs::exists(second.path() / "a.js.gz"));
}

// A file root is resolved once as well, through a link at its name, and read
// from the descriptor the run holds: whatever its name holds by a later pass
// is never read, and the sibling stays beside the name.
TEST_F(CompressPass, ARunReadsAFileRootFromTheFileItResolvedAtItsStart) {
  test::write_file(dir_ / "real.js", "the file named at the start");
  test::write_file(dir_ / "other.js", "what the name holds later");
  const std::pair<const char*, std::function<void(const fs::path&)>> swaps[] = {
      {"a link elsewhere", [&](const fs::path& at) { fs::create_symlink(dir_ / "other.js", at); }},
      {"another file", [&](const fs::path& at) { fs::copy_file(dir_ / "other.js", at); }},
      {"a FIFO", [](const fs::path& at) { ASSERT_EQ(::mkfifo(at.c_str(), 0600), 0); }},
  };
  for (const auto& [what, swap] : swaps) {
    SCOPED_TRACE(what);
    const fs::path entry = dir_ / "entry.js";
    fs::create_symlink(dir_ / "real.js", entry);
    const Compressor compressor(
        {.root_dir = entry.string(), .extensions = {".js"}, .batch_size = 4, .pools = runtime_.blocking()});
    ASSERT_TRUE(test::run_on(runtime_, compress(compressor, CompressionType::Brotli)).has_value());
    fs::remove(entry);
    swap(entry);
    ASSERT_TRUE(test::run_on(runtime_, compress(compressor, CompressionType::Gzip)).has_value());
    const auto real = test::read_bytes(dir_ / "real.js");
    EXPECT_EQ(test::unbrotli(test::read_bytes(dir_ / "entry.js.br")), real);
    EXPECT_EQ(test::gunzip(test::read_bytes(dir_ / "entry.js.gz")), real);
    for (const char* name : {"entry.js", "entry.js.br", "entry.js.gz"}) fs::remove(dir_ / name);
  }
}

// A directory that cannot be opened for want of descriptors is logged in the
// pass's span, and the pass goes on (here to NoFiles, with nothing left).
TEST(CompressPassWalk, ADirectoryThatCannotBeReadIsLogged) {
#if defined(__SANITIZE_ADDRESS__)
  // UBSan's type checks probe memory through descriptors of their own, and
  // this test leaves none: they would report valid objects as invalid.
  GTEST_SKIP() << "the sanitizers need descriptors of their own";
#endif
  test::TempDir dir;
  fs::create_directory(dir.path() / "sub");
  test::write_file(dir / "sub/a.js", "1");
  const std::string root = dir.path().string();
  test::in_fresh_process([&] {
    test::Capture out;
    if (!test::log_to(out.write, "orvel_tamble::compressor=info")) return std::string("subscriber not installed\n");
    Runtime runtime{2, 2, 2};
    const Compressor compressor(
        {.root_dir = root, .extensions = {".js"}, .batch_size = 1, .pools = runtime.blocking()});
    // One descriptor left: the tree's, none for "sub".
    auto result = test::with_descriptors_left(
        1, [&] { return test::run_on(runtime, compress(compressor, CompressionType::Gzip)); });
    std::string failures;
    if (result) failures += "the pass found a file\n";
    const std::vector<std::string> expected = {
        "ERROR compress{compression_type=Gzip}: orvel_tamble::compressor: Error reading directory \"" + root +
            "/sub\": Io(Os { code: 24, kind: Uncategorized, message: \"Too many open files\" })",
        "ERROR compress{compression_type=Gzip}: orvel_tamble::compressor: error=No files found to compress",
    };
    return failures + test::compare(out.lines(), expected);
  });
}

TEST_F(CompressPass, ABatchOfOneAndAWindowLargerThanTheTreeBothFinish) {
  for (int i = 0; i < 30; ++i) test::write_file(dir_ / ("m" + std::to_string(i) + ".js"), std::string(i * 100, 'a'));
  for (std::size_t batch : {std::size_t{1}, std::size_t{0}, std::size_t{1000}}) {
    SCOPED_TRACE(batch);
    ASSERT_TRUE(pass(CompressionType::Gzip, {".js"}, batch).has_value());
    for (int i = 0; i < 30; ++i) {
      const std::string name = "m" + std::to_string(i) + ".js";
      EXPECT_EQ(test::gunzip(test::read_bytes(dir_ / (name + ".gz"))), test::read_bytes(dir_ / name));
    }
  }
}

// With a batch of one, files go strictly one after another, largest first,
// and so do their ERROR lines. Two kinds of failure tell the lines apart: a
// sibling name that is too long, and a sibling path taken by a directory;
// the sizes interleave the two kinds against the order of the names.
TEST(CompressPassOrder, ABatchOfOneLogsFailuresLargestFirst) {
  test::in_fresh_process([] {
    std::string failures;
    test::TempDir dir;
    std::vector<std::pair<std::size_t, std::string>> by_size;
    for (int i = 0; i < 4; ++i) {
      const std::size_t long_size = 10 + 20 * i;
      const std::size_t short_size = 80 - 20 * i;
      test::write_file(dir / (std::to_string(i) + std::string(250, 'n') + ".js"), std::string(long_size, 'l'));
      test::write_file(dir / ("s" + std::to_string(i) + ".js"), std::string(short_size, 's'));
      fs::create_directory(dir.path() / ("s" + std::to_string(i) + ".js.gz"));
      by_size.emplace_back(long_size, "File name too long");
      by_size.emplace_back(short_size, "Is a directory");
    }
    std::sort(by_size.begin(), by_size.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    std::vector<std::string> expected;
    for (const auto& [size, kind] : by_size) expected.push_back(kind);

    test::Capture out;
    if (!test::log_to(out.write, "orvel_tamble::compressor=error")) return std::string("subscriber not installed\n");
    Runtime runtime{2, 2, 2};
    const Compressor compressor(
        {.root_dir = dir.path().string(), .extensions = {".js"}, .batch_size = 1, .pools = runtime.blocking()});
    if (!test::run_on(runtime, compress(compressor, CompressionType::Gzip))) failures += "the pass failed\n";
    std::vector<std::string> logged;
    for (const std::string& line : out.lines()) {
      if (line.find("File name too long") != std::string::npos)
        logged.push_back("File name too long");
      else if (line.find("Is a directory") != std::string::npos)
        logged.push_back("Is a directory");
      else
        logged.push_back(line);
    }
    return failures + test::compare(logged, expected);
  });
}

// removeOrphans: each pass removes the stale siblings of its own format
// before it compresses, logs how many, and leaves every other file alone.
TEST(CompressPassOrphans, EachPassRemovesItsOwnFormatsOrphans) {
  test::in_fresh_process([] {
    std::string failures;
    test::TempDir dir;
    for (const char* name : {"app.js", "app.js.br", "old.js.br", "old.js.gz", "old.png.gz", "data.json.gz"}) {
      test::write_file(dir / name, std::string(200, 'a'));
    }
    test::Capture out;
    if (!test::log_to(out.write, "orvel_tamble::compressor=info")) return std::string("subscriber not installed\n");
    Runtime runtime{2, 2, 2};
    const Compressor compressor({.root_dir = dir.path().string(),
                                 .extensions = {".js", ".json"},
                                 .batch_size = 2,
                                 .pools = runtime.blocking(),
                                 .remove_orphans = true});
    if (!test::run_on(runtime, compress(compressor, CompressionType::Brotli))) failures += "the pass failed\n";
    // The Brotli pass removed old.js.br only; app.js.br is app.js's, rewritten.
    if (fs::exists(dir.path() / "old.js.br")) failures += "old.js.br stayed\n";
    for (const char* name : {"app.js.br", "old.js.gz", "old.png.gz", "data.json.gz"}) {
      if (!fs::exists(dir.path() / name)) failures += std::string(name) + " was removed\n";
    }
    std::vector<std::string> lines;
    for (const std::string& line : out.lines()) {
      if (line.find("removed") != std::string::npos) lines.push_back(line.substr(line.find("brotli")));
    }
    failures += test::compare(lines, {"brotli   removed 1 orphan"});
    const Compressor gzip({.root_dir = dir.path().string(),
                           .extensions = {".js", ".json"},
                           .batch_size = 2,
                           .pools = runtime.blocking(),
                           .remove_orphans = true});
    if (!test::run_on(runtime, compress(gzip, CompressionType::Gzip))) failures += "the gzip pass failed\n";
    if (fs::exists(dir.path() / "old.js.gz") || fs::exists(dir.path() / "data.json.gz"))
      failures += "gzip orphans stayed\n";
    if (!fs::exists(dir.path() / "old.png.gz")) failures += "an unlisted extension's file was removed\n";
    return failures;
  });
}

TEST(OrphansText, CountsWithItsPlural) {
  EXPECT_EQ(orphans_text(CompressionType::Brotli, 1), "brotli   removed 1 orphan");
  EXPECT_EQ(orphans_text(CompressionType::Gzip, 0), "gzip     removed 0 orphans");
}

// Split Brotli with a plan of kilobytes: no part under 16 KiB, the pass
// planned for `cpus` CPUs.
FileSettings split_settings(std::size_t part_jobs, std::size_t cpus = 8) {
  return FileSettings{.split_brotli = true,
                      .split_plan = {16 * 1024, kSplitPlan.prefix_cap},
                      .split_cpus = cpus,
                      .part_jobs = part_jobs};
}

// The stream the `parts` parts of `input` join into under split_settings,
// or the whole stream for 1.
test::ByteVector expected_stream(const test::ByteVector& input, std::uint64_t parts) {
  const SplitPlan plan = split_settings(1).split_plan;
  const std::vector<std::uint64_t> bounds = part_bounds(input.size(), parts, plan);
  test::ByteVector joined;
  for (std::uint64_t k = 0; k < parts; ++k) {
    auto stream =
        parts == 1 ? brotli_compress(input) : brotli_compress_part(input, bounds[k], bounds[k + 1], plan.prefix_cap);
    EXPECT_TRUE(stream.has_value());
    if (stream) joined.insert(joined.end(), stream->begin(), stream->end());
  }
  return joined;
}

std::expected<void, PassError> split_pass(Runtime& runtime, const std::string& root, FileSettings settings) {
  const Compressor compressor({.root_dir = root,
                               .extensions = {".js"},
                               .batch_size = 4,
                               .pools = runtime.blocking(),
                               .files = std::move(settings)});
  return test::run_on(runtime, compress(compressor, CompressionType::Brotli));
}

// A split file's sibling is its planned parts' streams joined (which
// decodes to it), the same bytes however many parts run at once; a file
// that does not end the pass late is encoded whole. Files on either side of
// the size up to which a file runs on one thread are split too. On 8 CPUs
// each of the three larger files alone would end after the pass's whole
// work spread over them.
TEST_F(CompressPass, ASplitFilesSiblingIsItsPlannedPartsJoinedWhateverRunsAtOnce) {
  struct File {
    std::string name;
    test::ByteVector content;
    std::uint64_t parts;
  };
  const std::vector<File> files = {
      {"bundle.js", test::text_bytes(70 * 1000), 4},
      {"random.js", test::random_bytes(40 * 1000), 2},
      {"one-thread.js", test::text_bytes(kOneThreadLimit), 2},
      {"whole.js", test::text_bytes(4 * 1024), 1},
  };
  std::vector<std::uint64_t> sizes;
  for (const File& file : files) {
    test::write_file(dir_ / file.name, std::string(file.content.begin(), file.content.end()));
    sizes.push_back(file.content.size());
  }
  const std::vector<std::uint64_t> planned = plan_parts(sizes, 8, split_settings(1).split_plan);
  for (std::size_t part_jobs : {std::size_t{1}, std::size_t{3}, std::size_t{16}}) {
    SCOPED_TRACE(part_jobs);
    ASSERT_TRUE(split_pass(runtime_, dir_.path().string(), split_settings(part_jobs)).has_value());
    for (std::size_t i = 0; i < files.size(); ++i) {
      SCOPED_TRACE(files[i].name);
      EXPECT_EQ(planned[i], files[i].parts);
      const test::ByteVector sibling = test::read_bytes(dir_ / (files[i].name + ".br"));
      EXPECT_EQ(sibling, expected_stream(files[i].content, files[i].parts));
      EXPECT_EQ(test::unbrotli(sibling), files[i].content);
    }
  }
  const auto whole = brotli_compress(files[0].content);
  ASSERT_TRUE(whole.has_value());
  EXPECT_NE(test::read_bytes(dir_ / "bundle.js.br"), test::ByteVector(whole->begin(), whole->end()));
}

// A split stream that does not decode to its file is never written: the
// file's sibling is its whole stream, and the pass says so at ERROR.
TEST(CompressPassSplit, AStreamThatFailsItsCheckGivesWayToTheWholeStream) {
  test::TempDir dir;
  const test::ByteVector content = test::text_bytes(50 * 1000);
  test::write_file(dir / "app.js", std::string(content.begin(), content.end()));
  test::write_file(dir / "small.js", "small");
  const std::string root = dir.path().string();
  test::in_fresh_process([&] {
    test::Capture out;
    if (!test::log_to(out.write, "orvel_tamble::compressor=info")) return std::string("subscriber not installed\n");
    Runtime runtime{2, 2, 2};
    FileSettings settings = split_settings(2, 2);
    settings.damage_split_streams = true;
    std::string failures;
    if (!split_pass(runtime, root, settings)) failures += "the pass failed\n";
    const auto whole = brotli_compress(content);
    if (!whole || test::read_bytes(dir / "app.js.br") != test::ByteVector(whole->begin(), whole->end())) {
      failures += "the sibling is not the whole-file stream\n";
    }
    const std::vector<std::string> expected = {
        "ERROR compress{compression_type=Brotli}: orvel_tamble::compressor: Error checking the split stream of \"" +
            root + "/app.js\": it does not decode to the file, so the file was compressed whole",
    };
    std::vector<std::string> errors;
    for (const std::string& line : out.lines()) {
      if (line.starts_with("ERROR")) errors.push_back(line);
    }
    return failures + test::compare(errors, expected);
  });
}

// The whole stream that stands in for a split one that failed its check is
// not stored in the cache (under the key of a run that splits): the next
// run splits again and checks again, rather than take it as the split
// stream. A sound split stream is stored and then found.
TEST_F(CompressPass, AWholeStreamThatReplacedAFailedSplitOneIsNotCached) {
  const test::ByteVector content = test::text_bytes(50 * 1000);
  test::write_file(dir_ / "app.js", std::string(content.begin(), content.end()));
  test::write_file(dir_ / "small.js", "small");
  test::TempDir cache_dir;
  const auto encoded = brotli_compress(content);
  ASSERT_TRUE(encoded.has_value());
  const test::ByteVector whole(encoded->begin(), encoded->end());
  // The sibling and the end report's cache hits of one run.
  const auto run = [&](bool damaged) {
    FileSettings settings = split_settings(2, 2);
    settings.damage_split_streams = damaged;
    settings.cache = RunCache::open(cache_dir.path().string(), UINT64_MAX);
    auto ends = std::make_shared<test::ReportRecorder>();
    const Compressor compressor({.root_dir = dir_.path().string(),
                                 .extensions = {".js"},
                                 .batch_size = 4,
                                 .pools = runtime_.blocking(),
                                 .files = std::move(settings),
                                 .observer = ends});
    EXPECT_TRUE(test::run_on(runtime_, compress(compressor, CompressionType::Brotli)).has_value());
    return std::pair{test::read_bytes(dir_ / "app.js.br"), ends->reports().back().cache_hits};
  };
  EXPECT_EQ(run(true), std::pair(whole, std::size_t{0}));
  EXPECT_EQ(run(true), std::pair(whole, std::size_t{1})) << "small.js from the cache, app.js checked again";
  const auto [split, hits] = run(false);
  EXPECT_EQ(hits, 1u);
  EXPECT_NE(split, whole);
  EXPECT_EQ(test::unbrotli(split), content);
  EXPECT_EQ(run(true), std::pair(split, std::size_t{2})) << "the sound split stream, from the cache";
}

// The incremental record says whether a sibling is a split stream, not its
// parts: a run that splits keeps every sibling whatever its plan for the
// file now, one without splitting replaces the split one alone, and a run
// that splits keeps the whole one it wrote.
TEST_F(CompressPass, AnIncrementalRecordTellsASplitStreamFromAWholeOne) {
  const test::ByteVector large = test::text_bytes(40 * 1000);
  test::write_file(dir_ / "large.js", std::string(large.begin(), large.end()));
  test::write_file(dir_ / "small.js", "small");
  FileSettings settings = split_settings(2, 2);
  settings.incremental = true;
  ASSERT_TRUE(split_pass(runtime_, dir_.path().string(), settings).has_value());
  EXPECT_EQ(test::read_bytes(dir_ / "large.js.br"), expected_stream(large, 2));
  struct stat first_large {
  }, first_small{}, again{};
  ASSERT_EQ(::stat((dir_ / "large.js.br").c_str(), &first_large), 0);
  ASSERT_EQ(::stat((dir_ / "small.js.br").c_str(), &first_small), 0);
  for (const std::size_t cpus : {std::size_t{2}, std::size_t{1}}) {
    settings.split_cpus = cpus;  // on one CPU the plan cuts nothing
    ASSERT_TRUE(split_pass(runtime_, dir_.path().string(), settings).has_value());
    ASSERT_EQ(::stat((dir_ / "large.js.br").c_str(), &again), 0);
    EXPECT_EQ(again.st_ino, first_large.st_ino) << "a split sibling recorded as such is kept on " << cpus << " CPUs";
  }

  settings.split_brotli = false;
  ASSERT_TRUE(split_pass(runtime_, dir_.path().string(), settings).has_value());
  ASSERT_EQ(::stat((dir_ / "large.js.br").c_str(), &again), 0);
  EXPECT_NE(again.st_ino, first_large.st_ino) << "a split sibling is not what a run without splitting writes";
  const auto whole = brotli_compress(large);
  ASSERT_TRUE(whole.has_value());
  EXPECT_EQ(test::read_bytes(dir_ / "large.js.br"), test::ByteVector(whole->begin(), whole->end()));
  ASSERT_EQ(::stat((dir_ / "small.js.br").c_str(), &again), 0);
  EXPECT_EQ(again.st_ino, first_small.st_ino) << "a file not split keeps its record";

  struct stat whole_large {};
  ASSERT_EQ(::stat((dir_ / "large.js.br").c_str(), &whole_large), 0);
  settings.split_brotli = true;
  ASSERT_TRUE(split_pass(runtime_, dir_.path().string(), settings).has_value());
  ASSERT_EQ(::stat((dir_ / "large.js.br").c_str(), &again), 0);
  EXPECT_EQ(again.st_ino, whole_large.st_ino) << "a whole sibling serves a run that splits";
}

// With both formats, the gzip streams of the largest files are made at the
// end of the Brotli pass, and the gzip pass takes each for the very bytes
// it reads: its siblings are what it would have encoded. A file changed
// between the passes (same size, other bytes) is encoded from what the gzip
// pass reads.
TEST_F(CompressPass, TheGzipPassTakesAHeadStartStreamForTheSameBytesOnly) {
  const test::ByteVector big = test::text_bytes(200 * 1000);
  const test::ByteVector before = test::random_bytes(150 * 1000, 1);
  const test::ByteVector after = test::random_bytes(150 * 1000, 2);
  test::write_file(dir_ / "big.js", std::string(big.begin(), big.end()));
  test::write_file(dir_ / "changed.js", std::string(before.begin(), before.end()));
  for (int i = 0; i < 3; ++i) test::write_file(dir_ / ("small" + std::to_string(i) + ".js"), "let small = 1;");
  FileSettings settings;
  settings.split_cpus = 4;  // the two large files each exceed a quarter of the work
  settings.gzip_head_start = std::make_shared<GzipHeadStart>();
  const auto pass_of = [&](CompressionType type) {
    const Compressor compressor({.root_dir = dir_.path().string(),
                                 .extensions = {".js"},
                                 .batch_size = 4,
                                 .pools = runtime_.blocking(),
                                 .files = settings});
    return test::run_on(runtime_, compress(compressor, type)).has_value();
  };
  ASSERT_TRUE(pass_of(CompressionType::Brotli));
  // The head start runs on after the pass: wait for its two streams.
  for (int i = 0; i < 6000 && settings.gzip_head_start->put_count() < 2; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ASSERT_EQ(settings.gzip_head_start->put_count(), 2u);
  test::write_file(dir_ / "changed.js", std::string(after.begin(), after.end()));
  ASSERT_TRUE(pass_of(CompressionType::Gzip));
  EXPECT_EQ(settings.gzip_head_start->taken_count(), 1u) << "big.js's alone";
  const auto whole = compress_data(CompressionType::Gzip, big);
  ASSERT_TRUE(whole.has_value());
  EXPECT_EQ(test::read_bytes(dir_ / "big.js.gz"), test::ByteVector(whole->begin(), whole->end()));
  EXPECT_EQ(test::gunzip(test::read_bytes(dir_ / "changed.js.gz")), after);
  EXPECT_EQ(test::gunzip(test::read_bytes(dir_ / "small0.js.gz")), test::to_bytes("let small = 1;"));
}

// The cache keys a Brotli stream by whether splitting was allowed, not by
// its parts: a run that splits finds a stream that another plan cut (a
// tree planned on other CPUs, a shard) and a whole one; a run that does not
// split finds only whole streams, the reference encoder's own.
TEST_F(CompressPass, ACachedBrotliStreamServesWhateverItsPartsWhileSplittingIsAllowed) {
  const test::ByteVector content = test::text_bytes(70 * 1000);
  test::write_file(dir_ / "app.js", std::string(content.begin(), content.end()));
  test::TempDir cache_dir;
  ASSERT_EQ(plan_parts(std::vector<std::uint64_t>{content.size()}, 8, split_settings(1).split_plan)[0], 4u);
  ASSERT_EQ(plan_parts(std::vector<std::uint64_t>{content.size()}, 2, split_settings(1).split_plan)[0], 2u);
  const auto whole = brotli_compress(content);
  ASSERT_TRUE(whole.has_value());
  const test::ByteVector whole_stream(whole->begin(), whole->end());
  struct Run {
    bool split;
    std::size_t cpus;
    test::ByteVector sibling;
    const char* why;
  };
  const Run runs[] = {
      {true, 8, expected_stream(content, 4), "encoded in the plan's 4 parts, and stored"},
      {true, 2, expected_stream(content, 4), "the 4-part stream found by a plan of 2 parts"},
      {false, 2, whole_stream, "a split stream does not serve a run that does not split"},
      {true, 2, whole_stream, "the whole stream stored by that run serves one that splits"},
  };
  for (const Run& run : runs) {
    SCOPED_TRACE(run.why);
    FileSettings settings = split_settings(2, run.cpus);
    settings.split_brotli = run.split;
    settings.cache = RunCache::open(cache_dir.path().string(), UINT64_MAX);
    ASSERT_TRUE(split_pass(runtime_, dir_.path().string(), settings).has_value());
    EXPECT_EQ(test::read_bytes(dir_ / "app.js.br"), run.sibling);
    EXPECT_EQ(test::unbrotli(test::read_bytes(dir_ / "app.js.br")), content);
    fs::remove(dir_ / "app.js.br");
  }
}

// The lanes bound the files in flight by the batch size. One thread per
// pool, and the encoder's held by a job of the test's: every file the pass
// admits is read (its source opened, which inotify sees) and then waits for
// the encoder. The lanes' reads are all queued on the I/O thread before the
// worker runs anything after them, so once a job the test posts through
// the worker to the I/O thread has run, every admitted file has been read.
TEST(CompressPassLanes, AtMostTheBatchSizeOfFilesIsInFlight) {
  test::TempDir dir;
  constexpr int kFiles = 12;
  constexpr std::size_t kBatch = 3;
  const auto content = test::text_bytes(kOneThreadLimit + 4096);  // read on the I/O pool
  for (int i = 0; i < kFiles; ++i) {
    test::write_file(dir / ("f" + std::to_string(i) + ".js"), std::string(content.begin(), content.end()) + "x");
  }
  const int watch = ::inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
  ASSERT_GE(watch, 0);
  ASSERT_GE(::inotify_add_watch(watch, dir.path().c_str(), IN_OPEN), 0);
  std::set<std::string> opened;
  // Reads the events so far; with `wait`, blocks until there is one.
  auto read_opens = [&](bool wait) {
    pollfd ready{watch, POLLIN, 0};
    if (wait && ::poll(&ready, 1, -1) != 1) return;
    alignas(inotify_event) char buffer[4096];
    for (ssize_t n; (n = ::read(watch, buffer, sizeof buffer)) > 0;) {
      for (char* at = buffer; at < buffer + n;) {
        const auto* event = reinterpret_cast<const inotify_event*>(at);
        if (!(event->mask & IN_ISDIR) && event->len > 0) opened.insert(event->name);
        at += sizeof(inotify_event) + event->len;
      }
    }
  };

  Runtime runtime{1, 1, 1};
  std::promise<void> release;
  asio::post(runtime.blocking().compute, [held = release.get_future().share()] { held.wait(); });
  const Compressor compressor(
      {.root_dir = dir.path().string(), .extensions = {".js"}, .batch_size = kBatch, .pools = runtime.blocking()});
  auto pass = std::async(std::launch::async,
                         [&] { return test::run_on(runtime, compress(compressor, CompressionType::Gzip)); });

  while (opened.empty()) read_opens(true);  // the lanes have started
  std::promise<void> fence;
  asio::post(runtime.workers(), [&] { asio::post(runtime.blocking().io, [&] { fence.set_value(); }); });
  fence.get_future().wait();
  read_opens(false);
  EXPECT_EQ(opened.size(), kBatch);

  release.set_value();
  EXPECT_TRUE(pass.get().has_value());
  ::close(watch);
  for (int i = 0; i < kFiles; ++i) EXPECT_TRUE(fs::exists(dir / ("f" + std::to_string(i) + ".js.gz"))) << i;
}

// Under a memory cgroup (files the test writes) of 400 MiB that this process
// fills to 300 at the pass's start, a file is admitted by the room there as
// the other processes leave it: when they have taken 300 MiB since (the
// process's own share of the cgroup's anonymous memory fell by that), the
// cgroup leaves none and the file fails alone rather than go over it. Each
// admission reads the cgroup afresh here (a reading age of 0).
TEST(CompressPassMemory, AdmissionLeavesWhatOtherProcessesInTheCgroupTookSinceThePassBegan) {
  constexpr std::uint64_t kMiB = 1024 * 1024;
  for (const bool others_grew : {false, true}) {
    SCOPED_TRACE(others_grew ? "others took 300 MiB" : "others the same");
    test::TempDir dir;
    test::TempDir cgroup;
    test::write_file(cgroup / "memory.limit_in_bytes", std::to_string(400 * kMiB));
    test::write_file(cgroup / "memory.usage_in_bytes", std::to_string(300 * kMiB));
    test::write_file(cgroup / "memory.stat", "total_inactive_file 0\ntotal_rss " + std::to_string(300 * kMiB));
    test::write_file(dir / "a.js", std::string(10'000, 'a'));
    auto reads = std::make_shared<std::atomic<int>>(0);
    const CgroupSources sources{{}, {cgroup.path().string()}, [reads, others_grew]() -> std::optional<std::uint64_t> {
                                  return reads->fetch_add(1) == 0 || !others_grew ? 300 * kMiB : 0;
                                }};
    Runtime runtime{1, 1, 1};
    MemoryAdmission admission(UINT64_MAX, std::chrono::seconds(0));
    BlockingPools pools = runtime.blocking();
    pools.memory = &admission;
    const Compressor compressor(
        {.root_dir = dir.path().string(), .extensions = {".js"}, .batch_size = 1, .pools = pools, .cgroups = sources});
    ASSERT_TRUE(test::run_on(runtime, compress(compressor, CompressionType::Gzip)).has_value());
    EXPECT_EQ(fs::exists(dir / "a.js.gz"), !others_grew);
    EXPECT_GT(reads->load(), 1) << "read again at admission";
  }
}

TEST(SummaryText, PaddingAndTruncatedMilliseconds) {
  struct Case {
    CompressionType type;
    std::size_t files;
    nanoseconds elapsed;
    const char* text;
  };
  const Case cases[] = {
      {CompressionType::Brotli, 42, nanoseconds(1'234'500'000), "brotli   compressed 42 files in 1234ms"},
      {CompressionType::Gzip, 42, milliseconds(987), "gzip     compressed 42 files in 987ms"},
      {CompressionType::Gzip, 1, nanoseconds(999'999), "gzip     compressed 1 files in 0ms"},
      {CompressionType::Brotli, 7, nanoseconds(-5), "brotli   compressed 7 files in 0ms"},
  };
  for (const auto& c : cases) EXPECT_EQ(summary_text(c.type, c.files, c.elapsed), c.text);
}

TEST(SiblingPath, AppendsTheExtensionToTheSourceBytes) {
  EXPECT_EQ(sibling_path("dir/page.html", CompressionType::Gzip), "dir/page.html.gz");
  EXPECT_EQ(sibling_path("dir/app.js", CompressionType::Brotli), "dir/app.js.br");
  EXPECT_EQ(sibling_path("a.gz", CompressionType::Gzip), "a.gz.gz");
  EXPECT_EQ(sibling_path("d\xff/x\xfe.js", CompressionType::Brotli), "d\xff/x\xfe.js.br");
}

}  // namespace
}  // namespace tamble
