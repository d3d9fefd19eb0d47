/*
 * Reorders the found files in place by descending size.
 */
#include "engine/pass/admission.h"

#include <algorithm>

namespace tamble {

void order_for_admission(std::vector<FoundFile>& files) {
  // Must stay strict: >= would break the ordering std::stable_sort requires.
  std::stable_sort(files.begin(), files.end(), [](const FoundFile& a, const FoundFile& b) { return a.size > b.size; });
}

}  // namespace tamble
