#include "logging/debug_string.h"

#include <gtest/gtest.h>

namespace tamble::logging {
namespace {

TEST(LoggingDebugString, QuotesAndEscapes) {
  struct Case {
    std::string_view bytes;
    std::string_view debug;
  };
  const Case cases[] = {
      {"", R"("")"},
      {"foo=bar", R"("foo=bar")"},
      {"a b'c", R"("a b'c")"},
      {"say \"hi\"", R"("say \"hi\"")"},
      {"C:\\dir", R"("C:\\dir")"},
      {"\t\r\n", R"("\t\r\n")"},
      {std::string_view("a\0b", 3), R"("a\0b")"},
      // Other non-printables: \u{..} with the code point in lower-case hex.
      {"\x01", R"("\u{1}")"},
      {"\x1b[0m", R"("\u{1b}[0m")"},
      {"\x7f", R"("\u{7f}")"},
      {"\u0085", R"("\u{85}")"},
      {"\u00a0", R"("\u{a0}")"},
      {"\u00ad", R"("\u{ad}")"},
      {"\u200b", R"("\u{200b}")"},
      {"\u2028", R"("\u{2028}")"},
      {"\u3000", R"("\u{3000}")"},
      {"\ufeff", R"("\u{feff}")"},
      {"\ue000", R"("\u{e000}")"},
      {"\uffff", R"("\u{ffff}")"},
      {"\U0010ffff", R"("\u{10ffff}")"},
      // Printable text beyond ASCII stays as it is.
      {"caf\u00e9 \u65e5\u672c \U0001f600", "\"caf\u00e9 \u65e5\u672c \U0001f600\""},
      // Bytes outside a valid sequence: \xNN in upper case, one per byte.
      {"\xff", R"("\xFF")"},
      {"a\xc3", R"("a\xC3")"},
      {"\xc0\x80", R"("\xC0\x80")"},                  // overlong NUL
      {"\xe0\x80\xaf", R"("\xE0\x80\xAF")"},          // overlong "/"
      {"\xed\xa0\x80", R"("\xED\xA0\x80")"},          // a surrogate
      {"\xf4\x90\x80\x80", R"("\xF4\x90\x80\x80")"},  // above U+10FFFF
      {"\x80x", R"("\x80x")"},
      {"\xe2\x82\xe2\x82\xac", "\"\\xE2\\x82\u20ac\""},  // a cut sequence, then a whole one
      {"info\xff\n", R"("info\xFF\n")"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(debug_string(c.bytes), c.debug) << c.debug;
  }
}

}  // namespace
}  // namespace tamble::logging
