// The console line: timestamp, level, span context, target and fields, in
// plain text or with ANSI SGR styles.
#pragma once

#include "logging/log.h"

#include <chrono>
#include <span>
#include <string>
#include <string_view>

namespace tamble::logging {

// A span as its events show it; its fields are rendered once, at creation.
struct SpanData {
  LogLevel level;
  std::string name;
  std::string target;
  std::string fields;  // empty when the span has no shown fields
};

struct Event {
  LogLevel level;
  std::string_view target;
  std::span<const Field> fields;
};

// Appends the shown fields: "log."-prefixed ones hidden, `message` as its
// text alone, the others as name=value, separated by one blank.
void append_fields(std::string& out, std::span<const Field> fields, bool colour);

// Appends one whole line, line feed included, for an event at `now` with
// the spans current on the emitting thread, outermost first. Microseconds
// are all the line shows, and they reach any year.
void append_line(std::string& out, std::chrono::sys_time<std::chrono::microseconds> now, const Event& event,
                 std::span<const SpanData* const> spans, bool colour);

// Formats the line at the current UTC time into this thread's buffer, which
// is reused by the thread's next line; the view is valid until then.
std::string_view format_line(const Event& event, std::span<const SpanData* const> spans, bool colour);

}  // namespace tamble::logging
