// The system's own text of an errno value, shared by the engine's errors
// and the logging diagnostics.
#pragma once

#include <string>

namespace tamble {

// "No such file or directory" for ENOENT; thread-safe.
std::string errno_text(int code);

}  // namespace tamble
