/*
 * Checks is_valid_utf8 on accepted text and on malformed byte sequences.
 */
#include "common/utf8.h"

#include <gtest/gtest.h>

namespace tamble {
namespace {

TEST(Utf8, TellsWellFormedText) {
  EXPECT_TRUE(is_valid_utf8(""));
  EXPECT_TRUE(is_valid_utf8("info"));
  EXPECT_TRUE(is_valid_utf8("\u00e9\u20ac\U0001f600\U0010ffff"));
  EXPECT_FALSE(is_valid_utf8("\xff"));
  EXPECT_FALSE(is_valid_utf8("\xc3"));
  // Overlong: two bytes for U+007F.
  EXPECT_FALSE(is_valid_utf8("\xc1\xbf"));
  // Encodes U+DFFF, a surrogate.
  EXPECT_FALSE(is_valid_utf8("\xed\xbf\xbf"));
  // Would be U+140000, above U+10FFFF.
  EXPECT_FALSE(is_valid_utf8("\xf5\x80\x80\x80"));
  EXPECT_FALSE(is_valid_utf8("ok\x80"));
}

}  // namespace
}  // namespace tamble
