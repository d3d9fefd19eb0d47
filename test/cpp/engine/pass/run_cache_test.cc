/*
 * Runs compression passes over a small tree with a cache directory beside it, and checks the hits,
 * the misses and the siblings left on disk. The fixture writes four sources for each of its tests;
 * pass() opens the cache at one path again and hands back the last report, while siblings_in() and
 * remove_siblings() snapshot and clear the outputs between passes. The key, the keeping rule and
 * the skipped text are tested by direct calls, without files. The warning test changes
 * process-wide state, a file size limit and a signal's handling, so its body runs in a fresh
 * process.
 */
#include "engine/pass/run_cache.h"

#include "engine/formats/compress_data.h"
#include "engine/pass/compress_pass.h"
#include "engine/pass/progress.h"
#include "engine/tree/sibling_record.h"

#include "support/fresh_process_support.h"
#include "support/logging_support.h"
#include "support/run_support.h"
#include "support/test_support.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <filesystem>
#include <map>
#include <mutex>
#include <set>

namespace tamble {
namespace {

namespace fs = std::filesystem;

// Each report replaces the one before, so once a pass has ended last() holds its closing totals.
// The mutex lets report() come from another thread than the one that calls last().
class LastReport final : public ProgressObserver {
 public:
  void report(ProgressReport report) override {
    std::lock_guard lock(mutex_);
    last_ = std::move(report);
  }
  // Returns a copy made under the lock, so the caller holds no reference into guarded state.
  ProgressReport last() {
    std::lock_guard lock(mutex_);
    return last_;
  }

 private:
  std::mutex mutex_;
  ProgressReport last_;
};

// Names are relative to dir and map to the whole content, so two snapshots are equal when the same
// siblings hold the same bytes. The walk goes into subdirectories.
std::map<std::string, Bytes> siblings_in(const fs::path& dir, CompressionType type) {
  std::map<std::string, Bytes> found;
  const std::string suffix = "." + std::string(extension(type));
  for (const auto& e : fs::recursive_directory_iterator(dir)) {
    const std::string name = e.path().string();
    if (name.ends_with(suffix)) found[fs::relative(e.path(), dir).string()] = test::read_bytes(name);
  }
  return found;
}

// siblings_in() has finished its walk before the first removal, so no file goes while a directory
// iterator is still running.
void remove_siblings(const fs::path& dir, CompressionType type) {
  for (const auto& [name, bytes] : siblings_in(dir, type)) fs::remove(dir / name);
}

class RunCacheTest : public ::testing::Test {
 protected:
  Runtime runtime_{2, 2, 2};
  test::TempDir dir_;
  // Kept outside dir_, so that neither a pass over the sources nor siblings_in() meets the cache's
  // own entries.
  test::TempDir cache_dir_;

  void SetUp() override {
    test::write_file(dir_ / "empty.js", "");
    const auto text = test::text_bytes(200 * 1024);  // over the one-thread limit
    test::write_file(dir_ / "big.js", std::string(text.begin(), text.end()));
    // 3000 bytes is under the 4 KiB up to which gzip streams are not cached, while big.js at
    // 204800 bytes is far over it.
    test::write_file(dir_ / "small.js", std::string(text.begin(), text.begin() + 3000));
    const auto noise = test::random_bytes(5000);  // no stream is smaller
    test::write_file(dir_ / "noise.js", std::string(noise.begin(), noise.end()));
    // With the usual umask of 022 a new file gets 0644, so 0640 lets the mode check below tell the
    // source's bits from default ones.
    for (const char* name : {"empty.js", "big.js", "small.js", "noise.js"}) ::chmod((dir_ / name).c_str(), 0640);
  }

  // One pass with the cache, as a run opens it; its last report.
  ProgressReport pass(CompressionType type, std::uint64_t max_bytes = UINT64_MAX) {
    // The settings are built anew for each pass, so a test can give one pass another size limit
    // than the next while the cache path stays the same.
    FileSettings settings;
    settings.skip_larger = true;
    settings.cache = RunCache::open(cache_dir_ / "cache", max_bytes);
    // EXPECT and not ASSERT, because a fatal gtest assertion can stand only in a function that
    // returns void.
    EXPECT_NE(settings.cache, nullptr);
    auto observer = std::make_shared<LastReport>();
    const Compressor compressor({.root_dir = dir_.path().string(),
                                 .extensions = {".js"},
                                 .batch_size = 4,
                                 .pools = runtime_.blocking(),
                                 .files = settings,
                                 .observer = observer});
    // The report is read after run_on() has returned the pass's result, so it is not one from
    // halfway.
    EXPECT_TRUE(test::run_on(runtime_, compress(compressor, type)).has_value());
    return observer->last();
  }
};

TEST_F(RunCacheTest, ASecondPassTakesEveryStreamFromTheCacheAndWritesTheSameSiblings) {
  for (const CompressionType type : {CompressionType::Brotli, CompressionType::Gzip, CompressionType::Zstd}) {
    SCOPED_TRACE(label(type));
    // Gzip streams of empty.js and small.js (up to 4 KiB) are encoded each
    // time, and counted neither way.
    const std::size_t kept = type == CompressionType::Gzip ? 2 : 4;
    const ProgressReport first = pass(type);
    EXPECT_TRUE(first.cache);
    EXPECT_EQ(first.cache_misses, kept);
    // No hits, though the types before this one left their entries in the same cache directory:
    // entries of one type do not serve another.
    EXPECT_EQ(first.cache_hits, 0u);
    const auto encoded = siblings_in(dir_.path(), type);
    // noise.js has none, nor has empty.js where the stream is not empty.
    EXPECT_EQ(encoded.size(), 4 - first.files_not_smaller);
    EXPECT_GE(first.files_not_smaller, 1u);

    // With the siblings gone, the second pass has to put each one back, and the snapshot taken
    // above shows whether the bytes are the same.
    remove_siblings(dir_.path(), type);
    const ProgressReport second = pass(type);
    EXPECT_EQ(second.cache_hits, kept);
    EXPECT_EQ(second.cache_misses, 0u);
    // A hit must also reproduce the outcome "not smaller": noise.js is served from the cache and
    // still gets no sibling.
    EXPECT_EQ(second.files_not_smaller, first.files_not_smaller);
    EXPECT_EQ(second.bytes_read, first.bytes_read);
    EXPECT_EQ(second.bytes_written, first.bytes_written);
    EXPECT_EQ(siblings_in(dir_.path(), type), encoded);
    struct stat st {};
    ASSERT_EQ(::stat((dir_ / ("big.js." + std::string(extension(type)))).c_str(), &st), 0);
    // The mask 07777 takes in setuid, setgid and sticky, so a stray special bit fails the check as
    // well.
    EXPECT_EQ(st.st_mode & 07777, 0640u) << "the source's bits, as an encoded sibling gets them";
  }
  // A changed file misses alone.
  const std::string changed_text(2000, 'c');
  test::write_file(dir_ / "small.js", changed_text);
  // The Brotli entries from the loop's first turn still serve the other three files. Only small.js
  // has new content, and so a new digest in its key.
  const ProgressReport changed = pass(CompressionType::Brotli);
  EXPECT_EQ(changed.cache_hits, 3u);
  EXPECT_EQ(changed.cache_misses, 1u);
  EXPECT_EQ(test::unbrotli(test::read_bytes(dir_ / "small.js.br")), test::to_bytes(changed_text));
}

TEST_F(RunCacheTest, AnAlteredEntryIsEncodedAgainNeverCopiedOut) {
  pass(CompressionType::Brotli);
  remove_siblings(dir_.path(), CompressionType::Brotli);
  for (const auto& e : fs::recursive_directory_iterator(cache_dir_.path())) {
    if (!e.is_regular_file()) continue;
    std::string entry = test::read_text(e.path().string());
    // Flips one bit of the last byte. The length and the name stay as they were, so the change
    // shows in the content alone.
    entry.back() ^= 0x40;
    fs::remove(e.path());
    test::write_file(e.path().string(), entry);
  }
  const ProgressReport again = pass(CompressionType::Brotli);
  // An altered entry counts as a plain miss for all four files, and the pass itself still
  // succeeds, as pass() checks.
  EXPECT_EQ(again.cache_misses, 4u);
  for (const char* name : {"big.js", "small.js"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(test::unbrotli(test::read_bytes(dir_ / (std::string(name) + ".br"))), test::read_bytes(dir_ / name));
  }
  remove_siblings(dir_.path(), CompressionType::Brotli);
  EXPECT_EQ(pass(CompressionType::Brotli).cache_hits, 4u) << "stored again, whole";
}

TEST_F(RunCacheTest, TheSizeLimitHoldsAfterTheRun) {
  pass(CompressionType::Zstd);
  // The pass ran with the largest limit, so its four entries are still there. Opened again with a
  // limit of 0, the same cache has to drop them all.
  const auto cache = RunCache::open(cache_dir_ / "cache", 0);
  ASSERT_NE(cache, nullptr);
  const CacheTrim first = cache->trim();
  // The count of entries is taken before the removal: 4 found and 4 removed, then 0 found by the
  // next trim.
  EXPECT_EQ(first.entries, 4u);
  EXPECT_EQ(first.removed, 4u);
  EXPECT_EQ(cache->trim().entries, 0u);
}

TEST(RunCacheKey, NamesEverythingThatShapesTheBytes) {
  // 32 characters, the length of a 128-bit digest written in hex (128 / 4).
  const std::string digest(32, 'a');
  std::set<std::string> keys;
  for (const CompressionType type : {CompressionType::Brotli, CompressionType::Gzip, CompressionType::Zstd}) {
    const std::string key = RunCache::key(type, digest);
    SCOPED_TRACE(key);
    EXPECT_NE(key.find(std::string(format_settings(type))), std::string::npos);
    EXPECT_NE(key.find(encoder_version(type)), std::string::npos);
    // x64 and arm64 write the same Brotli and gzip bytes: their caches merge.
    const bool architecture = key.find(" x86_64 ") != std::string::npos || key.find(" aarch64 ") != std::string::npos;
    EXPECT_EQ(architecture, type == CompressionType::Zstd);
    EXPECT_TRUE(key.ends_with(" source=xxh3-128:" + digest));
    keys.insert(key);
    keys.insert(RunCache::key(type, std::string(32, 'b')));
  }
  // A split Brotli stream is keyed apart from the whole one, by whether
  // splitting was allowed, never by its parts.
  const std::string split = RunCache::key(CompressionType::Brotli, digest, true);
  EXPECT_NE(split.find(" mode=generic split=allowed "), std::string::npos) << split;
  keys.insert(split);
  // Three types times two digests make 6, and the split Brotli key makes 7. Two equal keys would
  // collapse in the set and lower the count.
  EXPECT_EQ(keys.size(), 7u);
  // Only the library and its major version are pinned, so a minor update passes here, while the
  // loop above checks that the key carries the full version string.
  EXPECT_TRUE(encoder_version(CompressionType::Brotli).starts_with("brotli-1."));
  EXPECT_TRUE(encoder_version(CompressionType::Gzip).starts_with("libdeflate-1."));
  EXPECT_TRUE(encoder_version(CompressionType::Zstd).starts_with("zstd-1."));
}

// A cache that cannot be used gives one warning, and every file its sibling.
TEST(RunCacheWarning, OneWarningAndTheRunGoesOnWithoutIt) {
  test::TempDir dir;
  for (int i = 0; i < 6; ++i) test::write_file(dir / ("f" + std::to_string(i) + ".js"), "let a = " + std::to_string(i));
  // A regular file where a directory is needed: a path below it fails with ENOTDIR, error 20. It
  // has no .js extension, so the pass does not take it as a source.
  test::write_file(dir / "file", "not a directory");
  const std::string root = dir.path().string();
  // Failures are gathered as text and returned from the fresh process, together with any
  // difference in the log.
  test::in_fresh_process([&] {
    test::Capture out;
    if (!test::log_to(out.write, "orvel_tamble::cache=warn")) return std::string("subscriber not installed\n");
    std::string failures;
    // open() still returns an object for a path it cannot use. That object has given up from the
    // start, find() on it finds nothing, and store() adds no second warning.
    const auto below_a_file = RunCache::open(root + "/file/cache", UINT64_MAX);
    if (!below_a_file->given_up()) failures += "a cache below a file\n";
    if (below_a_file->find(CompressionType::Gzip, std::string(32, '0'), 10)) failures += "found in no cache\n";
    below_a_file->store(CompressionType::Gzip, std::string(32, '0'), test::to_bytes("stream"));

    // A full disk, as a file size limit that the siblings fit in and the
    // entries (a key and a header more) do not.
    FileSettings settings;
    settings.cache = RunCache::open(root + "/cache", UINT64_MAX);
    if (!settings.cache) return failures + "no cache\n";
    ::signal(SIGXFSZ, SIG_IGN);
    struct rlimit limit {};
    ::getrlimit(RLIMIT_FSIZE, &limit);
    // With SIGXFSZ ignored, a write past 100 bytes fails with EFBIG, error 27, instead of ending
    // the process. Sources such as "let a = 0" are 9 bytes, so their streams stay below the limit.
    limit.rlim_cur = 100;
    ::setrlimit(RLIMIT_FSIZE, &limit);
    Runtime runtime{2, 2, 2};
    const Compressor compressor(
        {.root_dir = root, .extensions = {".js"}, .batch_size = 1, .pools = runtime.blocking(), .files = settings});
    if (!test::run_on(runtime, compress(compressor, CompressionType::Brotli))) failures += "the pass failed\n";
    for (int i = 0; i < 6; ++i) {
      const std::string name = root + "/f" + std::to_string(i) + ".js";
      // The sibling is decoded and compared with its source, so a failed store must not cost a
      // file its stream or damage it.
      if (test::unbrotli(test::read_bytes(name + ".br")) != test::read_bytes(name)) failures += name + ": sibling\n";
    }
    if (!settings.cache->given_up()) failures += "the cache was not given up\n";
    if (settings.cache->warning() !=
        "cache \"" + root + "/cache\" not used for the rest of the run: File too large (os error 27)") {
      failures += "warning: " + settings.cache->warning() + "\n";
    }
    // Two lines for two caches: the six files of the pass share one warning, and the calls on the
    // cache below a file add none.
    const std::vector<std::string> expected = {
        " WARN orvel_tamble::cache: cache \"" + root + "/file/cache\" not used: Not a directory (os error 20)",
        " WARN orvel_tamble::cache: cache \"" + root +
            "/cache\" not used for the rest of the run: File too large (os error 27)",
    };
    return failures + test::compare(out.lines(), expected);
  });
}

TEST(RunCacheKeeps, EveryStreamButGzipOfSmallFiles) {
  EXPECT_FALSE(RunCache::keeps(CompressionType::Gzip, 0));
  // The limit itself is still not kept; the first size kept is one byte more.
  EXPECT_FALSE(RunCache::keeps(CompressionType::Gzip, kGzipUncachedSize));
  EXPECT_TRUE(RunCache::keeps(CompressionType::Gzip, kGzipUncachedSize + 1));
  // Brotli has no such lower bound: even the stream of an empty source is kept.
  EXPECT_TRUE(RunCache::keeps(CompressionType::Brotli, 0));
  EXPECT_TRUE(RunCache::keeps(CompressionType::Zstd, 1));
}

TEST(SkippedText, CountsTheCacheWhenThereIsOne) {
  // Without CacheCounts the cache part is left out, not shown as zeros. The type name is padded to
  // nine characters, so the counts line up.
  EXPECT_EQ(skipped_text(CompressionType::Gzip, 3, 2), "gzip     3 files unchanged, 2 files not smaller");
  EXPECT_EQ(skipped_text(CompressionType::Brotli, 0, 1, CacheCounts{40, 2}),
            "brotli   0 files unchanged, 1 files not smaller, 40 cache hits, 2 cache misses");
}

}  // namespace
}  // namespace tamble
