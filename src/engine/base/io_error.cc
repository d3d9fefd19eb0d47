/*
 * Turns errno values into error kinds and renders IoError as user text or debug text. An error
 * built from an errno gets its kind here once, at construction, and keeps no message: its text is
 * looked up from the code each time it is rendered. A custom error has code 0 and brings its own
 * kind and message. Both renderers branch on that code, so 0 can't stand for an operating-system
 * error.
 */
#include "engine/base/io_error.h"

#include "common/errno_text.h"

#include <cerrno>

namespace tamble {
namespace {

// Escapes only quotes and backslashes, so a"b becomes "a\"b"; other characters, newlines included,
// pass through unchanged.
std::string quoted(const std::string& text) {
  std::string out = "\"";
  for (char c : text) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  out += '"';
  return out;
}

}  // namespace

// Several codes may share a kind, so the kind can't be turned back into a code; IoError keeps
// both. UnexpectedEof and Other are never returned here: they reach an error only through
// IoError::custom.
IoErrorKind io_error_kind(int code) {
  switch (code) {
    case ENOENT:
      return IoErrorKind::NotFound;
    case EPERM:
    case EACCES:
      return IoErrorKind::PermissionDenied;
    case ECONNREFUSED:
      return IoErrorKind::ConnectionRefused;
    case ECONNRESET:
      return IoErrorKind::ConnectionReset;
    case EEXIST:
      return IoErrorKind::AlreadyExists;
    // On Linux EWOULDBLOCK has the same value, so a case of its own would be a duplicate label and
    // not compile.
    case EAGAIN:
      return IoErrorKind::WouldBlock;
    case ENOTDIR:
      return IoErrorKind::NotADirectory;
    case EISDIR:
      return IoErrorKind::IsADirectory;
    case ENOTEMPTY:
      return IoErrorKind::DirectoryNotEmpty;
    case EROFS:
      return IoErrorKind::ReadOnlyFilesystem;
    case ELOOP:
      return IoErrorKind::FilesystemLoop;
    case ESTALE:
      return IoErrorKind::StaleNetworkFileHandle;
    case EINVAL:
      return IoErrorKind::InvalidInput;
    case ETIMEDOUT:
      return IoErrorKind::TimedOut;
    case ENOSPC:
      return IoErrorKind::StorageFull;
    case ESPIPE:
      return IoErrorKind::NotSeekable;
    case EDQUOT:
      return IoErrorKind::FilesystemQuotaExceeded;
    case EFBIG:
      return IoErrorKind::FileTooLarge;
    case EBUSY:
      return IoErrorKind::ResourceBusy;
    case ETXTBSY:
      return IoErrorKind::ExecutableFileBusy;
    case EDEADLK:
      return IoErrorKind::Deadlock;
    case EXDEV:
      return IoErrorKind::CrossesDevices;
    case EMLINK:
      return IoErrorKind::TooManyLinks;
    case ENAMETOOLONG:
      return IoErrorKind::InvalidFilename;
    case E2BIG:
      return IoErrorKind::ArgumentListTooLong;
    case EINTR:
      return IoErrorKind::Interrupted;
    case ENOSYS:
      return IoErrorKind::Unsupported;
    case ENOMEM:
      return IoErrorKind::OutOfMemory;
    case EPIPE:
      return IoErrorKind::BrokenPipe;
    default:
      return IoErrorKind::Uncategorized;
  }
}

// The views point at string literals and stay valid for the whole run. With no default case, a
// compiler that checks switches over enums can warn when a new kind has no name here.
std::string_view kind_name(IoErrorKind kind) {
  switch (kind) {
    case IoErrorKind::NotFound:
      return "NotFound";
    case IoErrorKind::PermissionDenied:
      return "PermissionDenied";
    case IoErrorKind::ConnectionRefused:
      return "ConnectionRefused";
    case IoErrorKind::ConnectionReset:
      return "ConnectionReset";
    case IoErrorKind::AlreadyExists:
      return "AlreadyExists";
    case IoErrorKind::WouldBlock:
      return "WouldBlock";
    case IoErrorKind::NotADirectory:
      return "NotADirectory";
    case IoErrorKind::IsADirectory:
      return "IsADirectory";
    case IoErrorKind::DirectoryNotEmpty:
      return "DirectoryNotEmpty";
    case IoErrorKind::ReadOnlyFilesystem:
      return "ReadOnlyFilesystem";
    case IoErrorKind::FilesystemLoop:
      return "FilesystemLoop";
    case IoErrorKind::StaleNetworkFileHandle:
      return "StaleNetworkFileHandle";
    case IoErrorKind::InvalidInput:
      return "InvalidInput";
    case IoErrorKind::TimedOut:
      return "TimedOut";
    case IoErrorKind::StorageFull:
      return "StorageFull";
    case IoErrorKind::NotSeekable:
      return "NotSeekable";
    case IoErrorKind::FilesystemQuotaExceeded:
      return "FilesystemQuotaExceeded";
    case IoErrorKind::FileTooLarge:
      return "FileTooLarge";
    case IoErrorKind::ResourceBusy:
      return "ResourceBusy";
    case IoErrorKind::ExecutableFileBusy:
      return "ExecutableFileBusy";
    case IoErrorKind::Deadlock:
      return "Deadlock";
    case IoErrorKind::CrossesDevices:
      return "CrossesDevices";
    case IoErrorKind::TooManyLinks:
      return "TooManyLinks";
    case IoErrorKind::InvalidFilename:
      return "InvalidFilename";
    case IoErrorKind::ArgumentListTooLong:
      return "ArgumentListTooLong";
    case IoErrorKind::Interrupted:
      return "Interrupted";
    case IoErrorKind::Unsupported:
      return "Unsupported";
    case IoErrorKind::OutOfMemory:
      return "OutOfMemory";
    case IoErrorKind::BrokenPipe:
      return "BrokenPipe";
    case IoErrorKind::UnexpectedEof:
      return "UnexpectedEof";
    case IoErrorKind::Other:
      return "Other";
    case IoErrorKind::Uncategorized:
      return "Uncategorized";
  }
  // Reached only by a value outside the enumerators, such as one made by a cast.
  return "Uncategorized";
}

std::string IoError::display() const {
  // The stored message serves custom errors only; from_errno leaves it empty, so from_errno(0)
  // would display as an empty string.
  if (!is_os()) return message_;
  return errno_text(code_) + " (os error " + std::to_string(code_) + ")";
}

std::string IoError::debug() const {
  // The custom message is quoted and escaped, while display() returns it raw. A kind of
  // UnexpectedEof with the text Unexpected EOF gives Custom { kind: UnexpectedEof, error:
  // "Unexpected EOF" }.
  if (!is_os()) return "Custom { kind: " + std::string(kind_name(kind_)) + ", error: " + quoted(message_) + " }";
  return "Os { code: " + std::to_string(code_) + ", kind: " + std::string(kind_name(kind_)) +
         ", message: " + quoted(errno_text(code_)) + " }";
}

}  // namespace tamble
