// libFuzzer target: arbitrary bytes as the value of TAMBLE_LOG (and of
// NO_COLOR), through the whole setup path: UTF-8 check, parse, diagnostic.
//
// Never crashes, and a value that parses gives a filter whose decisions are
// stable: parsing it again gives the same directives, copies decide alike,
// and the decisions keep the rules that hold for every filter.
#include "common/utf8.h"
#include "logging/debug_string.h"
#include "logging/filter.h"
#include "logging/subscriber.h"

#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace tamble::logging;
using tamble::is_valid_utf8;

void check(bool condition, const char* what) {
  if (!condition) {
    std::fprintf(stderr, "property violated: %s\n", what);
    std::abort();
  }
}

constexpr std::array kLevels = {LogLevel::Trace, LogLevel::Debug, LogLevel::Info, LogLevel::Warn, LogLevel::Error};

bool enabled(const LogFilter& filter, LogLevel level, std::string_view target, const std::vector<std::string>& fields) {
  // The filter takes field names as an initializer list, as the emitting
  // code writes them; up to four names cover every directive's list here.
  std::string_view f[4];
  for (std::size_t i = 0; i < fields.size() && i < 4; ++i) f[i] = fields[i];
  switch (fields.size()) {
    case 0:
      return filter.event_enabled(level, target, {});
    case 1:
      return filter.event_enabled(level, target, {f[0]});
    case 2:
      return filter.event_enabled(level, target, {f[0], f[1]});
    case 3:
      return filter.event_enabled(level, target, {f[0], f[1], f[2]});
    default:
      return filter.event_enabled(level, target, {f[0], f[1], f[2], f[3]});
  }
}

void check_filter(const LogFilter& filter, std::string_view value) {
  const auto& directives = filter.directives();

  // Stable: the same text gives the same filter again.
  auto again = parse_filter(value);
  check(again.has_value(), "a value that parsed once fails the second time");
  check(again->directives() == directives, "parsing twice gives other directives");
  check(again->max_level() == filter.max_level(), "parsing twice gives another most verbose level");

  for (std::size_t i = 0; i < directives.size(); ++i) {
    check(directives[i].level <= filter.max_level(), "a directive is more verbose than the filter's maximum");
    if (i + 1 < directives.size()) {
      check(!more_specific(directives[i + 1], directives[i]), "directives are not most specific first");
    }
    for (std::size_t j = i + 1; j < directives.size(); ++j) {
      check(directives[i].target != directives[j].target || directives[i].field_names != directives[j].field_names,
            "two directives with the same target and field names");
    }
  }

  // Targets to probe: the system's own, the directives' targets and their
  // shorter and longer neighbours.
  std::vector<std::string> targets = {"", "orvel_tamble", "orvel_tamble::compressor", "x"};
  std::vector<std::string> all_fields;
  for (const auto& d : directives) {
    if (d.target) {
      targets.push_back(*d.target);
      targets.push_back(*d.target + "::compressor");
      if (!d.target->empty()) targets.push_back(d.target->substr(0, d.target->size() - 1));
    }
    for (const auto& name : d.field_names) all_fields.push_back(name);
  }
  if (targets.size() > 24) targets.resize(24);
  // With at most four names in all, one event can carry every one of them.
  const bool every_name_fits = all_fields.size() <= 4;
  if (all_fields.size() > 4) all_fields.resize(4);

  const std::vector<std::vector<std::string>> field_sets = {
      {}, {"message"}, {"error"}, {"message", "log.target", "log.module_path", "log.file"}, all_fields};
  const LogFilter copy = filter;
  for (const std::string& target : targets) {
    for (const auto& fields : field_sets) {
      bool previous = false;
      for (LogLevel level : kLevels) {  // most verbose first
        const bool on = enabled(filter, level, target, fields);
        check(on == enabled(filter, level, target, fields), "one question, two answers");
        check(on == enabled(copy, level, target, fields), "a copy of the filter decides otherwise");
        check(!on || passes(level, filter.max_level()), "enabled beyond the most verbose level");
        // The first applying directive decides by level alone, so what
        // passes at one level passes at every more severe one.
        check(!previous || on, "enabled at a verbose level but not at a more severe one");
        previous = on;
      }
    }
    // A span ignores field names: an event carrying every name any
    // directive asks for is decided the same way.
    if (every_name_fits) {
      for (LogLevel level : kLevels) {
        check(filter.span_enabled(level, target) == enabled(filter, level, target, all_fields),
              "a span and an event with every field name decided differently");
      }
    }
  }
}

void check_diagnostic(const std::string& text, std::string_view prefix) {
  check(text.starts_with(prefix), "diagnostic with another beginning");
  check(text.ends_with('\n'), "diagnostic without its line feed");
  check(text.find('\n') == text.size() - 1, "diagnostic of more than one line");
  check(is_valid_utf8(text), "diagnostic that is not UTF-8");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  // The first byte picks NO_COLOR: unset, empty, "1" or the value itself.
  const std::uint8_t mode = data[0];
  const std::string_view value(reinterpret_cast<const char*>(data + 1), size - 1);
  std::optional<std::string_view> no_color;
  switch (mode % 4) {
    case 0:
      break;
    case 1:
      no_color = "";
      break;
    case 2:
      no_color = "1";
      break;
    case 3:
      no_color = value;
      break;
  }

  const Settings settings = settings_from(no_color, value);
  if (!is_valid_utf8(value)) {
    check_diagnostic(settings.diagnostics, "Ignoring `TAMBLE_LOG`: environment variable was not valid unicode: \"");
    check(settings.filter.event_enabled(LogLevel::Info, "orvel_tamble", {"message"}), "default filter without INFO");
    return 0;
  }
  auto parsed = parse_filter(value);
  if (!parsed) {
    check_diagnostic(settings.diagnostics, "Ignoring `TAMBLE_LOG=\"");
    check(settings.diagnostics.ends_with("`: " + parsed.error() + "\n"), "diagnostic without the parse error");
    check(settings.filter.directives().empty(), "a value that does not parse left directives");
    return 0;
  }
  check(settings.diagnostics.empty(), "a diagnostic for a value that parses");
  check(settings.filter.directives() == parsed->directives(), "setup and parser disagree");
  check_filter(*parsed, value);
  return 0;
}
