/*
 * Turns a filter text into directives and answers whether an event or span passes them. Text is
 * cut at commas, each piece is parsed on its own, and the results go in one batch into a vector
 * kept in more_specific order. The enabled checks depend on that order: they scan from the front
 * and stop at the first directive that fits, so an unsorted vector would let a broad rule hide a
 * narrow one.
 */
#include "logging/filter.h"

#include <algorithm>
#include <cstddef>

namespace tamble::logging {
namespace {

// Yields one piece more than there are separators, so an empty text gives a single empty piece and
// "a,,b" gives "a", "" and "b". The pieces are views into `text`, which must outlive them. The
// separator must not be empty, or the loop would never advance.
std::vector<std::string_view> split(std::string_view text, std::string_view separator) {
  std::vector<std::string_view> pieces;
  for (;;) {
    std::size_t at = text.find(separator);
    if (at == std::string_view::npos) break;
    pieces.push_back(text.substr(0, at));
    text.remove_prefix(at + separator.size());
  }
  pieces.push_back(text);
  return pieces;
}

std::string invalid_directive(std::string_view message) { return "invalid filter directive: " + std::string(message); }

std::expected<FilterDirective, std::string> parse_directive(std::string_view piece) {
  std::vector<std::string_view> sides = split(piece, "=");
  if (sides.size() > 2) {
    return std::unexpected(invalid_directive("too many '=' in filter directive, expected 0 or 1"));
  }

  FilterDirective directive;
  if (sides.size() == 1) {
    // A bare piece is a level if it reads as one, otherwise a target taken
    // literally (so "6" and "x[{a}]" are targets).
    if (std::optional<LevelLimit> level = parse_level_limit(piece)) {
      directive.level = *level;
    } else {
      directive.target = std::string(piece);
    }
    return directive;
  }

  // For "x[{a}]=debug" the left side splits into "x" and "a}]"; stripping the ending leaves the
  // field name "a".
  std::vector<std::string_view> target_part = split(sides[0], "[{");
  if (target_part.size() > 2) {
    return std::unexpected(invalid_directive("too many '[{' in filter directive, expected 0 or 1"));
  }
  // A piece with "=" sets a target even when nothing precedes the sign, so "=info" has an empty
  // target and sorts before a directive without one.
  directive.target = std::string(target_part[0]);
  if (target_part.size() == 2) {
    std::string_view fields = target_part[1];
    if (!fields.ends_with("}]")) {
      return std::unexpected(invalid_directive("expected fields list to end with '}]'"));
    }
    while (fields.ends_with("}]")) fields.remove_suffix(2);
    for (std::string_view name : split(fields, ",")) {
      // Blank names are dropped, so "x[{}]=info" requires no fields.
      if (!name.empty()) directive.field_names.emplace_back(name);
    }
  }

  std::optional<LevelLimit> level = parse_level_limit(sides[1]);
  if (!level) return std::unexpected(std::string(kLevelErrorText));
  directive.level = *level;
  return directive;
}

bool applies(const FilterDirective& directive, std::string_view target) {
  return !directive.target || target.starts_with(*directive.target);
}

}  // namespace

// Two directives tie only when target and field names are both equal; the level takes no part.
// Field names compare in their written order, so the same names in another order form a different
// key.
bool more_specific(const FilterDirective& a, const FilterDirective& b) {
  if (a.target.has_value() != b.target.has_value()) return a.target.has_value();
  if (a.target && a.target->size() != b.target->size()) return a.target->size() > b.target->size();
  if (a.field_names.size() != b.field_names.size()) return a.field_names.size() > b.field_names.size();
  // Presence was compared first, so targets that differ here both hold a value.
  if (a.target != b.target) return *a.target > *b.target;
  return a.field_names > b.field_names;
}

void LogFilter::add(FilterDirective directive) {
  max_level_ = std::max(max_level_, directive.level);
  for (FilterDirective& present : directives_) {
    if (present.target == directive.target && present.field_names == directive.field_names) {
      // The level is not part of the sort key, so changing it in place keeps the order intact.
      present.level = directive.level;
      return;
    }
  }
  auto at = std::upper_bound(directives_.begin(), directives_.end(), directive, more_specific);
  directives_.insert(at, std::move(directive));
}

bool LogFilter::event_enabled(LogLevel level, std::string_view target,
                              std::initializer_list<std::string_view> field_names) const {
  for (const FilterDirective& directive : directives_) {
    if (!applies(directive, target)) continue;
    // A directive without field names passes this test for every event. One whose names are not
    // all present is skipped, and the search goes on to less specific directives.
    bool has_fields = std::ranges::all_of(directive.field_names, [&](const std::string& name) {
      return std::ranges::find(field_names, std::string_view(name)) != field_names.end();
    });
    // The first match is final even when it refuses: with "net=off,info", an event of target
    // "net::http" is judged by "net=off" alone.
    if (has_fields) return passes(level, directive.level);
  }
  return false;
}

bool LogFilter::span_enabled(LogLevel level, std::string_view target) const {
  for (const FilterDirective& directive : directives_) {
    // With "x[{a}]=debug,x=warn" a span of target "x" gets the debug limit, since the directive
    // with more field names sorts first.
    if (applies(directive, target)) return passes(level, directive.level);
  }
  return false;
}

void LogFilter::add_all(std::vector<FilterDirective> directives) {
  // One sort instead of an insertion each: a filter of many thousands of
  // directives (outside input) takes O(n log n), not O(n^2). Stable, so
  // that of directives with the same target and field names (equivalent
  // under more_specific) the last added comes last and wins.
  for (FilterDirective& directive : directives) {
    max_level_ = std::max(max_level_, directive.level);
    directives_.push_back(std::move(directive));
  }
  std::ranges::stable_sort(directives_, more_specific);
  auto same_key = [](const FilterDirective& a, const FilterDirective& b) {
    return a.target == b.target && a.field_names == b.field_names;
  };
  std::vector<FilterDirective> kept;
  kept.reserve(directives_.size());
  for (std::size_t i = 0; i < directives_.size(); ++i) {
    // Equal keys are adjacent after the sort, and each is skipped while its successor has the same
    // key. Entry i is moved out only after this comparison, and no later step reads it again.
    if (i + 1 < directives_.size() && same_key(directives_[i], directives_[i + 1])) continue;
    kept.push_back(std::move(directives_[i]));
  }
  directives_ = std::move(kept);
}

std::expected<LogFilter, std::string> parse_filter(std::string_view text) {
  std::vector<FilterDirective> directives;
  for (std::string_view piece : split(text, ",")) {
    std::expected<FilterDirective, std::string> directive = parse_directive(piece);
    // The first bad piece ends the parse, before a filter exists.
    if (!directive) return std::unexpected(std::move(directive.error()));
    directives.push_back(std::move(*directive));
  }
  LogFilter filter;
  filter.add_all(std::move(directives));
  return filter;
}

}  // namespace tamble::logging
