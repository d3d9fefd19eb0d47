// Small helpers shared by the logging unit tests.
#pragma once

#include "logging/filter.h"

#include <string>

namespace tamble::test {

// A filter's directives in order, e.g. `"orvel"=trace "x"[{a}]=info *=error`
// (* for no target), so a table row can state a whole parse result.
inline std::string describe(const logging::LogFilter& filter) {
  static constexpr const char* kLimits[] = {"off", "error", "warn", "info", "debug", "trace"};
  std::string text;
  for (const logging::FilterDirective& directive : filter.directives()) {
    if (!text.empty()) text += ' ';
    text += directive.target ? '"' + *directive.target + '"' : "*";
    if (!directive.field_names.empty()) {
      text += "[{";
      for (std::size_t i = 0; i < directive.field_names.size(); ++i) {
        if (i) text += ',';
        text += directive.field_names[i];
      }
      text += "}]";
    }
    text += '=';
    text += kLimits[static_cast<int>(directive.level)];
  }
  return text;
}

}  // namespace tamble::test
