#pragma once
// The handler that applies the per-channel log settings: when a channel is
// registered, the record stored under its name in the settings section
// "channels" sets its flags and level. It accepts no entry.
#include "generic/logging/log_manager.h"

namespace vhcore {
class RECORD;
}

namespace vhapplication {

class LOG_HANDLER_CHANNEL_SETTINGS : public vhcore::LOG_HANDLER {
public:
    uint32_t write_entry(vhcore::LOG_ENTRY* /*entry*/) override { return 0; }
    bool accepts_entry(vhcore::LOG_ENTRY* /*entry*/) override { return false; }
    void on_channel_registered(vhcore::LOG_CHANNEL* channel) override;
};

// Sets the channel's flags and level from a stored channel record. Keys:
// "log_enabled" 0x1, "log_assertion" 0x2, "log_break" 0x4, "log_display" 0x8,
// "log_dialog" 0x10, "log_store_text" 0x20, "log_show_names" 0x40,
// "log_show_time" 0x80, "log_show_context" 0x100, "log_store_immediate"
// 0x1000, "log_record_stack" 0x2000, "log_show_date" 0x2000000; "log_level"
// one of "all", "debug", "normal", "high", "critical", "none".
void apply_log_channel_record(vhcore::LOG_CHANNEL* channel, const vhcore::RECORD& record);

}  // namespace vhapplication
