#pragma once
// The text line of a log entry as the application's log handler writes it to
// the console and the log files, and the text of an entry's call stack.
#include <cstdint>

#include "generic/core/string.h"
#include "generic/logging/log_entry.h"

namespace vhcore {

class STRING_BUILDER;

// The parts the entry's flags ask for: the time since the log manager
// started ("/MM:SS.ss"), the channel name, the level tag with the thread id
// and name, the pieces, the source context and the call stack; "\n" at the
// end when asked.
STRING format_log_line(const LOG_ENTRY* entry, bool with_newline);
// The same, measured at the given performance-counter value.
STRING format_log_line_at(const LOG_ENTRY* entry, bool with_newline, int64_t now_ticks);

// "\n\n" when the builder holds text, then "name(line)\n" for each of the
// first max_frames frames (all for 0) that has a name.
void append_call_stack_text(STRING_BUILDER& builder, const LOG_ENTRY* entry, uint32_t max_frames);

}  // namespace vhcore
