#include "engine/base/format_table.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace tamble {
namespace {

// The settings text keys the incremental record and the cache: a level or
// window changed in the row alone would leave old siblings and entries
// taken for new ones.
TEST(FormatTable, EachSettingsTextNamesItsLevelAndWindow) {
  for (const FormatRow& row : kFormats) {
    const std::string settings(row.settings);
    const std::string level = "=" + std::to_string(row.level);
    EXPECT_TRUE(settings.find(" level" + level) != std::string::npos ||
                settings.find(" quality" + level) != std::string::npos)
        << settings;
    if (row.window_log != 0) {
      EXPECT_NE(settings.find(" window=" + std::to_string(row.window_log)), std::string::npos) << settings;
    }
    EXPECT_TRUE(settings.starts_with(std::string(row.label) + " ")) << settings;
  }
}

TEST(FormatTable, OneRowPerFormatInThePassOrder) {
  std::set<std::string_view> labels;
  std::set<std::string_view> extensions;
  for (const FormatRow& row : kFormats) {
    EXPECT_EQ(&format_row(row.type), &row);
    labels.insert(row.label);
    extensions.insert(row.extension);
  }
  EXPECT_EQ(labels.size(), kFormats.size());
  EXPECT_EQ(extensions.size(), kFormats.size());
  EXPECT_EQ(kFormats[0].type, CompressionType::Brotli);
  EXPECT_EQ(kFormats[1].type, CompressionType::Gzip);
  EXPECT_EQ(kFormats[2].type, CompressionType::Zstd);
}

}  // namespace
}  // namespace tamble
