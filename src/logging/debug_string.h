// The debug form of a text, as the setup diagnostics quote an ignored
// TAMBLE_LOG value: double quotes, backslash escapes, \u{..} for other
// non-printable characters and \xNN for bytes that are not UTF-8.
#pragma once

#include <string>
#include <string_view>

namespace tamble::logging {

void append_debug_string(std::string& out, std::string_view bytes);
std::string debug_string(std::string_view bytes);

}  // namespace tamble::logging
