#include "logging/subscriber.h"

#include "common/utf8.h"
#include "logging/debug_string.h"
#include "logging/sink.h"
#include "logging/span.h"
#include "logging/standard_streams.h"

#include <atomic>
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <mutex>

namespace tamble::logging {
namespace {

constexpr char kFilterVariable[] = "TAMBLE_LOG";
constexpr char kWriteErrorsVariable[] = "TAMBLE_LOG_WRITE_ERRORS";

// Process-wide state is constant-initialised and trivially destructible,
// and the subscriber is never freed: runtime threads may still log while
// exit() runs static destructors.
std::once_flag g_install_once;
std::atomic<Subscriber*> g_installed{nullptr};
// The bridge's short cut: plain records more verbose than any directive are
// dropped before the filter is asked. OFF until installed.
std::atomic<LevelLimit> g_record_max_level{LevelLimit::Off};

void publish(Subscriber* subscriber) {
  g_installed.store(subscriber, std::memory_order_release);
  g_record_max_level.store(subscriber->filter().max_level(), std::memory_order_release);
}

std::optional<std::string_view> environment(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr) return std::nullopt;
  return std::string_view(value);
}

}  // namespace

std::shared_ptr<const SpanData> Subscriber::new_span(LogLevel level, std::string_view name, std::string_view target,
                                                     std::span<const Field> fields) const {
  auto span = std::make_shared<SpanData>(SpanData{level, std::string(name), std::string(target), {}});
  append_fields(span->fields, fields, colour_);
  return span;
}

void Subscriber::emit(const Event& event) { sink_.write_line(format_line(event, current_spans(), colour_)); }

Settings settings_from(std::optional<std::string_view> no_color, std::optional<std::string_view> log_filter,
                       std::optional<std::string_view> write_errors) {
  Settings settings;
  // Any other value keeps the default: one diagnostic per lost line.
  settings.stop_on_write_failure = write_errors == "stop";
  // Only a non-empty, valid UTF-8 NO_COLOR turns colours off; where the
  // output goes does not matter.
  settings.colour = !(no_color && !no_color->empty() && is_valid_utf8(*no_color));

  LogFilter everything_at_info;
  everything_at_info.add(FilterDirective{std::nullopt, {}, LevelLimit::Info});

  if (!log_filter) {
    settings.filter = std::move(everything_at_info);
  } else if (!is_valid_utf8(*log_filter)) {
    settings.diagnostics = "Ignoring `";
    settings.diagnostics += kFilterVariable;
    settings.diagnostics += "`: environment variable was not valid unicode: ";
    append_debug_string(settings.diagnostics, *log_filter);
    settings.diagnostics += '\n';
    settings.filter = std::move(everything_at_info);
  } else if (std::expected<LogFilter, std::string> parsed = parse_filter(*log_filter)) {
    settings.filter = std::move(*parsed);
  } else {
    // An unusable value silences logging rather than guessing what was meant.
    settings.diagnostics = "Ignoring `";
    settings.diagnostics += kFilterVariable;
    settings.diagnostics += '=';
    append_debug_string(settings.diagnostics, *log_filter);
    settings.diagnostics += "`: ";
    settings.diagnostics += parsed.error();
    settings.diagnostics += '\n';
  }
  return settings;
}

Subscriber* installed_subscriber() { return g_installed.load(std::memory_order_acquire); }

bool install_subscriber(LogFilter filter, bool colour, int fd, int diagnostic_fd) {
  bool installed = false;
  std::call_once(g_install_once, [&] {
    publish(new Subscriber(std::move(filter), colour, fd, diagnostic_fd));
    installed = true;
  });
  return installed;
}

void install_logging_to(int fd, int diagnostic_fd) {
  std::call_once(g_install_once, [&] {
    Settings settings =
        settings_from(environment("NO_COLOR"), environment(kFilterVariable), environment(kWriteErrorsVariable));
    write_best_effort(diagnostic_fd, settings.diagnostics);
    publish(
        new Subscriber(std::move(settings.filter), settings.colour, fd, diagnostic_fd, settings.stop_on_write_failure));
  });
}

// Runs on a runtime worker thread, at the start of every run. Concurrent
// callers wait for the first, so a second run starting meanwhile logs
// through the subscriber the first one installs.
void install_logging() { install_logging_to(standard_output(), standard_error()); }

bool event_enabled(LogLevel level, std::string_view target, std::initializer_list<std::string_view> field_names) {
  Subscriber* subscriber = installed_subscriber();
  return subscriber != nullptr && subscriber->event_enabled(level, target, field_names);
}

void emit_event(LogLevel level, std::string_view target, std::initializer_list<Field> fields) {
  if (Subscriber* subscriber = installed_subscriber()) {
    subscriber->emit(Event{level, target, {fields.begin(), fields.size()}});
  }
}

void log_record(LogLevel level, std::string_view target, std::string_view message, std::string_view module_path,
                std::string_view file, unsigned line) {
  if (!passes(level, g_record_max_level.load(std::memory_order_acquire))) return;
  Subscriber* subscriber = installed_subscriber();
  if (subscriber == nullptr ||
      !subscriber->event_enabled(level, target, {"message", "log.target", "log.module_path", "log.file", "log.line"})) {
    return;
  }
  char line_text[12];
  auto [end, ec] = std::to_chars(line_text, line_text + sizeof line_text, line);
  const Field fields[] = {
      {"message", message},
      {"log.target", target},
      {"log.module_path", module_path},
      {"log.file", file},
      {"log.line", std::string_view(line_text, end)},
  };
  subscriber->emit(Event{level, target, fields});
}

}  // namespace tamble::logging
