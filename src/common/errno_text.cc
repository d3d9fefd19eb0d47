#include "common/errno_text.h"

#include <cstring>

namespace tamble {

std::string errno_text(int code) {
  char buffer[256];
  // GNU strerror_r returns the text, which may or may not be in `buffer`.
  return strerror_r(code, buffer, sizeof buffer);
}

}  // namespace tamble
