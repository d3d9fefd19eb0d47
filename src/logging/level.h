// Levels and level limits: what a filter directive lets through.
#pragma once

#include "logging/log.h"

#include <cstdint>
#include <optional>
#include <string_view>

namespace tamble::logging {

// A level limit, numbered as the filter text numbers it: 0 lets nothing
// through, 5 everything. A larger value is more verbose.
enum class LevelLimit : std::uint8_t { Off, Error, Warn, Info, Debug, Trace };

// The most verbose limit that still lets `level` through.
constexpr LevelLimit limit_of(LogLevel level) { return static_cast<LevelLimit>(5 - static_cast<int>(level)); }

// Whether an event or span at `level` gets through `limit`.
constexpr bool passes(LogLevel level, LevelLimit limit) { return limit_of(level) <= limit; }

// Parses a level limit: "off", "error", "warn", "info", "debug", "trace" in
// any ASCII case, a decimal 0-5 with an optional leading "+", or the empty
// text, which means ERROR. Anything else is not a level limit.
std::optional<LevelLimit> parse_level_limit(std::string_view text);

}  // namespace tamble::logging
