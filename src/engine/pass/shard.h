// Which files a shard of a run compresses (the `shard` option, "k/n"): n CI
// jobs each take one shard of a tree and fill their caches with it.
#pragma once

#include "engine/base/options.h"
#include "engine/tree/find_files.h"

#include <string_view>
#include <vector>

namespace tamble {

// Whether the file whose path below the root is `relative` ("js/app.js")
// falls in `shard`: by the XXH3-64 digest of those bytes modulo the shard
// count, the same on every machine, architecture and spelling of the root.
bool in_shard(std::string_view relative, Options::Shard shard);

// Keeps, in their order, the files of `files` that fall in `shard`.
void keep_shard(std::vector<FoundFile>& files, Options::Shard shard);

}  // namespace tamble
