// libFuzzer target: the console line formatter with arbitrary targets,
// fields, spans, levels, times and colour flag.
//
// Input: byte 0 holds the colour flag (bit 0), the level (bits 1-3) and the
// number of spans (bits 4-5); bytes 1-8 a time; the rest, split at NUL
// bytes, the target, then name, field name and field value of each span,
// then name and value of each event field.
#include "logging/format.h"

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace tamble::logging;
using namespace std::chrono;

// Aborts rather than returning an error, because libFuzzer records an input as failing only when
// the process dies. Unlike assert, it stays active when NDEBUG is defined.
void check(bool condition, const char* what) {
  if (!condition) {
    std::fprintf(stderr, "property violated: %s\n", what);
    std::abort();
  }
}

// Removes every ESC [ ... m sequence.
std::string strip_styles(std::string_view line) {
  std::string out;
  for (std::size_t i = 0; i < line.size(); ++i) {
    // An ESC without a following '[' is ordinary text and is copied to the output.
    if (line[i] == '\x1b' && i + 1 < line.size() && line[i + 1] == '[') {
      const std::size_t m = line.find('m', i);
      check(m != std::string_view::npos, "an escape sequence that does not end");
      // Jumps to the 'm', and the loop increment then steps past it. Whatever stood between the
      // bracket and the first 'm' is dropped unexamined.
      i = m;
      continue;
    }
    out += line[i];
  }
  return out;
}

// Reads the timestamp back: [+]YYYY...-MM-DDTHH:MM:SS.ffffffZ
sys_time<microseconds> parse_timestamp(std::string_view text, std::size_t& length) {
  std::size_t i = 0;
  // Whether the sign belongs here can be judged only once the year is known, so it is just skipped
  // for now.
  if (text[i] == '+') ++i;
  long long year = 0;
  std::size_t digits = 0;
  while (i < text.size() && text[i] >= '0' && text[i] <= '9') year = year * 10 + (text[i++] - '0'), ++digits;
  check(digits >= 4, "a year of fewer than four digits");
  // The sign and a year above 9999 must occur together: "2024" and "+12024" pass, "+2024" and
  // "12024" abort.
  check((text[0] == '+') == (year > 9999), "a '+' before a year that does not need it, or none where it does");
  // Checks one separator and two digits, then moves i past all three characters, so "-07" yields 7
  // and leaves i on the next separator.
  auto two = [&](char separator_before) {
    check(text[i] == separator_before, "timestamp separator");
    check(text[i + 1] >= '0' && text[i + 1] <= '9' && text[i + 2] >= '0' && text[i + 2] <= '9', "timestamp digits");
    const int v = (text[i + 1] - '0') * 10 + (text[i + 2] - '0');
    i += 3;
    return v;
  };
  // Declarators are evaluated left to right, which matters because each call advances i. As
  // arguments of a single function call their order would be unspecified.
  const int month = two('-'), day = two('-'), hour = two('T'), minute = two(':'), second = two(':');
  check(text[i] == '.', "no fraction");
  long long micros = 0;
  // Starts at 1 because i still rests on the '.'. The fraction ".000250" gives 250.
  for (int k = 1; k <= 6; ++k) {
    check(text[i + k] >= '0' && text[i + k] <= '9', "a fraction of other than six digits");
    micros = micros * 10 + (text[i + k] - '0');
  }
  i += 7;
  check(text[i] == 'Z', "no Z after the fraction");
  length = i + 1;
  const year_month_day date{std::chrono::year(static_cast<int>(year)), std::chrono::month(month),
                            std::chrono::day(day)};
  // Must precede the conversion to sys_days, which would turn February 30 into a March date
  // without complaint.
  check(date.ok(), "not a calendar date");
  check(hour < 24 && minute < 60 && second < 60, "not a time of day");
  return sys_days{date} + hours(hour) + minutes(minute) + seconds(second) + microseconds(micros);
}

// Indexed by the numeric value of LogLevel, so the order has to match it. Each text is five
// characters wide, which the seven-character comparison below depends on.
constexpr std::string_view kLevelTexts[] = {"TRACE", "DEBUG", " INFO", " WARN", "ERROR"};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 9) return 0;
  const bool colour = data[0] & 1;
  // Three bits give 0 to 7. The remainder folds 5, 6 and 7 onto 0, 1 and 2, keeping the index
  // inside kLevelTexts.
  const auto level = static_cast<LogLevel>(((data[0] >> 1) & 7) % 5);
  const std::size_t span_count = (data[0] >> 4) & 3;
  std::uint64_t raw;
  std::memcpy(&raw, data + 1, 8);
  // Any instant from 0001-01-01 to 32767-12-31, the calendar's range.
  constexpr sys_days kFirst = sys_days{std::chrono::year(1) / January / 1};
  constexpr sys_days kLast = sys_days{std::chrono::year(32767) / December / 31};
  // The extra day makes the whole of the last date reachable, up to its final microsecond.
  const auto span_us = static_cast<std::uint64_t>(duration_cast<microseconds>(kLast - kFirst + days(1)).count());
  const sys_time<microseconds> now = kFirst + microseconds(static_cast<std::int64_t>(raw % span_us));

  std::vector<std::string_view> pieces;
  std::string_view rest(reinterpret_cast<const char*>(data + 9), size - 9);
  while (true) {
    const std::size_t nul = rest.find('\0');
    // When no NUL is left, substr takes the whole remainder. The bytes "a", NUL, NUL, "b" give
    // "a", "" and "b", and an empty payload still gives one empty piece.
    pieces.push_back(rest.substr(0, nul));
    if (nul == std::string_view::npos) break;
    rest.remove_prefix(nul + 1);
  }
  std::size_t next = 0;
  // Running out of pieces yields empty views, so short inputs still build the requested number of
  // spans.
  auto take = [&]() -> std::string_view { return next < pieces.size() ? pieces[next++] : std::string_view(); };
  const std::string_view target = take();
  const bool inputs_have_escape = std::memchr(data + 9, '\x1b', size - 9) != nullptr;

  // Spans are rendered twice, once per colour flag, as a subscriber with
  // either flag would have rendered them at creation.
  std::vector<SpanData> plain_spans, coloured_spans;
  for (std::size_t s = 0; s < span_count; ++s) {
    const std::string_view name = take(), field_name = take(), field_value = take();
    const Field fields[] = {{field_name, field_value}};
    SpanData plain{LogLevel::Info, std::string(name), std::string(target), {}};
    SpanData coloured = plain;
    append_fields(plain.fields, fields, false);
    append_fields(coloured.fields, fields, true);
    plain_spans.push_back(std::move(plain));
    coloured_spans.push_back(std::move(coloured));
  }
  std::vector<Field> fields;
  bool every_field_hidden = true;
  while (next < pieces.size()) {
    // An odd piece left at the end becomes a name with an empty value.
    const std::string_view name = take(), value = take();
    fields.push_back({name, value});
    every_field_hidden = every_field_hidden && name.starts_with("log.");
  }
  std::vector<const SpanData*> plain_ptrs, coloured_ptrs;
  // Pointers are collected only after the span vectors stop growing, since a reallocation in
  // push_back would leave them dangling.
  for (const auto& s : plain_spans) plain_ptrs.push_back(&s);
  for (const auto& s : coloured_spans) coloured_ptrs.push_back(&s);

  const Event event{level, target, fields};
  std::string plain, coloured;
  append_line(plain, now, event, plain_ptrs, false);
  append_line(coloured, now, event, coloured_ptrs, true);
  // No time is passed here, so the result is not compared with the lines built from now.
  const std::string_view chosen = format_line(event, colour ? coloured_ptrs : plain_ptrs, colour);
  check(chosen.ends_with('\n'), "format_line without its line feed");

  check(plain.ends_with('\n') && coloured.ends_with('\n'), "a line without its line feed");
  std::size_t length = 0;
  check(parse_timestamp(plain, length) == now, "the timestamp does not read back as the time");
  // Starts right after the 'Z', using the length set by the previous check.
  check(plain.compare(length, 7, std::string(" ") + std::string(kLevelTexts[static_cast<int>(level)]) + " ") == 0,
        "level text");
  check(coloured.starts_with("\x1b[2m"), "coloured line without its dim timestamp");
  // An ESC from the input could look like a style sequence and be stripped along with real text,
  // so these comparisons need input without one.
  if (!inputs_have_escape) {
    check(plain.find('\x1b') == std::string::npos, "an escape byte without colours");
    check(strip_styles(coloured) == plain, "the coloured line is not the plain line with styles");
  }
  const std::string tail = std::string(target) + ": \n";
  // Also applies when there are no event fields, as the flag starts out true.
  if (every_field_hidden) check(plain.ends_with(tail), "hidden fields showed up, or the target is not last");
  return 0;
}
