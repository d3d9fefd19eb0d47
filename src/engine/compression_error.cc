/*
 * Turns engine errors into text in two forms, a message for people and a structured debug form. A
 * CompressionError adds its own wrapper and leaves the rest to the IoError it holds, which works
 * from its errno or from its stored kind and message. System texts are looked up on each call, not
 * kept in the error.
 */
#include "engine/compression_error.h"

#include <cerrno>
#include <cstring>

namespace tamble {
namespace {

std::string os_message(int code) {
  char buffer[256];
  // GNU strerror_r returns the text, which may or may not be in `buffer`.
  return strerror_r(code, buffer, sizeof buffer);
}

// Escapes only quotes and backslashes: a"b becomes "a\"b", while a line break passes through as it
// is.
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

// The views point at string literals, so they stay valid after the error is gone. EAGAIN also
// covers EWOULDBLOCK, which has the same value on Linux, where a second case for it would not
// compile.
std::string_view error_kind_name(int code) {
  switch (code) {
    case ENOENT: return "NotFound";
    case EPERM:
    case EACCES: return "PermissionDenied";
    case ECONNREFUSED: return "ConnectionRefused";
    case ECONNRESET: return "ConnectionReset";
    case EEXIST: return "AlreadyExists";
    case EAGAIN: return "WouldBlock";
    case ENOTDIR: return "NotADirectory";
    case EISDIR: return "IsADirectory";
    case ENOTEMPTY: return "DirectoryNotEmpty";
    case EROFS: return "ReadOnlyFilesystem";
    case ELOOP: return "FilesystemLoop";
    case ESTALE: return "StaleNetworkFileHandle";
    case EINVAL: return "InvalidInput";
    case ETIMEDOUT: return "TimedOut";
    case ENOSPC: return "StorageFull";
    case ESPIPE: return "NotSeekable";
    case EDQUOT: return "FilesystemQuotaExceeded";
    case EFBIG: return "FileTooLarge";
    case EBUSY: return "ResourceBusy";
    case ETXTBSY: return "ExecutableFileBusy";
    case EDEADLK: return "Deadlock";
    case EXDEV: return "CrossesDevices";
    case EMLINK: return "TooManyLinks";
    case ENAMETOOLONG: return "InvalidFilename";
    case E2BIG: return "ArgumentListTooLong";
    case EINTR: return "Interrupted";
    case ENOSYS: return "Unsupported";
    case ENOMEM: return "OutOfMemory";
    case EPIPE: return "BrokenPipe";
    default: return "Uncategorized";
  }
}

std::string IoError::display() const {
  if (!is_os()) return message_;
  return os_message(code_) + " (os error " + std::to_string(code_) + ")";
}

std::string IoError::debug() const {
  if (!is_os()) return "Custom { kind: " + kind_ + ", error: " + quoted(message_) + " }";
  return "Os { code: " + std::to_string(code_) + ", kind: " + std::string(error_kind_name(code_)) +
         ", message: " + quoted(os_message(code_)) + " }";
}

std::string CompressionError::display() const {
  if (is_no_files()) return "No files found to compress";
  // io() is null for NoFiles, so the check above has to come before this dereference.
  return "IO error: " + io()->display();
}

std::string CompressionError::debug() const {
  if (is_no_files()) return "NoFiles";
  return "Io(" + io()->debug() + ")";
}

}  // namespace tamble
