// Errors of a pass, carried as values: a failed file's IoError, or no file
// at all.
#pragma once

#include "engine/base/io_error.h"

#include <string>
#include <variant>

namespace tamble {

struct NoFiles {};

// An encoding job threw: a fault of the run, not a failure of its file.
struct EncodingFault {
  std::string what;
};

class CompressionError {
 public:
  CompressionError(IoError io) : value_(std::move(io)) {}  // NOLINT: an Io error
  CompressionError(NoFiles) : value_(NoFiles{}) {}         // NOLINT

  bool is_no_files() const { return std::holds_alternative<NoFiles>(value_); }
  const IoError* io() const { return std::get_if<IoError>(&value_); }

  // "IO error: ..." or "No files found to compress".
  std::string display() const;
  // "Io(...)" or "NoFiles".
  std::string debug() const;

 private:
  std::variant<IoError, NoFiles> value_;
};

}  // namespace tamble
