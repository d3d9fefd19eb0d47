// Names of this process's temporary files, unique across its threads and,
// as far as chance allows, across processes.
#pragma once

#include <string>
#include <string_view>

namespace tamble {

// "<prefix><pid>-<counter><suffix>". The counter starts at a random value:
// a killed process may have left files under its names, and a later
// process often gets the same PID (in a container, every time). Any thread.
std::string temporary_name(std::string_view prefix, std::string_view suffix);

}  // namespace tamble
