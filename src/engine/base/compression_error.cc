/*
 * Renders the error as text, testing for NoFiles first because io() is null in that case.
 */
#include "engine/base/compression_error.h"

namespace tamble {

std::string CompressionError::display() const {
  if (is_no_files()) return "No files found to compress";
  return "IO error: " + io()->display();
}

std::string CompressionError::debug() const {
  if (is_no_files()) return "NoFiles";
  return "Io(" + io()->debug() + ")";
}

}  // namespace tamble
