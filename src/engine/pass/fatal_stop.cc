#include "engine/pass/fatal_stop.h"

#include "logging/sink.h"
#include "logging/standard_streams.h"

namespace tamble {

void fatal_stop(const std::string& text, std::source_location where) {
  // One write, so that reports of concurrent runs do not interleave.
  std::string report = "orvel-tamble: run stopped at ";
  report += where.file_name();
  report += ':';
  report += std::to_string(where.line());
  report += ":\n";
  report += text;
  report += '\n';
  logging::write_best_effort(logging::standard_error(), report);
  throw FatalStop(text);
}

}  // namespace tamble
