// The process-wide subscriber: the filter in front of the span factory and
// the console sink, installed once per process.
#pragma once

#include "logging/filter.h"
#include "logging/format.h"
#include "logging/sink.h"

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace tamble::logging {

class Subscriber {
 public:
  Subscriber(LogFilter filter, bool colour, int fd, int diagnostic_fd, bool stop_on_write_failure = false)
      : filter_(std::move(filter)), colour_(colour), sink_(fd, diagnostic_fd, stop_on_write_failure) {}

  const LogFilter& filter() const { return filter_; }
  bool colour() const { return colour_; }

  bool event_enabled(LogLevel level, std::string_view target,
                     std::initializer_list<std::string_view> field_names) const {
    return filter_.event_enabled(level, target, field_names);
  }
  bool span_enabled(LogLevel level, std::string_view target) const { return filter_.span_enabled(level, target); }

  // Renders the span's fields now, with this subscriber's colour flag.
  std::shared_ptr<const SpanData> new_span(LogLevel level, std::string_view name, std::string_view target,
                                           std::span<const Field> fields) const;

  // Formats the event with the spans current on this thread and writes it.
  void emit(const Event& event);

 private:
  LogFilter filter_;
  bool colour_;
  Sink sink_;
};

// What install_logging reads from the environment.
struct Settings {
  LogFilter filter;
  bool colour = true;
  // TAMBLE_LOG_WRITE_ERRORS=stop: the first failed write ends the log
  // without a diagnostic (the command's choice for its standard output).
  bool stop_on_write_failure = false;
  std::string diagnostics;  // for standard error, empty when all is well
};

// Derives the settings from the values of NO_COLOR, TAMBLE_LOG and
// TAMBLE_LOG_WRITE_ERRORS (nullopt: unset). Pure, so every case is testable
// without the process environment.
Settings settings_from(std::optional<std::string_view> no_color, std::optional<std::string_view> log_filter,
                       std::optional<std::string_view> write_errors = std::nullopt);

// The installed subscriber, or null before installation. Never freed.
Subscriber* installed_subscriber();

// Installs a subscriber with this filter, colour flag and descriptors
// unless one is installed already; true when this call installed it. It
// shares install_logging()'s once-per-process step, so whichever of the two
// runs first wins. For tests that must not depend on the environment.
bool install_subscriber(LogFilter filter, bool colour, int fd, int diagnostic_fd);

// install_logging() with these descriptors in place of the private copies
// of standard output and standard error. For tests that capture both.
void install_logging_to(int fd, int diagnostic_fd);

}  // namespace tamble::logging
