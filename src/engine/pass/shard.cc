#include "engine/pass/shard.h"

// The header alone: the hash is compiled into this file.
#define XXH_INLINE_ALL
#include <xxhash.h>

#include <algorithm>

namespace tamble {

bool in_shard(std::string_view relative, Options::Shard shard) {
  return XXH3_64bits(relative.data(), relative.size()) % shard.count == shard.index - 1;
}

void keep_shard(std::vector<FoundFile>& files, Options::Shard shard) {
  std::erase_if(files, [shard](const FoundFile& file) {
    return !in_shard(std::string_view(file.path).substr(file.below_root), shard);
  });
}

}  // namespace tamble
