/*
 * Runs a table of compression errors through display() and debug() and compares both texts
 * exactly. The table covers the case without files, errors built from an errno value, and custom
 * errors that carry a kind and a message.
 */
#include "engine/base/compression_error.h"

#include <gtest/gtest.h>

#include <cerrno>

namespace tamble {
namespace {

TEST(CompressionError, DisplayAndDebugTexts) {
  struct Case {
    CompressionError error;
    const char* display;
    const char* debug;
  };
  // The expected numbers and messages are those of Linux, where EHOSTDOWN is 112. That row also
  // shows that an errno value without a kind of its own reads Uncategorized, while its number and
  // message are kept.
  const Case cases[] = {
      {NoFiles{}, "No files found to compress", "NoFiles"},
      {IoError::from_errno(ENOENT), "IO error: No such file or directory (os error 2)",
       "Io(Os { code: 2, kind: NotFound, message: \"No such file or directory\" })"},
      {IoError::from_errno(EISDIR), "IO error: Is a directory (os error 21)",
       "Io(Os { code: 21, kind: IsADirectory, message: \"Is a directory\" })"},
      {IoError::from_errno(EACCES), "IO error: Permission denied (os error 13)",
       "Io(Os { code: 13, kind: PermissionDenied, message: \"Permission denied\" })"},
      {IoError::custom(IoErrorKind::Other, "background task failed"), "IO error: background task failed",
       "Io(Custom { kind: Other, error: \"background task failed\" })"},
      {IoError::custom(IoErrorKind::UnexpectedEof, "Unexpected EOF"), "IO error: Unexpected EOF",
       "Io(Custom { kind: UnexpectedEof, error: \"Unexpected EOF\" })"},
      {IoError::from_errno(EHOSTDOWN), "IO error: Host is down (os error 112)",
       "Io(Os { code: 112, kind: Uncategorized, message: \"Host is down\" })"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.error.display(), c.display);
    EXPECT_EQ(c.error.debug(), c.debug);
  }
}

}  // namespace
}  // namespace tamble
