#include "lib/fatal_stop.h"

#include <unistd.h>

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
  for (std::size_t done = 0; done < report.size();) {
    const ssize_t n = ::write(STDERR_FILENO, report.data() + done, report.size() - done);
    if (n <= 0) break;
    done += static_cast<std::size_t>(n);
  }
  throw FatalStop(text);
}

}  // namespace tamble
