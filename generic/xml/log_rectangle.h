#pragma once
// A float rectangle as readable text in a log entry.
#include "generic/logging/log_entry.h"
#include "platform/geometry/rectangle_f32.h"

namespace vhcore {

// Appends "(pos:X,Y size:W x H>" with two decimals each; answers the entry.
LOG_ENTRY* log_append_rectangle(LOG_ENTRY* entry, const RECTANGLE_F32& rectangle);

}  // namespace vhcore
