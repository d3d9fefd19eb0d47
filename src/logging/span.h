// The spans current on the calling thread, as context for its events.
#pragma once

#include "logging/format.h"

#include <span>

namespace tamble::logging {

// Outermost first. Valid until this thread enters or leaves a span.
std::span<const SpanData* const> current_spans();

}  // namespace tamble::logging
