// Removing a sibling whose file is gone (the opt-in removeOrphans).
#pragma once

#include "engine/base/io_error.h"
#include "engine/tree/find_files.h"
#include "engine/tree/tree.h"

#include <cstdint>
#include <expected>
#include <optional>
#include <string_view>

namespace tamble {

// Blocking; I/O pool thread. Removes the orphan the walk listed (its name
// ends in `suffix`), reached from `tree` one name at a time without
// following links, if it still is one: a regular file whose name without
// `suffix` is not in its directory. True when it was removed, false when it
// no longer is an orphan (gone, its file back, something else in its
// place, or, with `kept_since_ms`, modified or changed at or after that
// time in milliseconds since the epoch); an error when its directory cannot
// be reached or it cannot be removed. Only that name goes: a link's target
// never does.
std::expected<bool, IoError> remove_orphan(const Tree& tree, const FoundFile& orphan, std::string_view suffix,
                                           std::optional<std::uint64_t> kept_since_ms = std::nullopt);

}  // namespace tamble
