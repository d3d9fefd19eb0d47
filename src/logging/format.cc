/*
 * Builds a log line by appending each part in turn to one string: time, level, spans from first to
 * last, target, then fields. Styling goes through the `colour` flag, and with it off no escape
 * codes are added here. format_line supplies the clock and a reused buffer, while append_line
 * takes both from its caller, so its output depends only on its arguments.
 */
#include "logging/format.h"

#include <charconv>
#include <cstdint>

namespace tamble::logging {
namespace {

// SGR codes; every styled piece is wrapped on its own.
constexpr std::string_view kBold = "1";
constexpr std::string_view kDim = "2";
constexpr std::string_view kItalic = "3";

// The closing code 0 resets every attribute, so styled pieces must follow one another and not
// nest: an inner one would end the outer style early.
void append_styled(std::string& out, std::string_view text, std::string_view code, bool colour) {
  if (!colour) {
    out += text;
    return;
  }
  out += "\x1b[";
  out += code;
  out += 'm';
  out += text;
  out += "\x1b[0m";
}

// Pads with zeros on the left: 7 at width 2 gives "07", while a longer number is written whole.
// The value must not be negative, as the zeros would land before its sign. The buffer holds any
// 64-bit value, so the conversion cannot run out of room.
void append_number(std::string& out, std::int64_t value, int width) {
  char digits[24];
  auto [end, ec] = std::to_chars(digits, digits + sizeof digits, value);
  for (int n = static_cast<int>(end - digits); n < width; ++n) out += '0';
  out.append(digits, end);
}

void append_timestamp(std::string& out, std::chrono::sys_time<std::chrono::microseconds> now) {
  using namespace std::chrono;
  // Rounding down, not toward zero, keeps the time of day non-negative before 1970: one
  // microsecond before the epoch gives 1969-12-31T23:59:59.999999Z.
  auto day = floor<days>(now);
  year_month_day date{day};
  hh_mm_ss time{now - day};

  int year = static_cast<int>(date.year());
  if (year > 9999) out += '+';
  if (year < 0) {
    out += '-';
    // The sign is already written, so year -5 becomes "-0005".
    year = -year;
  }
  append_number(out, year, 4);
  out += '-';
  append_number(out, static_cast<unsigned>(date.month()), 2);
  out += '-';
  append_number(out, static_cast<unsigned>(date.day()), 2);
  out += 'T';
  append_number(out, time.hours().count(), 2);
  out += ':';
  append_number(out, time.minutes().count(), 2);
  out += ':';
  append_number(out, time.seconds().count(), 2);
  out += '.';
  append_number(out, time.subseconds().count(), 6);
  out += 'Z';
}

struct LevelStyle {
  std::string_view text;
  std::string_view code;
};

// Names are padded to five characters so that what follows the level lines up.
LevelStyle level_style(LogLevel level) {
  switch (level) {
    case LogLevel::Trace:
      return {"TRACE", "35"};
    case LogLevel::Debug:
      return {"DEBUG", "34"};
    case LogLevel::Info:
      return {" INFO", "32"};
    case LogLevel::Warn:
      return {" WARN", "33"};
    case LogLevel::Error:
      break;
  }
  return {"ERROR", "31"};
}

}  // namespace

void append_fields(std::string& out, std::span<const Field> fields, bool colour) {
  bool first = true;
  for (const Field& field : fields) {
    // Hidden fields are skipped before the separator is handled, so they leave no stray blank,
    // even at the front.
    if (field.name.starts_with("log.")) continue;
    if (!first) out += ' ';
    first = false;
    if (field.name == "message") {
      out += field.value;
      continue;
    }
    append_styled(out, field.name, kItalic, colour);
    append_styled(out, "=", kDim, colour);
    out += field.value;
  }
}

void append_line(std::string& out, std::chrono::sys_time<std::chrono::microseconds> now, const Event& event,
                 std::span<const SpanData* const> spans, bool colour) {
  if (colour) out += "\x1b[2m";
  append_timestamp(out, now);
  if (colour) out += "\x1b[0m";
  out += ' ';

  LevelStyle level = level_style(event.level);
  append_styled(out, level.text, level.code, colour);
  out += ' ';

  if (!spans.empty()) {
    for (const SpanData* span : spans) {
      append_styled(out, span->name, kBold, colour);
      if (!span->fields.empty()) {
        append_styled(out, "{", kBold, colour);
        // This text was rendered earlier and is added as it stands; `colour` does not restyle it.
        out += span->fields;
        append_styled(out, "}", kBold, colour);
      }
      append_styled(out, ":", kDim, colour);
    }
    // One blank closes the whole span list: a span "run" with fields "id=7" around a span "step"
    // reads "run{id=7}:step: " before the target.
    out += ' ';
  }

  append_styled(out, event.target, kDim, colour);
  append_styled(out, ":", kDim, colour);
  out += ' ';

  append_fields(out, event.fields, colour);
  out += '\n';
}

std::string_view format_line(const Event& event, std::span<const SpanData* const> spans, bool colour) {
  // One buffer per thread, cleared but not freed, so a steady stream of
  // lines does not allocate.
  thread_local std::string buffer;
  buffer.clear();
  // Truncated, not rounded: the fraction is the nanoseconds divided by 1000.
  append_line(buffer, std::chrono::floor<std::chrono::microseconds>(std::chrono::system_clock::now()), event, spans,
              colour);
  return buffer;
}

}  // namespace tamble::logging
