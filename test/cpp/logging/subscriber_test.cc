/*
 * Checks how environment values become logging settings, and how the installed subscriber filters
 * and prints events, bridged records and spans. The settings tests are plain tables, run in the
 * test process itself. The subscriber can be installed once per process, so each of those tests
 * runs its body in a fresh process: it installs the subscriber on a Capture's pipe, logs, reads
 * the lines back and returns its failures as text, where an empty string means success.
 * Installation has to come before the logging, since nothing is enabled until then.
 */
#include "logging/log.h"
#include "logging/subscriber.h"
#include "support/fresh_process_support.h"
#include "support/logging_support.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace tamble::logging {
namespace {

using test::Capture;
using test::compare;
using test::describe;
using test::in_fresh_process;

constexpr std::string_view kRun = "orvel_tamble";
constexpr std::string_view kPass = "orvel_tamble::compressor";

TEST(LoggingSettings, FromTheEnvironmentValues) {
  using std::nullopt;
  struct Case {
    std::optional<std::string_view> no_color;
    std::optional<std::string_view> log_filter;
    bool colour;
    std::string_view directives;
    std::string_view diagnostics;
  };
  // An unset filter and an empty one differ: unset gives *=info, empty gives *=error, and a value
  // that fails to parse leaves no directive at all. Directives are listed most specific first,
  // whatever order they were written in, so "warn,orvel=trace" comes back with the orvel directive
  // ahead of the general one.
  const Case cases[] = {
      {nullopt, nullopt, true, "*=info", ""},
      // Colours are off only for a non-empty UTF-8 NO_COLOR.
      {"", nullopt, true, "*=info", ""},
      {"1", nullopt, false, "*=info", ""},
      {"0", nullopt, false, "*=info", ""},
      {"\xff", nullopt, true, "*=info", ""},
      {nullopt, "", true, "*=error", ""},
      {nullopt, "warn,orvel=trace", true, R"("orvel"=trace *=warn)", ""},
      // Not UTF-8: the default filter, with the first diagnostic.
      {nullopt, "\xff", true, "*=info",
       "Ignoring `TAMBLE_LOG`: environment variable was not valid unicode: \"\\xFF\"\n"},
      {nullopt, "info\xc3", true, "*=info",
       "Ignoring `TAMBLE_LOG`: environment variable was not valid unicode: \"info\\xC3\"\n"},
      // Unparsable: the empty filter, with the second diagnostic.
      {nullopt, "a=b=c", true, "",
       "Ignoring `TAMBLE_LOG=\"a=b=c\"`: invalid filter directive: too many '=' in filter directive, "
       "expected 0 or 1\n"},
      {"1", "foo=bar", false, "",
       "Ignoring `TAMBLE_LOG=\"foo=bar\"`: error parsing level filter: expected one of \"off\", \"error\", "
       "\"warn\", \"info\", \"debug\", \"trace\", or a number 0-5\n"},
      {nullopt, "x[{a}=info", true, "",
       "Ignoring `TAMBLE_LOG=\"x[{a}=info\"`: invalid filter directive: expected fields list to end with "
       "'}]'\n"},
      {nullopt, "\"q\"\t=6", true, "",
       "Ignoring `TAMBLE_LOG=\"\\\"q\\\"\\t=6\"`: error parsing level filter: expected one of \"off\", "
       "\"error\", \"warn\", \"info\", \"debug\", \"trace\", or a number 0-5\n"},
  };
  for (const Case& c : cases) {
    Settings settings = settings_from(c.no_color, c.log_filter);
    std::string label = "NO_COLOR " + (c.no_color ? '"' + std::string(*c.no_color) + '"' : "unset") + ", TAMBLE_LOG " +
                        (c.log_filter ? '"' + std::string(*c.log_filter) + '"' : "unset");
    EXPECT_EQ(settings.colour, c.colour) << label;
    EXPECT_EQ(describe(settings.filter), c.directives) << label;
    EXPECT_EQ(settings.diagnostics, c.diagnostics) << label;
  }
}

TEST(LoggingSettings, StopsOnAWriteFailureOnlyWhenAskedExactly) {
  const std::pair<std::optional<std::string_view>, bool> cases[] = {
      {std::nullopt, false}, {"", false}, {"STOP", false}, {"stop ", false}, {"stop", true}};
  for (const auto& [value, stop] : cases) {
    EXPECT_EQ(settings_from(std::nullopt, std::nullopt, value).stop_on_write_failure, stop)
        << (value ? std::string(*value) : "unset");
  }
}

// Collects failures as text instead of using EXPECT, because the body runs in a child process and
// the parent judges it by its exit code. A std::string named failures has to be in scope.
#define CHECK(condition) \
  if (!(condition)) failures += "failed: " #condition "\n"

void record(LogLevel level, std::string_view message) { log_record(level, kRun, message, kRun, "src/lib/run.cc", 12); }

void event(LogLevel level, std::string_view name, std::string_view value) {
  // Asks with the same field name that is then emitted, so that a filter on field names decides
  // about the event that is really written.
  if (event_enabled(level, kPass, {name})) emit_event(level, kPass, {{name, value}});
}

TEST(LoggingSubscriber, InstallsOnceAndRoutesEventsRecordsAndSpans) {
  in_fresh_process([] {
    std::string failures;
    Capture out;
    Capture diagnostics;

    // Nothing is enabled before installation.
    CHECK(!event_enabled(LogLevel::Error, kPass, {"error"}));
    CHECK(!Span::open(LogLevel::Info, "compress", kPass, {}));

    CHECK(install_subscriber(*parse_filter("info"), false, out.write, diagnostics.write));
    // The filter is "off" and the two descriptors are swapped, so if this second call took effect,
    // the lines expected below would be missing from out.
    CHECK(!install_subscriber(*parse_filter("off"), true, diagnostics.write, out.write));
    ::setenv("TAMBLE_LOG", "off", 1);
    install_logging();  // changes nothing now

    record(LogLevel::Info, "starting brotli compression");
    record(LogLevel::Debug, "not shown");
    {
      const Span span = Span::open(LogLevel::Info, "compress", kPass, {{"compression_type", "Brotli"}});
      CHECK(span);
      {
        const auto entered = span.enter();
        event(LogLevel::Info, "message", "inside");
        // Opened while compress is entered, so its context nests: the next event prints
        // "compress{compression_type=Brotli}:file:".
        const Span inner = Span::open(LogLevel::Info, "file", kPass, {});
        const auto inner_entered = inner.enter();
        event(LogLevel::Error, "error", "nested");
        // Another thread has its own span stack.
        std::thread([] { event(LogLevel::Error, "error", "other thread"); }).join();
      }
      // The span is still alive here but no longer entered, and only entering gives context, so
      // this line is expected without a prefix.
      event(LogLevel::Info, "message", "after leaving");
      // A record inside a span carries its context like any event.
      const auto entered = span.enter();
      record(LogLevel::Warn, "in span");
    }
    // The level is padded on the left to five characters, hence the blank before INFO and WARN. A
    // field named message prints as its bare value, other fields as name=value.
    failures += compare(out.lines(), {
                                         " INFO orvel_tamble: starting brotli compression",
                                         " INFO compress{compression_type=Brotli}: orvel_tamble::compressor: inside",
                                         "ERROR compress{compression_type=Brotli}:file: orvel_tamble::compressor: "
                                         "error=nested",
                                         "ERROR orvel_tamble::compressor: error=other thread",
                                         " INFO orvel_tamble::compressor: after leaving",
                                         " WARN compress{compression_type=Brotli}: orvel_tamble: in span",
                                     });
    CHECK(diagnostics.take().empty());
    return failures;
  });
}

TEST(LoggingSubscriber, ADisabledSpanGivesNoContext) {
  in_fresh_process([] {
    std::string failures;
    Capture out;
    // The filter has one directive, for the compressor target. The record below goes to
    // orvel_tamble, which no directive covers, so it is dropped even at info.
    CHECK(install_subscriber(*parse_filter("orvel_tamble::compressor=error"), true, out.write, STDERR_FILENO));
    record(LogLevel::Info, "starting gzip compression");
    const Span span = Span::open(LogLevel::Info, "compress", kPass, {{"compression_type", "Gzip"}});
    CHECK(!span);
    // Entering a disabled span is allowed and adds nothing: the error below prints without
    // "compress{...}".
    const auto entered = span.enter();
    event(LogLevel::Info, "message", "summary");
    event(LogLevel::Error, "error", "No files found to compress");
    // The escape codes are 31 for red, 2 for dim, 3 for italic and 0 for reset.
    failures += compare(out.lines(), {"\x1b[31mERROR\x1b[0m \x1b[2morvel_tamble::compressor\x1b[0m\x1b[2m:\x1b[0m "
                                      "\x1b[3merror\x1b[0m\x1b[2m=\x1b[0mNo files found to compress"});
    return failures;
  });
}

TEST(LoggingSubscriber, BridgedRecordsCarryTheLogFields) {
  in_fresh_process([] {
    std::string failures;
    Capture out;
    // Only events with a log.line field pass: the bridged records have one.
    CHECK(install_subscriber(*parse_filter("orvel_tamble[{log.line}]=info"), false, out.write, STDERR_FILENO));
    // The same level and target as the record below, but without a log.line field, so the
    // directive does not match.
    CHECK(!event_enabled(LogLevel::Info, kRun, {"message"}));
    record(LogLevel::Info, "bridged");
    failures += compare(out.lines(), {" INFO orvel_tamble: bridged"});
    return failures;
  });
}

TEST(LoggingSubscriber, InstallLoggingReadsTheEnvironmentOnceForConcurrentRuns) {
  in_fresh_process([] {
    std::string failures;
    Capture out;
    Capture err;
    ::setenv("NO_COLOR", "1", 1);
    ::setenv("TAMBLE_LOG", "orvel\xff", 1);
    std::vector<std::thread> runs;
    for (int i = 0; i < 8; ++i) {
      runs.emplace_back([&out, &err] {
        // All eight threads race to install and one wins. A losing call must still return only
        // once the subscriber is in place, or that thread's record would be lost and fewer than
        // eight lines would arrive.
        install_logging_to(out.write, err.write);
        record(LogLevel::Info, "run");
      });
    }
    // The Capture reads without blocking and takes only what is already in the pipe, so the
    // writers have to be finished first. The eight lines are equal, so their order does not
    // matter.
    for (std::thread& run : runs) run.join();
    ::setenv("TAMBLE_LOG", "off", 1);
    install_logging();
    record(LogLevel::Debug, "filtered out");

    failures += compare(out.lines(), std::vector<std::string>(8, " INFO orvel_tamble: run"));
    const std::string diagnostic =
        "Ignoring `TAMBLE_LOG`: environment variable was not valid unicode: \"orvel\\xFF\"\n";
    std::string diagnostics = err.take();
    // Compared whole, so a diagnostic written by more than one of the eight calls fails the test
    // too.
    if (diagnostics != diagnostic) failures += "standard error held [" + diagnostics + "]\n";
    return failures;
  });
}

}  // namespace
}  // namespace tamble::logging
