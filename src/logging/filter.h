// The log filter: directives parsed from TAMBLE_LOG, kept most specific
// first, and the decision whether an event or span is enabled.
#pragma once

#include "logging/level.h"

#include <expected>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tamble::logging {

struct FilterDirective {
  // Applies to targets that begin with this text (a byte prefix); no
  // target applies everywhere. An empty target is present and matches all.
  std::optional<std::string> target;
  // Events only: the event must have a field of each of these names.
  std::vector<std::string> field_names;
  LevelLimit level = LevelLimit::Trace;

  bool operator==(const FilterDirective&) const = default;
};

// Whether `a` is tried before `b`: a target before none, a longer target
// first, more field names first, then target and field names descending.
bool more_specific(const FilterDirective& a, const FilterDirective& b);

class LogFilter {
 public:
  // Inserts in specificity order; a directive with the same target and
  // field names as one already present replaces it, level included.
  void add(FilterDirective directive);
  // The same as add() for each in turn, in O(n log n) for the lot.
  void add_all(std::vector<FilterDirective> directives);

  // The first directive that applies decides; none applying means disabled.
  bool event_enabled(LogLevel level, std::string_view target,
                     std::initializer_list<std::string_view> field_names) const;
  // Spans ignore the directives' field names.
  bool span_enabled(LogLevel level, std::string_view target) const;

  const std::vector<FilterDirective>& directives() const { return directives_; }
  // The most verbose limit ever added; a replacement never lowers it.
  LevelLimit max_level() const { return max_level_; }

 private:
  std::vector<FilterDirective> directives_;
  LevelLimit max_level_ = LevelLimit::Off;
};

inline constexpr std::string_view kLevelErrorText =
    "error parsing level filter: expected one of \"off\", \"error\", \"warn\", "
    "\"info\", \"debug\", \"trace\", or a number 0-5";

// Parses a whole filter text (split at every ","; nothing is trimmed). On
// failure the result is the error text for the diagnostic, and no directive
// of the text is kept.
std::expected<LogFilter, std::string> parse_filter(std::string_view text);

}  // namespace tamble::logging
