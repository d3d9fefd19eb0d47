// Small helpers shared by the logging unit tests.
#pragma once

#include "logging/filter.h"
#include "logging/subscriber.h"

#include <string>
#include <string_view>

#include <unistd.h>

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

// Installs the process's one subscriber, writing the lines that `filter`
// lets through to `fd` (a test::Capture's end): for a fresh process only.
inline bool log_to(int fd, std::string_view filter) {
  auto parsed = logging::parse_filter(filter);
  return parsed && logging::install_subscriber(std::move(*parsed), false, fd, STDERR_FILENO);
}

}  // namespace tamble::test
