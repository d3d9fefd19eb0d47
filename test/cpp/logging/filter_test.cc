/*
 * Pins the text syntax of log filters and the decisions made with them. A text is split at commas
 * into directives of target, field names and level limit, which the filter keeps sorted from most
 * to least specific. An event or span is then judged by the first directive that applies to it.
 * The tests go up the same path: a single limit, the directives of a text, its errors, the sorting
 * and replacing, and at last the decision. Most of them are tables whose failure output carries
 * the text at fault.
 */
#include "logging/filter.h"
#include "support/logging_support.h"

#include <gtest/gtest.h>

#include <string>

namespace tamble::logging {
namespace {

using test::describe;

// Names match in either case, and numbers 0 to 5 run from Off to Trace, with one optional plus
// sign and leading zeros, so "005" is Trace. The whole text has to match: blanks are not trimmed,
// and a number too long for an integer gives no limit instead of wrapping round.
TEST(LoggingLevel, ParsesEveryFormOfALevelLimit) {
  struct Case {
    std::string_view text;
    std::optional<LevelLimit> limit;
  };
  const Case cases[] = {
      {"off", LevelLimit::Off},
      {"error", LevelLimit::Error},
      {"warn", LevelLimit::Warn},
      {"info", LevelLimit::Info},
      {"debug", LevelLimit::Debug},
      {"trace", LevelLimit::Trace},
      {"INFO", LevelLimit::Info},
      {"TrAcE", LevelLimit::Trace},
      {"OFF", LevelLimit::Off},
      {"0", LevelLimit::Off},
      {"1", LevelLimit::Error},
      {"2", LevelLimit::Warn},
      {"3", LevelLimit::Info},
      {"+3", LevelLimit::Info},
      {"4", LevelLimit::Debug},
      {"5", LevelLimit::Trace},
      {"+0", LevelLimit::Off},
      {"005", LevelLimit::Trace},
      {"", LevelLimit::Error},
      // Not level limits.
      {"6", std::nullopt},
      {"10", std::nullopt},
      {"-1", std::nullopt},
      {"+", std::nullopt},
      {"++3", std::nullopt},
      {" info", std::nullopt},
      {"info ", std::nullopt},
      {"3 ", std::nullopt},
      {"inf", std::nullopt},
      {"warning", std::nullopt},
      {"99999999999999999999999", std::nullopt},
      {"0x3", std::nullopt},
      {"3.0", std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(parse_level_limit(c.text), c.limit) << '"' << c.text << '"';
  }
}

// A limit is the least severe level still let through; Off lets nothing through, not even Error.
TEST(LoggingLevel, PassesAtTheLimitAndEverythingMoreSevere) {
  EXPECT_TRUE(passes(LogLevel::Info, LevelLimit::Info));
  EXPECT_TRUE(passes(LogLevel::Error, LevelLimit::Info));
  EXPECT_FALSE(passes(LogLevel::Debug, LevelLimit::Info));
  EXPECT_TRUE(passes(LogLevel::Trace, LevelLimit::Trace));
  EXPECT_TRUE(passes(LogLevel::Error, LevelLimit::Error));
  EXPECT_FALSE(passes(LogLevel::Warn, LevelLimit::Error));
  EXPECT_FALSE(passes(LogLevel::Error, LevelLimit::Off));
}

// The tests compare these messages whole, so a change of wording in the parser has to be made here
// too.
const std::string kTooManyEquals = "invalid filter directive: too many '=' in filter directive, expected 0 or 1";
const std::string kTooManyFieldLists = "invalid filter directive: too many '[{' in filter directive, expected 0 or 1";
const std::string kFieldsListEnd = "invalid filter directive: expected fields list to end with '}]'";
const std::string kLevelError =
    R"(error parsing level filter: expected one of "off", "error", "warn", "info", "debug", "trace", or a number 0-5)";

TEST(LoggingFilter, ParsesDirectives) {
  struct Case {
    std::string_view text;
    // The rendering of the parsed filter: "*" is a directive without target, a quoted name is a
    // target, and a blank separates directives in the order the filter keeps them.
    std::string directives;
  };
  // The piece count can differ from the directive count: "info," has the pieces "info" and "",
  // both without target, so the ERROR of the empty piece replaces the first. "x[{a,b}]=info" is
  // cut into "x[{a", which has no '=' and becomes a target at TRACE, and "b}]=info", whose target
  // is "b}]"; the longer target is listed first.
  const Case cases[] = {
      // Bare levels, in every spelling; the empty text is ERROR.
      {"info", "*=info"},
      {"INFO", "*=info"},
      {"3", "*=info"},
      {"+3", "*=info"},
      {"off", "*=off"},
      {"", "*=error"},
      // A bare piece that is no level is a target at TRACE, taken literally.
      {"orvel", R"("orvel"=trace)"},
      {"6", R"("6"=trace)"},
      {"x[{a}]", R"("x[{a}]"=trace)"},
      {" info", R"(" info"=trace)"},
      // target=level; an empty target is present.
      {"orvel_tamble::compressor=error", R"("orvel_tamble::compressor"=error)"},
      {"x=", R"("x"=error)"},
      {"=info", R"(""=info)"},
      {"=", R"(""=error)"},
      {"x=TRACE", R"("x"=trace)"},
      {"x=+5", R"("x"=trace)"},
      // Field lists: every trailing "}]" goes, empty names are dropped.
      {"x[{a}]=info", R"("x"[{a}]=info)"},
      {"orvel_tamble[{error}]=info", R"("orvel_tamble"[{error}]=info)"},
      {"x[{a}]}]=info", R"("x"[{a}]=info)"},
      {"x[{}]=info", R"("x"=info)"},
      {"[{a}]=warn", R"(""[{a}]=warn)"},
      // The comma split comes first, so a two-name list is two directives.
      {"x[{a,b}]=info", R"("x[{a"=trace "b}]"=info)"},
      // Several pieces; empty pieces are directives too.
      {"info,", "*=error"},
      {"warn,info", "*=info"},
      {",info", "*=info"},
      {"orvel=debug,warn", R"("orvel"=debug *=warn)"},
  };
  for (const Case& c : cases) {
    auto filter = parse_filter(c.text);
    // The message is evaluated only when the check fails, so error() is not called on a filter
    // that parsed. The assertion also leaves the test before the dereference below.
    ASSERT_TRUE(filter.has_value()) << '"' << c.text << "\": " << filter.error();
    EXPECT_EQ(describe(*filter), c.directives) << '"' << c.text << '"';
  }
}

// No partial filter comes out of a bad text: the good pieces beside a failing one are dropped with
// it.
TEST(LoggingFilter, RejectsMalformedTextsWholly) {
  struct Case {
    std::string_view text;
    // A reference is enough here, since the messages are constants of the namespace and outlive
    // the table.
    const std::string& error;
  };
  // Equals signs are counted over the whole piece, also inside a field list, so "x[{a=b}]=info"
  // has two and fails before its fields are looked at.
  const Case cases[] = {
      {"a=b=c", kTooManyEquals},
      {"==", kTooManyEquals},
      {"x[{a=b}]=info", kTooManyEquals},
      {"x[{a}][{b}]=info", kTooManyFieldLists},
      {"x[{a}=info", kFieldsListEnd},
      {"x[{=info", kFieldsListEnd},
      {"x[{a}]x=info", kFieldsListEnd},
      // The field list is checked before the level.
      {"x[{a=nope", kFieldsListEnd},
      {"x=6", kLevelError},
      {"foo=bar", kLevelError},
      {"x= info", kLevelError},
      {"x=-1", kLevelError},
      // One failing piece fails the text, wherever it is.
      {"info,a=b=c", kTooManyEquals},
      {"a=b=c,info", kTooManyEquals},
      {"orvel=info,x=loud", kLevelError},
  };
  for (const Case& c : cases) {
    auto filter = parse_filter(c.text);
    ASSERT_FALSE(filter.has_value()) << '"' << c.text << "\" parsed as " << describe(*filter);
    EXPECT_EQ(filter.error(), c.error) << '"' << c.text << '"';
  }
}

// The order decides which directive wins, so it has to be total and must not depend on how the
// user wrote the text.
TEST(LoggingFilter, KeepsDirectivesMostSpecificFirst) {
  // Every sorting rule is needed for this text: "abc" goes before the "ab" group by length, [{g}]
  // before [{f}] and "b" before "a" by descending bytes, and the empty target comes after "a" but
  // still before the bare "info".
  auto filter = parse_filter("a=info,abc=warn,info,ab[{f}]=debug,ab=error,b=trace,=off,ab[{g}]=warn");
  ASSERT_TRUE(filter.has_value());
  // Target before none; longer target first; more field names first; then
  // target and field names in descending byte order.
  EXPECT_EQ(describe(*filter),
            R"("abc"=warn "ab"[{g}]=warn "ab"[{f}]=debug "ab"=error "b"=trace "a"=info ""=off *=info)");

  // The order does not depend on the order of the pieces.
  auto reversed = parse_filter("ab[{g}]=warn,=off,b=trace,ab=error,ab[{f}]=debug,info,abc=warn,a=info");
  ASSERT_TRUE(reversed.has_value());
  EXPECT_EQ(describe(*reversed), describe(*filter));
}

// Directives are equal when target and field names match, whatever their level. The maximum is
// raised by each piece parsed and is not lowered when one is replaced: "trace,info" keeps only
// INFO but reports Trace. It is thus an upper bound of what the filter can enable, not the exact
// limit.
TEST(LoggingFilter, ReplacesAnEqualDirectiveButNeverLowersTheMostVerboseLevel) {
  struct Case {
    std::string_view text;
    std::string directives;
    LevelLimit max_level;
  };
  const Case cases[] = {
      {"trace,info", "*=info", LevelLimit::Trace},
      {"info,", "*=error", LevelLimit::Info},
      {"x=debug,x=warn", R"("x"=warn)", LevelLimit::Debug},
      // The last of several equal ones wins, wherever the others are.
      {"x=debug,y=info,x=warn,x=error,y=trace,x=off", R"("y"=trace "x"=off)", LevelLimit::Trace},
      {"x[{a}]=info,x[{a}]=off", R"("x"[{a}]=off)", LevelLimit::Info},
      // Not equal: the field names differ, or target "" differs from none.
      {"x[{a}]=info,x=warn", R"("x"[{a}]=info "x"=warn)", LevelLimit::Info},
      {"=info,warn", R"(""=info *=warn)", LevelLimit::Info},
      // An empty field list is no field list.
      {"x=warn,x[{}]=debug", R"("x"=debug)", LevelLimit::Debug},
      {"off", "*=off", LevelLimit::Off},
  };
  for (const Case& c : cases) {
    auto filter = parse_filter(c.text);
    ASSERT_TRUE(filter.has_value()) << c.text;
    EXPECT_EQ(describe(*filter), c.directives) << c.text;
    EXPECT_EQ(filter->max_level(), c.max_level) << c.text;
  }
  // A filter without directives starts at Off, the value from which parsing raises the maximum.
  EXPECT_EQ(LogFilter{}.max_level(), LevelLimit::Off);
}

// The first directive whose target and field names fit settles the matter, even when it says no.
// With "x[{a}]=off,x=info" an event carrying "a" stops at the first directive and is disabled; one
// without "a" passes on to the second and is enabled.
TEST(LoggingFilter, FirstApplyingDirectiveDecides) {
  enum Kind { kEvent, kSpan };
  struct Case {
    std::string_view filter;
    Kind kind;
    LogLevel level;
    std::string_view target;
    // The arrays behind these lists live as long as the table, because it is initialized in place
    // with braces.
    std::initializer_list<std::string_view> fields;
    bool enabled;
  };
  constexpr std::string_view kRun = "orvel_tamble";
  // It starts with kRun, so a directive for kRun also covers this target, but not the other way
  // round.
  constexpr std::string_view kPass = "orvel_tamble::compressor";
  const Case cases[] = {
      {"info", kEvent, LogLevel::Info, kRun, {"message"}, true},
      {"info", kEvent, LogLevel::Warn, kRun, {"message"}, true},
      {"info", kEvent, LogLevel::Debug, kRun, {"message"}, false},
      {"info", kSpan, LogLevel::Info, kPass, {}, true},
      {"", kEvent, LogLevel::Error, kPass, {"error"}, true},
      {"", kEvent, LogLevel::Info, kPass, {"message"}, false},
      {"off", kEvent, LogLevel::Error, kPass, {"error"}, false},
      // Targets match by byte prefix; nothing applying means disabled.
      {"orvel", kEvent, LogLevel::Trace, kRun, {}, true},
      {"orvel", kEvent, LogLevel::Error, "other", {}, false},
      {"orvel_tamble::compressor=error", kEvent, LogLevel::Info, kRun, {"message"}, false},
      {"orvel_tamble::compressor=error", kEvent, LogLevel::Error, kPass, {"error"}, true},
      {"orvel_tamble::compressor=error", kSpan, LogLevel::Info, kPass, {}, false},
      {"orvel_tamble=debug", kEvent, LogLevel::Debug, kPass, {}, true},
      {"orvel_tamble=off", kEvent, LogLevel::Error, kPass, {"error"}, false},
      {"=info", kEvent, LogLevel::Info, "anything", {}, true},
      // The more specific directive wins over the general one.
      {"warn,orvel_tamble::compressor=trace", kEvent, LogLevel::Debug, kPass, {}, true},
      {"warn,orvel_tamble::compressor=trace", kEvent, LogLevel::Info, kRun, {}, false},
      {"trace,orvel_tamble=off", kEvent, LogLevel::Error, kPass, {}, false},
      // Field names: an event must carry each of them ...
      {"x[{a}]=info", kEvent, LogLevel::Info, "xy", {"b", "a"}, true},
      {"x[{a}]=info", kEvent, LogLevel::Info, "xy", {"b"}, false},
      {"x[{a}]=info", kEvent, LogLevel::Debug, "x", {"a"}, false},
      {"x[{a}]=off,x=info", kEvent, LogLevel::Info, "x", {"a"}, false},
      {"x[{a}]=off,x=info", kEvent, LogLevel::Info, "x", {}, true},
      // ... while spans ignore them, so the field directive applies first.
      {"x[{a}]=info", kSpan, LogLevel::Info, "x", {}, true},
      {"x[{a}]=off,x=info", kSpan, LogLevel::Info, "x", {}, false},
  };
  for (const Case& c : cases) {
    auto filter = parse_filter(c.filter);
    ASSERT_TRUE(filter.has_value()) << c.filter;
    // Only events hand over field names. A span is judged without them, so a directive with a
    // field list applies to it on its target alone.
    bool enabled =
        c.kind == kEvent ? filter->event_enabled(c.level, c.target, c.fields) : filter->span_enabled(c.level, c.target);
    EXPECT_EQ(enabled, c.enabled) << "filter \"" << c.filter << "\", " << (c.kind == kEvent ? "event" : "span")
                                  << " at level " << static_cast<int>(c.level) << " of " << c.target;
  }

  // With no directive to apply, even the most severe level is disabled.
  LogFilter empty;
  EXPECT_FALSE(empty.event_enabled(LogLevel::Error, kPass, {"error"}));
  EXPECT_FALSE(empty.span_enabled(LogLevel::Error, kPass));
}

}  // namespace
}  // namespace tamble::logging
