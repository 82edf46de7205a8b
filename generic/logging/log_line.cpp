#include "generic/logging/log_line.h"

#include <cmath>

#include "generic/core/call_stack.h"
#include "generic/core/clock.h"
#include "generic/core/string_builder.h"
#include "generic/logging/log_manager.h"

namespace vhcore {

STRING format_log_line(const LOG_ENTRY* entry, bool with_newline) {
    return format_log_line_at(entry, with_newline, get_tick_count());
}

STRING format_log_line_at(const LOG_ENTRY* entry, bool with_newline, int64_t now_ticks) {
    const uint32_t flags = entry->flags;
    STRING_BUILDER line;
    if (flags & (LOG_SHOW_TIME | LOG_SHOW_CONTEXT)) {
        const double elapsed = ticks_to_seconds(now_ticks - log_manager_start_counter());
        const int32_t minutes = static_cast<int32_t>(elapsed / 60.0);
        line.append_format("/%02d:%05.2f", minutes, std::fmod(elapsed, 60.0));
    }
    if (flags & (LOG_SHOW_NAMES | LOG_SHOW_CONTEXT)) {
        if (!line.is_empty()) line.append(" ");
        if (entry->channel && entry->channel->name) line.append(entry->channel->name);
    }
    if (flags & LOG_SHOW_NAMES) {
        switch (entry->level) {
            case LOG_LEVEL_DEBUG: line.append(" D"); break;
            case LOG_LEVEL_NORMAL: line.append(" N"); break;
            case LOG_LEVEL_CRITICAL: line.append(" C"); break;
            default: break;
        }
        line.append_format(" %05llu ", static_cast<unsigned long long>(entry->thread_id));
        if (entry->thread_name.is_empty())
            line.append("Main Thread");
        else
            line.append_string(entry->thread_name);
        line.append(": ");
    } else if (!line.is_empty()) {
        line.append(" ");
    }
    log_entry_append_text_to(entry, line);
    if (flags & LOG_SHOW_CONTEXT) {
        line.append(" (in ");
        line.append(entry->function ? entry->function : "");
        line.append(", ");
        line.append(entry->file ? entry->file : "");
        line.append_format(", %u)", static_cast<unsigned>(entry->line));
    }
    if (flags & LOG_RECORD_STACK) append_call_stack_text(line, entry, 0);
    if (with_newline) line.append("\n");
    return line.to_string(1);
}

void append_call_stack_text(STRING_BUILDER& builder, const LOG_ENTRY* entry, uint32_t max_frames) {
    if (!builder.is_empty()) builder.append("\n\n");
    uint64_t count = get_call_stack_frame_count(entry->call_stack);
    if (max_frames != 0 && max_frames < count) count = max_frames;
    for (uint64_t i = 0; i < count; ++i) {
        const CALL_STACK_FRAME& frame = entry->call_stack->frames()[i];
        const STRING name = get_call_stack_frame_name(frame);
        if (name.is_empty()) continue;
        builder.append_string(name);
        builder.append_format("(%llu)\n", static_cast<unsigned long long>(get_call_stack_frame_line(frame)));
    }
}

}  // namespace vhcore
