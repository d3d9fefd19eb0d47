/*
 * Pins the exact display and debug texts of compression errors in one table, where each row builds
 * an error and names both strings expected from it.
 */
#include "engine/compression_error.h"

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
  // The errno rows spell out Linux numbers and libc messages as literals, ENOENT being 2 for
  // example, so a change in either the number or the wording shows up here.
  const Case cases[] = {
      {NoFiles{}, "No files found to compress", "NoFiles"},
      {IoError::from_errno(ENOENT), "IO error: No such file or directory (os error 2)",
       "Io(Os { code: 2, kind: NotFound, message: \"No such file or directory\" })"},
      {IoError::from_errno(EISDIR), "IO error: Is a directory (os error 21)",
       "Io(Os { code: 21, kind: IsADirectory, message: \"Is a directory\" })"},
      {IoError::from_errno(EACCES), "IO error: Permission denied (os error 13)",
       "Io(Os { code: 13, kind: PermissionDenied, message: \"Permission denied\" })"},
      {IoError::custom("Other", "background task failed"), "IO error: background task failed",
       "Io(Custom { kind: Other, error: \"background task failed\" })"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.error.display(), c.display);
    EXPECT_EQ(c.error.debug(), c.debug);
  }
}

}  // namespace
}  // namespace tamble
