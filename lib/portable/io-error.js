'use strict';
// The engine's texts of an operating-system error, from a Node.js error:
// its display text ("Is a directory (os error 21)") and its debug text
// (`Os { code: 21, kind: IsADirectory, message: "Is a directory" }`), as the
// native engine writes them with glibc's messages.

const os = require('node:os');
const util = require('node:util');

// glibc's strerror texts for the errors a run meets.
const MESSAGES = {
  EPERM: 'Operation not permitted',
  ENOENT: 'No such file or directory',
  EIO: 'Input/output error',
  ENXIO: 'No such device or address',
  E2BIG: 'Argument list too long',
  EBADF: 'Bad file descriptor',
  EAGAIN: 'Resource temporarily unavailable',
  ENOMEM: 'Cannot allocate memory',
  EACCES: 'Permission denied',
  EBUSY: 'Device or resource busy',
  EEXIST: 'File exists',
  EXDEV: 'Invalid cross-device link',
  ENOTDIR: 'Not a directory',
  EISDIR: 'Is a directory',
  EINVAL: 'Invalid argument',
  ENFILE: 'Too many open files in system',
  EMFILE: 'Too many open files',
  ETXTBSY: 'Text file busy',
  EFBIG: 'File too large',
  ENOSPC: 'No space left on device',
  ESPIPE: 'Illegal seek',
  EROFS: 'Read-only file system',
  EMLINK: 'Too many links',
  EPIPE: 'Broken pipe',
  ENAMETOOLONG: 'File name too long',
  ENOSYS: 'Function not implemented',
  ENOTEMPTY: 'Directory not empty',
  ELOOP: 'Too many levels of symbolic links',
  ESTALE: 'Stale file handle',
  EDQUOT: 'Disk quota exceeded',
  EINTR: 'Interrupted system call',
  ETIMEDOUT: 'Connection timed out',
  EDEADLK: 'Resource deadlock avoided',
  EOPNOTSUPP: 'Operation not supported',
  EBADMSG: 'Bad message',
  EUCLEAN: 'Structure needs cleaning',
  ENODATA: 'No data available',
};

// Linux's numbers of errors that libuv has no name for.
const LINUX_NAMES = { 74: 'EBADMSG', 117: 'EUCLEAN', 61: 'ENODATA' };

// The kind names of the native engine's debug text (io_error.cc).
const KINDS = {
  ENOENT: 'NotFound',
  EPERM: 'PermissionDenied',
  EACCES: 'PermissionDenied',
  EEXIST: 'AlreadyExists',
  EAGAIN: 'WouldBlock',
  ENOTDIR: 'NotADirectory',
  EISDIR: 'IsADirectory',
  ENOTEMPTY: 'DirectoryNotEmpty',
  EROFS: 'ReadOnlyFilesystem',
  ELOOP: 'FilesystemLoop',
  ESTALE: 'StaleNetworkFileHandle',
  EINVAL: 'InvalidInput',
  ETIMEDOUT: 'TimedOut',
  ENOSPC: 'StorageFull',
  ESPIPE: 'NotSeekable',
  EDQUOT: 'FilesystemQuotaExceeded',
  EFBIG: 'FileTooLarge',
  EBUSY: 'ResourceBusy',
  ETXTBSY: 'ExecutableFileBusy',
  EDEADLK: 'Deadlock',
  EXDEV: 'CrossesDevices',
  EMLINK: 'TooManyLinks',
  ENAMETOOLONG: 'InvalidFilename',
  E2BIG: 'ArgumentListTooLong',
  EINTR: 'Interrupted',
  ENOSYS: 'Unsupported',
  ENOMEM: 'OutOfMemory',
  EPIPE: 'BrokenPipe',
};

/**
 * A plain, cloneable value for an error: `{ code: 'EISDIR', errno: 21 }`
 * for an operating-system error, `{ text }` for one with a text of its own.
 */
function errorValue(error) {
  const errno = os.constants.errno[error?.code];
  if (errno !== undefined) return { code: error.code, errno };
  // libuv's "Unknown system error -74": the number is the system's.
  if (Number.isInteger(error?.errno) && error.errno < 0) {
    const number = -error.errno;
    let code = LINUX_NAMES[number];
    try {
      code ??= util.getSystemErrorName(error.errno);
    } catch {}
    return { code: code ?? `E${number}`, errno: number };
  }
  return { text: String(error?.message ?? error) };
}

function message(value) {
  return MESSAGES[value.code] ?? value.code;
}

function quoted(text) {
  return `"${text.replace(/["\\]/g, (c) => `\\${c}`)}"`;
}

/** "Is a directory (os error 21)" */
function displayText(value) {
  return value.text ?? `${message(value)} (os error ${value.errno})`;
}

/** `Os { code: 21, kind: IsADirectory, message: "Is a directory" }` */
function debugText(value) {
  if (value.text !== undefined) return `Custom { kind: Other, error: ${quoted(value.text)} }`;
  return `Os { code: ${value.errno}, kind: ${KINDS[value.code] ?? 'Uncategorized'}, message: ${quoted(message(value))} }`;
}

module.exports = { errorValue, displayText, debugText };
