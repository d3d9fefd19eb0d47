/*
 * Tests an on-disk cache of streams by changing its files behind its back and checking what find,
 * store and trim then return and leave on disk. The fixture gives each test a fresh root, and
 * entries lie below it in subdirectories named by one hexadecimal digit. The second argument of
 * find is the largest stream accepted, so UINT64_MAX admits any size. Since store keeps an entry
 * that is already there, tests that need a new one written remove the old file first.
 */
#include "engine/cache/cache_store.h"

#include "support/test_support.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <utime.h>

#include <filesystem>
#include <functional>

namespace tamble {
namespace {

namespace fs = std::filesystem;

// Must reach past its ninth byte, because the damage table alters entry offset 40, which is key
// index 8 after the 32 bytes in front of the key.
constexpr std::string_view kKey = "orvel-tamble cache 1 gzip level=9 libdeflate-1.14 source=xxh3-128:0123";

// Uses lstat, so a link would show its own mode and not its target's. The mask drops the file type
// and keeps the permission bits.
mode_t mode_of(const std::string& path) {
  struct stat st {};
  EXPECT_EQ(::lstat(path.c_str(), &st), 0) << path;
  return st.st_mode & 07777;
}

// Directory iteration has no fixed order, so the names are sorted to let two listings be compared
// with ==.
std::vector<std::string> files_below(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& e : fs::recursive_directory_iterator(dir)) {
    if (!e.is_directory()) names.push_back(fs::relative(e.path(), dir).string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

class CacheStoreTest : public ::testing::Test {
 protected:
  test::TempDir dir_;
  // Must stay below dir_, which its initialiser reads. The parents a and b do not exist yet, so
  // opening the store has to create them.
  std::string root_ = dir_ / "a/b/cache";

  CacheStore open() {
    // EXPECT and not ASSERT, because ASSERT macros return without a value and this helper returns
    // a store.
    auto store = CacheStore::open(root_);
    EXPECT_TRUE(store.has_value()) << (store ? "" : store.error().display());
    return std::move(*store);
  }
  std::string entry_path(std::string_view key) const { return root_ + "/" + CacheStore::entry_name(key); }
};

TEST_F(CacheStoreTest, StoresAndFindsAStreamPrivateToItsOwner) {
  const CacheStore store = open();
  EXPECT_EQ(mode_of(root_), 0700u);
  const auto stream = test::random_bytes(70'000);
  EXPECT_FALSE(store.find(kKey, UINT64_MAX).has_value());
  ASSERT_TRUE(store.store(kKey, stream).has_value());
  EXPECT_EQ(store.find(kKey, UINT64_MAX), stream);
  EXPECT_FALSE(store.find(std::string(kKey) + "5", UINT64_MAX).has_value()) << "another key";
  EXPECT_FALSE(store.find(kKey, stream.size() - 1).has_value()) << "longer than asked for";
  EXPECT_EQ(store.find(kKey, stream.size()), stream) << "and kept";

  // An entry already there stays: a second writer of one key has the same bytes.
  const struct stat before = [&] {
    struct stat st {};
    ::stat(entry_path(kKey).c_str(), &st);
    return st;
  }();
  ASSERT_TRUE(store.store(kKey, stream).has_value());
  struct stat after {};
  ::stat(entry_path(kKey).c_str(), &after);
  // The same inode number shows that the second store did not put a new file in the entry's place.
  EXPECT_EQ(after.st_ino, before.st_ino);

  EXPECT_EQ(mode_of(entry_path(kKey)), 0600u);
  EXPECT_EQ(files_below(root_), std::vector<std::string>{CacheStore::entry_name(kKey)}) << "no temporary file left";
  for (const char digit : std::string("0123456789abcdef")) {
    EXPECT_EQ(mode_of(root_ + "/" + digit), 0700u) << digit;
  }

  // Empty streams are entries too (an empty file's gzip is not empty, but a
  // key may name anything).
  ASSERT_TRUE(store.store("empty", {}).has_value());
  // The limit is inclusive: 0 still admits a stream of no bytes.
  EXPECT_EQ(store.find("empty", 0), Bytes{});
}

TEST_F(CacheStoreTest, ADamagedEntryIsRemovedAndNeverReturned) {
  const auto stream = test::text_bytes(5000);
  using Damage = std::function<void(std::string & entry)>;
  // Offsets follow the entry's layout: 32 bytes with the length at 16 and the digest at 24, then
  // the key, then the stream. The key's last byte is therefore at kKey.size() + 31, and size() -
  // 100 falls within the 5000-byte stream.
  const std::vector<std::pair<std::string, Damage>> cases = {
      {"truncated (a partial restore)", [](std::string& e) { e.resize(e.size() - 1); }},
      {"cut to its header", [](std::string& e) { e.resize(20); }},
      {"empty (a full disk)", [](std::string& e) { e.clear(); }},
      {"a byte of the stream altered", [](std::string& e) { e[e.size() - 100] ^= 1; }},
      {"a byte of the key altered", [](std::string& e) { e[40] ^= 1; }},
      {"the length altered", [](std::string& e) { e[16] ^= 1; }},
      {"the digest altered", [](std::string& e) { e[24] ^= 1; }},
      {"a byte appended", [](std::string& e) { e += 'x'; }},
      {"another key's entry under this name", [](std::string& e) { e[kKey.size() + 31] = '#'; }},
  };
  const CacheStore store = open();
  for (const auto& [name, damage] : cases) {
    SCOPED_TRACE(name);
    ASSERT_TRUE(store.store(kKey, stream).has_value());
    std::string entry = test::read_text(entry_path(kKey));
    damage(entry);
    fs::remove(entry_path(kKey));
    test::write_file(entry_path(kKey), entry);
    EXPECT_FALSE(store.find(kKey, UINT64_MAX).has_value());
    // Removal matters as much as the miss: a damaged file left here would be kept by the next
    // store, and the key could not be cached again.
    EXPECT_FALSE(fs::exists(entry_path(kKey)));
    ASSERT_TRUE(store.store(kKey, stream).has_value());
    EXPECT_EQ(store.find(kKey, UINT64_MAX), stream) << "stored again";
    fs::remove(entry_path(kKey));
  }
}

TEST_F(CacheStoreTest, NothingIsFollowedThroughALink) {
  const auto stream = test::text_bytes(3000);
  const CacheStore store = open();
  test::TempDir elsewhere;
  {
    // A valid entry elsewhere, linked in under the entry's name.
    auto other = CacheStore::open(elsewhere / "cache");
    ASSERT_TRUE(other.has_value());
    ASSERT_TRUE(other->store(kKey, stream).has_value());
  }
  const std::string target = elsewhere / ("cache/" + CacheStore::entry_name(kKey));
  const std::string sub = fs::path(entry_path(kKey)).parent_path().string();
  fs::create_directories(sub);
  fs::create_symlink(target, entry_path(kKey));
  EXPECT_FALSE(store.find(kKey, UINT64_MAX).has_value());
  // Unlike a damaged entry, the link itself is left in place.
  EXPECT_TRUE(fs::is_symlink(entry_path(kKey)));
  // The key has 70 characters, so 102 bytes precede the stream.
  EXPECT_EQ(test::read_bytes(target).size(), 32 + kKey.size() + stream.size()) << "the link's target untouched";

  // The entries' directory a link: the store does not open.
  fs::remove_all(sub);
  fs::create_directory_symlink(fs::path(target).parent_path(), sub);
  // The link leads to a real directory, yet it still counts as not being one.
  EXPECT_EQ(CacheStore::open(root_).error().os_code(), ENOTDIR);

  // Swapped for one while the store is open: neither read nor written
  // through, nor listed.
  fs::remove(sub);
  {
    const CacheStore again = open();
    // The open store goes on using the directory it opened, now called "moved", while the old path
    // leads elsewhere.
    fs::rename(sub, dir_ / "moved");
    fs::create_directory_symlink(fs::path(target).parent_path(), sub);
    const auto before = files_below(fs::path(target).parent_path());
    EXPECT_FALSE(again.find(kKey, UINT64_MAX).has_value());
    const auto same_directory = [&] {
      // A key whose entry falls in the same directory.
      for (int i = 0;; ++i) {
        // The key has to differ from kKey: the link's target already holds an entry for kKey, so a
        // write through the link could go unnoticed in the listing.
        std::string key = "key " + std::to_string(i);
        if (CacheStore::entry_name(key)[0] == CacheStore::entry_name(kKey)[0]) return key;
      }
    }();
    EXPECT_TRUE(again.store(same_directory, stream).has_value());
    EXPECT_EQ(files_below(fs::path(target).parent_path()), before);
    // substr(2) drops the digit and the slash from the entry name.
    EXPECT_TRUE(fs::exists(dir_ / ("moved/" + CacheStore::entry_name(same_directory).substr(2))));
    // entries counts what trim found before removing, so it is 1 even with a limit of 0.
    EXPECT_EQ(again.trim(0).entries, 1u) << "only the entry in the directory it holds";
  }
}

TEST_F(CacheStoreTest, OpenAndStoreFailuresAreErrorValues) {
  test::write_file(dir_ / "file", "a file, not a directory");
  EXPECT_EQ(CacheStore::open(dir_ / "file/cache").error().os_code(), ENOTDIR);
  EXPECT_EQ(CacheStore::open(dir_ / "file").error().os_code(), ENOTDIR);

  // A full disk, as a file size limit: the entry is not written, and
  // nothing of it is left.
  const CacheStore store = open();
  const auto stream = test::random_bytes(64 * 1024);
  ASSERT_TRUE(store.store("made before", {}).has_value());
  const auto before = files_below(root_);
  // Exceeding the limit raises SIGXFSZ, which ends the process by default; once it is ignored, the
  // write fails with EFBIG instead.
  const auto previous = ::signal(SIGXFSZ, SIG_IGN);
  struct rlimit saved {};
  ::getrlimit(RLIMIT_FSIZE, &saved);
  struct rlimit limit = saved;
  // Only the soft limit is lowered, so it can be raised again without privileges.
  limit.rlim_cur = 16 * 1024;
  ::setrlimit(RLIMIT_FSIZE, &limit);
  // The result is kept and checked after the limit and signal handler are restored, since a
  // failing ASSERT would return early and leave both in force for later tests.
  const auto stored = store.store(kKey, stream);
  ::setrlimit(RLIMIT_FSIZE, &saved);
  ::signal(SIGXFSZ, previous);
  ASSERT_FALSE(stored.has_value());
  EXPECT_EQ(stored.error().os_code(), EFBIG);
  EXPECT_EQ(files_below(root_), before);
  EXPECT_FALSE(store.find(kKey, UINT64_MAX).has_value());
}

TEST_F(CacheStoreTest, TrimRemovesTheLeastRecentlyUsedEntriesFirst) {
  const CacheStore store = open();
  const auto stream = test::random_bytes(1000);
  // Keys of one length, so that entries are of one size.
  const std::vector<std::string> keys = {"oldest", "older_", "old___", "new___", "newest"};
  for (std::size_t i = 0; i < keys.size(); ++i) {
    ASSERT_TRUE(store.store(keys[i], stream).has_value());
    // Explicit times ten seconds apart fix the order of use, which stores made in quick succession
    // might not.
    const struct timeval times[2] = {{static_cast<time_t>(1'000'000 + i * 10), 0},
                                     {static_cast<time_t>(1'000'000 + i * 10), 0}};
    ASSERT_EQ(::utimes(entry_path(keys[i]).c_str(), times), 0);
  }
  const std::uint64_t entry_size = fs::file_size(entry_path(keys[0]));
  // A hit makes the oldest the most recently used.
  ASSERT_TRUE(store.find("oldest", UINT64_MAX).has_value());
  // Not ours: left alone and not counted.
  test::write_file(root_ + "/notes.txt", "kept");
  test::write_file(root_ + "/0/readme", "kept");

  // Exactly the total size, so a cache that just fits loses nothing.
  const CacheTrim kept = store.trim(5 * entry_size);
  EXPECT_EQ(kept.entries, 5u);
  EXPECT_EQ(kept.bytes, 5 * entry_size);
  EXPECT_EQ(kept.removed, 0u);

  // One byte short of three entries leaves room for two. The hit above moved "oldest" to the
  // front, so the three in the middle go.
  const CacheTrim trimmed = store.trim(3 * entry_size - 1);
  EXPECT_EQ(trimmed.removed, 3u);
  EXPECT_EQ(trimmed.removed_bytes, 3 * entry_size);
  for (const auto& key : {"older_", "old___", "new___"}) EXPECT_FALSE(fs::exists(entry_path(key))) << key;
  for (const auto& key : {"oldest", "newest"}) EXPECT_TRUE(store.find(key, UINT64_MAX).has_value()) << key;
  EXPECT_TRUE(fs::exists(root_ + "/notes.txt"));
  EXPECT_TRUE(fs::exists(root_ + "/0/readme"));

  EXPECT_EQ(store.trim(0).removed, 2u);
  EXPECT_EQ(store.trim(0).entries, 0u);
}

TEST_F(CacheStoreTest, TrimRemovesTemporaryFilesThatAKilledWriterLeft) {
  const CacheStore store = open();
  test::write_file(root_ + "/a/.tmp-1-1", "left by a kill, long ago");
  test::write_file(root_ + "/a/.tmp-1-2", "being written now");
  // A time in January 1970 makes the first file old; the second keeps the time of its writing.
  const struct timeval old[2] = {{1'000'000, 0}, {1'000'000, 0}};
  ASSERT_EQ(::utimes((root_ + "/a/.tmp-1-1").c_str(), old), 0);
  // With no effective size limit, only age can explain the removal.
  store.trim(UINT64_MAX);
  EXPECT_FALSE(fs::exists(root_ + "/a/.tmp-1-1"));
  EXPECT_TRUE(fs::exists(root_ + "/a/.tmp-1-2"));
}

}  // namespace
}  // namespace tamble
