// Temporary stand-in until the subscriber lands: prints message fields.
#include "logging/log.h"

#include <cstdio>
#include <string>

namespace tamble::logging {

struct SpanData {};

void install_logging() {}
// Says yes whatever the level, target or names, so a caller that asks first goes on to render its
// fields.
bool event_enabled(LogLevel, std::string_view, std::initializer_list<std::string_view>) { return true; }
void emit_event(LogLevel, std::string_view target, std::initializer_list<Field> fields) {
  // Target "a" with field x=1 gives "a x=1"; the level is dropped and values are not quoted.
  std::string line(target);
  for (const auto& f : fields) { line += ' '; line += f.name; line += '='; line += f.value; }
  line += '\n';
  std::fwrite(line.data(), 1, line.size(), stdout);
}
void log_record(LogLevel level, std::string_view target, std::string_view message, std::string_view,
                std::string_view, unsigned) {
  emit_event(level, target, {{"message", message}});
}
// The span is empty, so enter() builds its guard around a null pointer.
Span Span::open(LogLevel, std::string_view, std::string_view, std::initializer_list<Field>) { return {}; }
Span::Entered::~Entered() = default;
Span::Entered Span::enter() const { return Entered(data_.get()); }

}  // namespace tamble::logging
