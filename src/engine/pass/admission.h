// The order in which a pass admits its files.
#pragma once

#include "engine/tree/find_files.h"

#include <vector>

namespace tamble {

// Runs on an I/O pool thread, after the walk. Largest first, so that the longest encodings start at once and the end of
// a pass is not one large file encoding alone; files of equal size keep walk
// order. No output depends on it: the siblings are the same bytes and the
// per-file ERROR lines name no file.
void order_for_admission(std::vector<FoundFile>& files);

}  // namespace tamble
