#pragma once
// Keeps each log channel's switches and level in the settings section
// "channels" under the channel's name. Channels the user never changed follow
// the program's defaults on every start; a record marked
// "log_settings_are_not_default" keeps the user's values. The handler accepts
// no entry: it only listens to channel notifications.
#include <cstdint>
#include "generic/logging/log_manager.h"
#include "generic/object/property_record.h"

namespace vhapplication {

class LOG_HANDLER_CHANNEL_SETTINGS : public vhcore::LOG_HANDLER {
public:
    // With store_settings false stored records are applied but none written.
    explicit LOG_HANDLER_CHANNEL_SETTINGS(bool store_settings = true) : store_settings(store_settings) {}

    uint32_t write_entry(vhcore::LOG_ENTRY* /*entry*/) override { return 0; }
    bool accepts_entry(vhcore::LOG_ENTRY* /*entry*/) override { return false; }
    bool needs_owner_thread(vhcore::LOG_ENTRY* /*entry*/) override { return true; }
    void on_channel_registered(vhcore::LOG_CHANNEL* channel) override { channel_registered(channel); }
    void on_channel_changed(vhcore::LOG_CHANNEL* channel) override { on_channel_released(channel); }

    void channel_registered(vhcore::LOG_CHANNEL* channel);
    void on_channel_released(vhcore::LOG_CHANNEL* channel);
    void store_channel_settings(vhcore::LOG_CHANNEL* channel, bool forced);

    bool store_settings;
};

// The channel's flags and level as a settings record: "log_enabled" ..
// "log_show_date" as bools, then "log_level" as its name.
vhcore::RECORD make_channel_settings_record(const vhcore::LOG_CHANNEL* channel);

// Sets the channel's stored flag bits and level from a settings record; the
// bits without a key (registration among them) are kept.
void apply_log_channel_record(vhcore::LOG_CHANNEL* channel, const vhcore::RECORD& record);

}  // namespace vhapplication
