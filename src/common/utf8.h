// UTF-8 validity, shared by the file selection and the logging setup.
#pragma once

#include <string_view>

namespace tamble {

// True when `bytes` is well-formed UTF-8: no overlong forms, no surrogates,
// nothing above U+10FFFF, no truncated sequence.
bool is_valid_utf8(std::string_view bytes);

}  // namespace tamble
