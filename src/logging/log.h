// The logging facade that the run and the engine emit through.
//
// One process-wide subscriber, installed by install_logging(), filters every
// emission and writes each enabled event as one console line to standard
// output. Before it is installed, nothing is enabled and nothing is written.
// Every function here may be called from any thread.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string_view>

namespace tamble::logging {

enum class LogLevel : std::uint8_t { Trace, Debug, Info, Warn, Error };

// One named field of an event or span. The value is already rendered: its
// display text or its debug text, whichever the field is declared with.
struct Field {
  std::string_view name;
  std::string_view value;
};

// Reads NO_COLOR and TAMBLE_LOG and installs the process-wide subscriber.
// Only the first call of the process installs; later calls (and calls that
// lose a race with the first) change nothing. Diagnostics about an ignored
// TAMBLE_LOG value go to standard error. Lines and diagnostics go through
// the private copies of standard output and standard error taken when the
// library loaded, never through fds 1 and 2 themselves.
void install_logging();

// Whether an event of this level and target, carrying fields of these
// names, would be written. Ask before rendering any field value.
bool event_enabled(LogLevel level, std::string_view target, std::initializer_list<std::string_view> field_names);

// Writes one event, with the spans current on this thread as its context.
// The caller has checked event_enabled() for the same level, target and
// field names.
void emit_event(LogLevel level, std::string_view target, std::initializer_list<Field> fields);

// A plain text record, bridged into an event whose fields are `message`
// and the hidden log.target, log.module_path, log.file and log.line.
// Checks the filter itself.
void log_record(LogLevel level, std::string_view target, std::string_view message, std::string_view module_path,
                std::string_view file, unsigned line);

struct SpanData;

// A span: context for the events emitted while it is entered. A span the
// filter does not enable is empty; entering it changes nothing.
class Span {
 public:
  // Creates the span when the filter enables it (fields are rendered once,
  // here); otherwise returns an empty span.
  static Span open(LogLevel level, std::string_view name, std::string_view target, std::initializer_list<Field> fields);

  Span() = default;
  explicit operator bool() const { return data_ != nullptr; }

  // Keeps the span current on this thread for its lifetime. Never hold one
  // across a suspension point: the coroutine may resume on another thread.
  class Entered {
   public:
    Entered(const Entered&) = delete;
    Entered& operator=(const Entered&) = delete;
    ~Entered();

   private:
    friend class Span;
    explicit Entered(const SpanData* data) : data_(data) {}
    const SpanData* data_;
  };

  [[nodiscard]] Entered enter() const;

 private:
  explicit Span(std::shared_ptr<const SpanData> data) : data_(std::move(data)) {}
  std::shared_ptr<const SpanData> data_;
};

}  // namespace tamble::logging
