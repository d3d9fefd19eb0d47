// Errors of the compression engine, carried as values.
#pragma once

#include <string>
#include <variant>

namespace tamble {

// An I/O error: an operating-system error number, or a kind with a text of
// its own (for failures that have no errno, such as an encoder fault).
class IoError {
 public:
  static IoError from_errno(int code) { return IoError(code, {}, {}); }
  static IoError custom(std::string kind, std::string message) {
    return IoError(0, std::move(kind), std::move(message));
  }

  int os_code() const { return code_; }  // 0 for a custom error
  bool operator==(const IoError&) const = default;
  bool is_os() const { return code_ != 0; }

  // "No such file or directory (os error 2)", or the custom text.
  std::string display() const;
  // Os { code: 2, kind: NotFound, message: "No such file or directory" }
  // or Custom { kind: Other, error: "background task failed" }.
  std::string debug() const;

 private:
  IoError(int code, std::string kind, std::string message)
      : code_(code), kind_(std::move(kind)), message_(std::move(message)) {}
  int code_;
  std::string kind_;
  std::string message_;
};

// The symbolic kind name of an errno value ("NotFound", "PermissionDenied").
std::string_view error_kind_name(int code);

struct NoFiles {};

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
