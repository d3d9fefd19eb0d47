/*
 * Runs the whole tool over a temporary directory with each pass switched on or off, and checks
 * which siblings are there afterwards. The Brotli pass ends before the gzip pass lists its files,
 * so the second sees what the first wrote. A pass that finds no file throws FatalStop, which comes
 * out through run_on and ends the run.
 */
#include "engine/pass/run.h"

#include "engine/pass/fatal_stop.h"
#include "support/run_support.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace tamble {
namespace {

namespace fs = std::filesystem;

class Run : public ::testing::Test {
 protected:
  Runtime runtime_{2, 2, 2};
  test::TempDir dir_;

  void run(bool brotli, bool gzip, std::vector<std::string> extensions) {
    Options options;
    options.gzip = gzip;
    options.brotli = brotli;
    options.file_extensions = std::move(extensions);
    options.batch_size = 4;
    test::run_on(runtime_, run_tambler(runtime_.blocking(), std::move(options), dir_.path().string()));
  }
};

TEST_F(Run, BrotliThenGzipAndTheGzipPassSeesTheNewBrSiblings) {
  test::write_file(dir_ / "a.js", "console.log('hello');");
  // With .br among the extensions, gzip also takes the a.js.br just written and makes a.js.br.gz
  // from it.
  run(true, true, {".js", ".br"});
  EXPECT_TRUE(fs::exists(dir_.path() / "a.js.br"));
  EXPECT_TRUE(fs::exists(dir_.path() / "a.js.gz"));
  EXPECT_EQ(test::gunzip(test::read_bytes(dir_ / "a.js.br.gz")), test::read_bytes(dir_ / "a.js.br"));
}

TEST_F(Run, OnlyTheEnabledPassesRun) {
  test::write_file(dir_ / "a.js", "1");
  run(false, true, {".js"});
  EXPECT_FALSE(fs::exists(dir_.path() / "a.js.br"));
  EXPECT_TRUE(fs::exists(dir_.path() / "a.js.gz"));
  fs::remove(dir_.path() / "a.js.gz");
  run(false, false, {".js"});
  // Only a.js itself is left: with both passes off nothing is written, and finding no work is not
  // an error.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_.path()), fs::directory_iterator()), 1);
}

TEST_F(Run, APassWithoutFilesStopsTheRunBeforeTheNextPass) {
  test::write_file(dir_ / "a.css", "body{}");
  try {
    run(true, true, {".js"});
    FAIL() << "the run completed";
  } catch (const FatalStop& stop) {
    // The message names brotli, so the run stopped there although gzip was enabled too.
    EXPECT_STREQ(stop.what(), "compressor brotli: NoFiles");
  }
  EXPECT_FALSE(fs::exists(dir_.path() / "a.css.gz"));

  try {
    run(false, true, {".js"});
    FAIL() << "the run completed";
  } catch (const FatalStop& stop) {
    EXPECT_STREQ(stop.what(), "compressor gzip: NoFiles");
  }
}

}  // namespace
}  // namespace tamble
