// The pass of dictionary-compressed siblings: for each pair of a file of
// the tree and a dictionary (its previous version), "<file>.<id>.dcb" (and
// ".dcz"), <id> the dictionary's SHA-256 in lowercase hexadecimal.
#pragma once

#include "engine/base/delta_format.h"
#include "engine/base/options.h"
#include "engine/pass/compressor.h"

#include <asio/awaitable.hpp>

#include <string>
#include <string_view>
#include <vector>

namespace tamble {

// "app.js.<64 hex digits>.dcb": the sibling of `name` for a dictionary of
// that digest.
std::string delta_sibling_name(std::string_view name, std::string_view digest_hex, DeltaFormat format);

// Runs on runtime worker threads, after the ordinary passes of the run
// (their siblings are what a delta must beat). Each pair is opened and
// sized on the I/O pool, admitted by the runtime's memory admission with
// its estimate, read (the file from the tree, one name at a time without
// links; the dictionary from its path, never written), encoded in every
// format of `formats` on the compute pool, each stream decoded against the
// dictionary and compared with the file, and written as a sibling like the
// ordinary ones (atomically, with the file's permissions) when it is
// smaller than the file and than the file's ordinary sibling of the same
// encoder where one stands; a stale delta of that name is removed
// otherwise. A pair that fails is logged at ERROR and the run goes on.
asio::awaitable<void> compress_deltas(Compressor compressor, std::vector<Options::DictionaryPair> pairs,
                                      std::vector<DeltaFormat> formats);

}  // namespace tamble
