/*
 * Pins the exact bytes of a log line: timestamp, level, enclosing spans, target and fields, in
 * plain and in coloured form. The fields of a span are rendered to text when it is built, those of
 * an event when its line is written. Most tests use a fixed time, so that whole lines can be
 * compared. The last one uses the real clock and the buffer which successive lines share.
 */
#include "logging/format.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

namespace tamble::logging {
namespace {

using namespace std::chrono;
using namespace std::chrono_literals;

constexpr std::string_view kRun = "orvel_tamble";
constexpr std::string_view kPass = "orvel_tamble::compressor";

// The days count from the epoch in UTC, so no time zone of the machine enters the expected texts.
sys_time<microseconds> at(year_month_day date, microseconds time_of_day) { return sys_days{date} + time_of_day; }

// Shows up in the expected lines as 2025-03-01T10:15:30.123456Z.
const sys_time<microseconds> kNow = at(2025y / March / 1, 10h + 15min + 30s + 123456us);

// The field text is fixed here, colour codes included: plain, it is "compression_type=Brotli". The
// flag therefore has to be the same as the one later given to line(), or a plain line would carry
// coloured fields.
SpanData compress_span(std::string_view type, bool colour) {
  SpanData span{LogLevel::Info, "compress", std::string(kPass), {}};
  const Field fields[] = {{"compression_type", type}};
  append_fields(span.fields, fields, colour);
  return span;
}

// Renders one line into a fresh string, as append_line only adds to what it is given. The spans
// are passed as pointers, outermost first, and have to outlive the call.
std::string line(const Event& event, std::vector<const SpanData*> spans, bool colour,
                 sys_time<microseconds> now = kNow) {
  std::string out;
  append_line(out, now, event, spans, colour);
  return out;
}

// The "message" field appears as its bare value, other fields as name=value, and fields whose name
// starts with "log." are left out. That is why the first record, with five fields, prints only its
// message, while "error" keeps its name.
TEST(LoggingFormat, PlainLinesOfTheSystem) {
  const SpanData brotli = compress_span("Brotli", false);
  const SpanData gzip = compress_span("Gzip", false);
  const Field record[] = {{"message", "starting brotli compression"},
                          {"log.target", kRun},
                          {"log.module_path", kRun},
                          {"log.file", "src/lib/run.cc"},
                          {"log.line", "31"}};
  const Field summary[] = {{"message", "brotli   compressed 42 files in 1234ms"}};
  const Field gzip_summary[] = {{"message", "gzip     compressed 42 files in 987ms"}};
  const Field file_error[] = {{"message", "Error compressing file: Io(Os { code: 13 })"}};
  const Field no_files[] = {{"error", "No files found to compress"}};

  struct Case {
    Event event;
    std::vector<const SpanData*> spans;
    std::string expected;
  };
  const Case cases[] = {
      {{LogLevel::Info, kRun, record},
       {},
       "2025-03-01T10:15:30.123456Z  INFO orvel_tamble: starting brotli compression\n"},
      {{LogLevel::Info, kPass, summary},
       {&brotli},
       "2025-03-01T10:15:30.123456Z  INFO compress{compression_type=Brotli}: orvel_tamble::compressor: "
       "brotli   compressed 42 files in 1234ms\n"},
      {{LogLevel::Info, kPass, gzip_summary},
       {&gzip},
       "2025-03-01T10:15:30.123456Z  INFO compress{compression_type=Gzip}: orvel_tamble::compressor: "
       "gzip     compressed 42 files in 987ms\n"},
      {{LogLevel::Error, kPass, file_error},
       {&brotli},
       "2025-03-01T10:15:30.123456Z ERROR compress{compression_type=Brotli}: orvel_tamble::compressor: "
       "Error compressing file: Io(Os { code: 13 })\n"},
      {{LogLevel::Error, kPass, no_files},
       {&gzip},
       "2025-03-01T10:15:30.123456Z ERROR compress{compression_type=Gzip}: orvel_tamble::compressor: "
       "error=No files found to compress\n"},
      // The same failure when the INFO span was never created.
      {{LogLevel::Error, kPass, no_files},
       {},
       "2025-03-01T10:15:30.123456Z ERROR orvel_tamble::compressor: error=No files found to compress\n"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(line(c.event, c.spans, false), c.expected);
  }
}

// INFO and WARN are padded on the left, so that the text after the level starts in the same column
// for each level. In colour the padding blank lies inside the codes.
TEST(LoggingFormat, LevelTextsAreFiveCharacters) {
  const Field fields[] = {{"message", "m"}};
  struct Case {
    LogLevel level;
    std::string_view plain;
    std::string_view coloured;
  };
  const Case cases[] = {
      {LogLevel::Trace, "TRACE", "\x1b[35mTRACE\x1b[0m"}, {LogLevel::Debug, "DEBUG", "\x1b[34mDEBUG\x1b[0m"},
      {LogLevel::Info, " INFO", "\x1b[32m INFO\x1b[0m"},  {LogLevel::Warn, " WARN", "\x1b[33m WARN\x1b[0m"},
      {LogLevel::Error, "ERROR", "\x1b[31mERROR\x1b[0m"},
  };
  for (const Case& c : cases) {
    Event event{c.level, "t", fields};
    EXPECT_EQ(line(event, {}, false), "2025-03-01T10:15:30.123456Z " + std::string(c.plain) + " t: m\n");
    EXPECT_EQ(line(event, {}, true), "\x1b[2m2025-03-01T10:15:30.123456Z\x1b[0m " + std::string(c.coloured) +
                                         " \x1b[2mt\x1b[0m\x1b[2m:\x1b[0m m\n");
  }
}

// Each coloured piece ends with its own reset, so no colour runs on into the next one. Both
// braces, the "=" and the colons are pieces of their own, while field values, the message and the
// blanks between pieces carry no codes.
TEST(LoggingFormat, ColouredLinesWrapEveryPieceOnItsOwn) {
  const SpanData brotli = compress_span("Brotli", true);
  const Field summary[] = {{"message", "brotli   compressed 42 files in 1234ms"}};
  EXPECT_EQ(line({LogLevel::Info, kPass, summary}, {&brotli}, true),
            "\x1b[2m2025-03-01T10:15:30.123456Z\x1b[0m "
            "\x1b[32m INFO\x1b[0m "
            "\x1b[1mcompress\x1b[0m"
            "\x1b[1m{\x1b[0m"
            "\x1b[3mcompression_type\x1b[0m\x1b[2m=\x1b[0mBrotli"
            "\x1b[1m}\x1b[0m"
            "\x1b[2m:\x1b[0m "
            "\x1b[2morvel_tamble::compressor\x1b[0m\x1b[2m:\x1b[0m "
            "brotli   compressed 42 files in 1234ms\n");

  // Unlike a message, the "error" field shows its name, in italics and followed by a dimmed "=".
  const SpanData gzip = compress_span("Gzip", true);
  const Field no_files[] = {{"error", "No files found to compress"}};
  EXPECT_EQ(line({LogLevel::Error, kPass, no_files}, {&gzip}, true),
            "\x1b[2m2025-03-01T10:15:30.123456Z\x1b[0m "
            "\x1b[31mERROR\x1b[0m "
            "\x1b[1mcompress\x1b[0m\x1b[1m{\x1b[0m"
            "\x1b[3mcompression_type\x1b[0m\x1b[2m=\x1b[0mGzip"
            "\x1b[1m}\x1b[0m\x1b[2m:\x1b[0m "
            "\x1b[2morvel_tamble::compressor\x1b[0m\x1b[2m:\x1b[0m "
            "\x1b[3merror\x1b[0m\x1b[2m=\x1b[0mNo files found to compress\n");

  // A hidden field leaves neither a blank nor an empty pair of codes behind.
  const Field record[] = {{"message", "starting gzip compression"}, {"log.file", "src/lib/run.cc"}};
  EXPECT_EQ(line({LogLevel::Info, kRun, record}, {}, true),
            "\x1b[2m2025-03-01T10:15:30.123456Z\x1b[0m \x1b[32m INFO\x1b[0m "
            "\x1b[2morvel_tamble\x1b[0m\x1b[2m:\x1b[0m starting gzip compression\n");
}

TEST(LoggingFormat, FieldsAndSpans) {
  // The hidden field comes first and the message third, so the expected "count=3 done path=a b"
  // shows that skipping leaves no leading blank and that the message keeps its place. Values with
  // blanks are not quoted.
  const Field mixed[] = {{"log.target", "hidden"}, {"count", "3"}, {"message", "done"}, {"path", "a b"}};
  const Field only_hidden[] = {{"log.line", "7"}};
  const Field none[] = {{"x", "1"}};
  SpanData outer{LogLevel::Info, "outer", "t", {}};
  SpanData inner{LogLevel::Info, "inner", "t", {}};
  const Field inner_fields[] = {{"a", "1"}, {"message", "m"}, {"log.x", "y"}};
  // The rules for events hold for span fields as well: the message loses its name and "log.x" is
  // dropped, which leaves "a=1 m".
  append_fields(inner.fields, inner_fields, false);
  SpanData hidden_only{LogLevel::Info, "quiet", "t", {}};
  // Nothing is shown of this field, so the text of the span stays empty and its line has "quiet:"
  // without braces.
  append_fields(hidden_only.fields, only_hidden, false);

  struct Case {
    Event event;
    std::vector<const SpanData*> spans;
    bool colour;
    std::string_view expected_after_level;
  };
  const Case cases[] = {
      // Declared order, one blank between shown fields, nothing after the last.
      {{LogLevel::Info, "t", mixed}, {}, false, "t: count=3 done path=a b\n"},
      // No shown field: the target's blank ends the line.
      {{LogLevel::Info, "t", only_hidden}, {}, false, "t: \n"},
      {{LogLevel::Info, "t", {}}, {}, false, "t: \n"},
      // Spans outermost first; no braces without shown fields.
      {{LogLevel::Info, "t", none}, {&outer, &inner}, false, "outer:inner{a=1 m}: t: x=1\n"},
      {{LogLevel::Info, "t", none}, {&hidden_only}, false, "quiet: t: x=1\n"},
      {{LogLevel::Info, "t", none},
       {&outer},
       true,
       "\x1b[1mouter\x1b[0m\x1b[2m:\x1b[0m \x1b[2mt\x1b[0m\x1b[2m:\x1b[0m \x1b[3mx\x1b[0m\x1b[2m=\x1b[0m1\n"},
  };
  // The part up to the level is the same in all cases, so it is checked once here and the table
  // holds only what follows.
  const std::string plain_prefix = "2025-03-01T10:15:30.123456Z  INFO ";
  const std::string coloured_prefix = "\x1b[2m2025-03-01T10:15:30.123456Z\x1b[0m \x1b[32m INFO\x1b[0m ";
  for (const Case& c : cases) {
    std::string text = line(c.event, c.spans, c.colour);
    const std::string& prefix = c.colour ? coloured_prefix : plain_prefix;
    // Has to stop the test on failure, since substr() below throws when the text is shorter than
    // the prefix.
    ASSERT_TRUE(text.starts_with(prefix)) << text;
    EXPECT_EQ(text.substr(prefix.size()), c.expected_after_level);
  }
}

// Covers the edges of the format: the fraction always has six digits, years below 1000 are padded
// to four, and years above 9999 get a plus sign.
TEST(LoggingFormat, TimestampIsUtcWithMicroseconds) {
  struct Case {
    sys_time<microseconds> time;
    std::string_view text;
  };
  // One microsecond before the epoch is a negative count. It has to be rounded down to the
  // previous second, giving 23:59:59.999999 of the day before, and not towards zero.
  const Case cases[] = {
      {sys_time<microseconds>{}, "1970-01-01T00:00:00.000000Z"},
      {at(2025y / March / 1, 10h + 15min + 30s), "2025-03-01T10:15:30.000000Z"},
      {at(2025y / March / 1, 10h + 15min + 30s + 1us), "2025-03-01T10:15:30.000001Z"},
      {at(2024y / February / 29, 23h + 59min + 59s + 999999us), "2024-02-29T23:59:59.999999Z"},
      {at(1969y / December / 31, 23h + 59min + 59s + 999999us), "1969-12-31T23:59:59.999999Z"},
      {at(999y / January / 2, 3h + 4min + 5s + 6us), "0999-01-02T03:04:05.000006Z"},
      {at(9999y / December / 31, 23h + 59min + 59s), "9999-12-31T23:59:59.000000Z"},
      {at(10000y / January / 1, 0h), "+10000-01-01T00:00:00.000000Z"},
  };
  const Field fields[] = {{"message", "m"}};
  for (const Case& c : cases) {
    std::string text = line({LogLevel::Error, "t", fields}, {}, false, c.time);
    // A plain stamp contains no blank, so the first one marks its end, also for the longer stamp
    // of the year 10000.
    EXPECT_EQ(text.substr(0, text.find(' ')), c.text);
  }
}

TEST(LoggingFormat, FormatLineReadsTheClockAndReusesTheThreadBuffer) {
  const Field fields[] = {{"message", "m"}};
  const Event event{LogLevel::Warn, "t", fields};
  // Rounded down to the microseconds a stamp can show; the clock reading inside format_line has to
  // fall between this one and the one after it.
  const auto before = floor<microseconds>(system_clock::now());
  // Copied into a string of its own, because the later calls write over the buffer the returned
  // view points to.
  std::string first(format_line(event, {}, false));
  const auto after = floor<microseconds>(system_clock::now());

  // The stamp takes 27 characters for a year of four digits: 10 for the date, 1 for the "T", 8 for
  // the time, 7 for the fraction with its point and 1 for the "Z". The line has 39 in all.
  ASSERT_EQ(first.size(), 27u + std::string_view("  WARN t: m\n").size()) << first;
  EXPECT_EQ(first.substr(27), "  WARN t: m\n");
  std::string stamp_before = line(event, {}, false, before).substr(0, 27);
  std::string stamp_after = line(event, {}, false, after).substr(0, 27);
  // Stamps of equal width with the largest unit first sort as text just as they do in time, so
  // comparing strings is enough.
  EXPECT_LE(stamp_before, first.substr(0, 27));
  EXPECT_GE(stamp_after, first.substr(0, 27));

  // The next line overwrites the same buffer instead of growing it.
  std::string_view second = format_line(event, {}, false);
  // From here on the view taken before shows this line instead, so only the addresses are
  // compared.
  std::string_view third = format_line(event, {}, false);
  EXPECT_EQ(second.data(), third.data());
  // An equal size shows that the buffer was emptied first; without that the text would grow with
  // each call.
  EXPECT_EQ(third.size(), first.size());
}

}  // namespace
}  // namespace tamble::logging
