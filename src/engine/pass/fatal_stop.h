// The one way a run ends abnormally.
#pragma once

#include <source_location>
#include <stdexcept>
#include <string>

namespace tamble {

// Thrown to stop a run fatally; it crosses the runtime as an exception_ptr
// to the run task's completion handler, which rejects the caller's Promise.
class FatalStop : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Writes a report holding `text` and the source location to standard error
// (its private copy taken at load),
// then throws FatalStop(text).
[[noreturn]] void fatal_stop(const std::string& text, std::source_location where = std::source_location::current());

}  // namespace tamble
