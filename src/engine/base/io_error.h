// An operating-system I/O error, or a failure of that kind without an
// errno: the error value of every file operation of the engine.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tamble {

// The kind of an I/O error, shown by its name in the debug text: the kind
// of an errno value, or that of a failure without one.
enum class IoErrorKind : std::uint8_t {
  NotFound,
  PermissionDenied,
  ConnectionRefused,
  ConnectionReset,
  AlreadyExists,
  WouldBlock,
  NotADirectory,
  IsADirectory,
  DirectoryNotEmpty,
  ReadOnlyFilesystem,
  FilesystemLoop,
  StaleNetworkFileHandle,
  InvalidInput,
  TimedOut,
  StorageFull,
  NotSeekable,
  FilesystemQuotaExceeded,
  FileTooLarge,
  ResourceBusy,
  ExecutableFileBusy,
  Deadlock,
  CrossesDevices,
  TooManyLinks,
  InvalidFilename,
  ArgumentListTooLong,
  Interrupted,
  Unsupported,
  OutOfMemory,
  BrokenPipe,
  UnexpectedEof,
  Other,
  Uncategorized,
};

// "NotFound", "PermissionDenied", "Other".
std::string_view kind_name(IoErrorKind kind);
// The kind of an errno value; Uncategorized when it has none of its own.
IoErrorKind io_error_kind(int code);

// An I/O error: an operating-system error number, or a kind with a text of
// its own (for failures that have no errno, such as an encoder fault).
class IoError {
 public:
  static IoError from_errno(int code) { return IoError(code, io_error_kind(code), {}); }
  static IoError custom(IoErrorKind kind, std::string message) { return IoError(0, kind, std::move(message)); }

  int os_code() const { return code_; }  // 0 for a custom error
  IoErrorKind kind() const { return kind_; }
  bool operator==(const IoError&) const = default;
  bool is_os() const { return code_ != 0; }

  // "No such file or directory (os error 2)", or the custom text.
  std::string display() const;
  // Os { code: 2, kind: NotFound, message: "No such file or directory" }
  // or Custom { kind: Other, error: "background task failed" }.
  std::string debug() const;

 private:
  IoError(int code, IoErrorKind kind, std::string message) : code_(code), kind_(kind), message_(std::move(message)) {}
  int code_;
  IoErrorKind kind_;
  std::string message_;
};

}  // namespace tamble
