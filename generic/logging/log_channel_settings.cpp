#include "generic/logging/log_channel_settings.h"

#include "generic/logging/log_hooks.h"
#include "generic/object/property_record.h"
#include "generic/object/typed_value.h"

namespace vhapplication {

using namespace vhcore;

namespace {

// Bits the settings never touch: registration, dated files and the bits
// without a key.
constexpr uint32_t KEPT_FLAGS = 0xFDFFCE00;

struct FLAG_KEY {
    const char* key;
    uint32_t bit;
};

constexpr FLAG_KEY FLAG_KEYS[] = {
    {"log_assertion", LOG_ASSERTION},     {"log_break", LOG_BREAK},
    {"log_display", LOG_DISPLAY},         {"log_dialog", LOG_DIALOG},
    {"log_store_text", LOG_STORE_TEXT},   {"log_show_names", LOG_SHOW_NAMES},
    {"log_show_time", LOG_SHOW_TIME},     {"log_show_context", LOG_SHOW_CONTEXT},
    {"log_store_immediate", LOG_STORE_IMMEDIATE}, {"log_record_stack", LOG_RECORD_STACK},
    {"log_show_date", LOG_SHOW_DATE},
};

constexpr const char* LEVEL_NAMES[] = {"all", "debug", "normal", "high", "critical", "none"};

const TYPED_VALUE* find_setting(const RECORD& record, const char* key) {
    return record.find_value(SYMBOL::intern(key).get_code());
}

}  // namespace

void apply_log_channel_record(LOG_CHANNEL* channel, const RECORD& record) {
    uint32_t flags = channel->flags & KEPT_FLAGS;
    // A stored "log_enabled" decides whether the channel is on, false
    // included; without it the channel stays as it was defined.
    const TYPED_VALUE* enabled = find_setting(record, "log_enabled");
    if (enabled ? enabled->get_bool() : (channel->flags & LOG_ENABLED) != 0) flags |= LOG_ENABLED;
    for (const FLAG_KEY& k : FLAG_KEYS) {
        const TYPED_VALUE* value = find_setting(record, k.key);
        if (value && value->get_bool()) flags |= k.bit;
    }
    channel->flags = flags;

    if (const TYPED_VALUE* level = find_setting(record, "log_level")) {
        const STRING name = level->get_string();
        for (int32_t i = 0; i < static_cast<int32_t>(sizeof LEVEL_NAMES / sizeof LEVEL_NAMES[0]); ++i) {
            if (name == LEVEL_NAMES[i]) {
                channel->level = i;
                break;
            }
        }
    }
}

void LOG_HANDLER_CHANNEL_SETTINGS::on_channel_registered(LOG_CHANNEL* channel) {
    LOG_SETTINGS* settings = installed_log_settings();
    if (!settings || !channel->name) return;
    RECORD record;
    if (settings->get_channel_record(channel->name, record)) apply_log_channel_record(channel, record);
}

}  // namespace vhapplication
