#include "engine/pass/delta_pass.h"

#include "engine/formats/delta.h"
#include "engine/pass/run.h"
#include "support/run_support.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace tamble {
namespace {

namespace fs = std::filesystem;
using test::ByteVector;

// Runs the whole run, the delta pass after the ordinary ones, on several
// pairs at once: the path the JavaScript tests reach through the addon,
// here under the sanitizers and valgrind too.
TEST(DeltaPass, EveryPairOfARunGetsItsCheckedDeltasBesideItsFile) {
  Runtime runtime{2, 2, 2};
  test::TempDir dir;
  test::TempDir previous;
  Options options;
  options.brotli = true;
  options.zstd = true;
  options.file_extensions = {".js"};
  options.batch_size = 4;
  std::vector<std::pair<std::string, ByteVector>> files;
  for (int i = 0; i < 6; ++i) {
    const std::string name = "f" + std::to_string(i) + ".js";
    ByteVector old = test::text_bytes(8 * 1024 + static_cast<std::size_t>(i) * 1000);
    ByteVector now = old;
    now[now.size() / 2] ^= 0x20;
    test::write_file(previous / name, std::string(old.begin(), old.end()));
    test::write_file(dir / name, std::string(now.begin(), now.end()));
    options.dictionaries.push_back({name, previous / name});
    files.emplace_back(name, std::move(old));
  }
  options.dictionaries.push_back({"missing.js", previous / "f0.js"});
  test::run_on(runtime, run_tambler(runtime.blocking(), std::move(options), dir.path().string()));

  for (const auto& [name, old] : files) {
    const ByteVector now = test::read_bytes(dir / name);
    const Sha256Digest digest = sha256(old);
    for (DeltaFormat format : {DeltaFormat::Dcb, DeltaFormat::Dcz}) {
      const fs::path delta = dir.path() / delta_sibling_name(name, hex_text(digest), format);
      ASSERT_TRUE(fs::exists(delta)) << delta;
      EXPECT_EQ(check_delta(format, test::read_bytes(delta.string()), now, old, digest), StreamCheck::Matches);
    }
  }
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()),
            6 * 5);  // each file, its .br, .zst, .dcb and .dcz
}

}  // namespace
}  // namespace tamble
