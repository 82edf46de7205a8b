#include "generic/application/log_channel_settings.h"

#include "generic/application/settings_manager.h"
#include "generic/dates/four_char_code.h"
#include "generic/logging/log_entry.h"
#include "generic/object/typed_value.h"
#include "generic/xml/record_parser.h"

namespace vhapplication {

using namespace vhcore;

namespace {

// Bits the settings never touch. The enabled bit is not kept: it always
// comes from the record (or the level), otherwise a stored "off" could never
// switch an enabled channel off.
constexpr uint32_t KEPT_FLAGS = 0xFDFFCE00;

struct FLAG_KEY {
    const char* name;
    FOUR_CHAR_CODE code;
    uint32_t bit;
};

constexpr FLAG_KEY FLAG_KEYS[] = {
    {"log_enabled", make_four_char_code("LGen"), LOG_ENABLED},
    {"log_assertion", make_four_char_code("LGas"), LOG_ASSERTION},
    {"log_break", make_four_char_code("LGbr"), LOG_BREAK},
    {"log_display", make_four_char_code("LGds"), LOG_DISPLAY},
    {"log_dialog", make_four_char_code("LGdl"), LOG_DIALOG},
    {"log_store_text", make_four_char_code("LGst"), LOG_STORE_TEXT},
    {"log_show_names", make_four_char_code("LGsn"), LOG_SHOW_NAMES},
    {"log_show_time", make_four_char_code("LGsT"), LOG_SHOW_TIME},
    {"log_show_context", make_four_char_code("LGsc"), LOG_SHOW_CONTEXT},
    {"log_store_immediate", make_four_char_code("LGsi"), LOG_STORE_IMMEDIATE},
    {"log_record_stack", make_four_char_code("LGrs"), LOG_RECORD_STACK},
    {"log_show_date", make_four_char_code("LGsD"), LOG_SHOW_DATE},
};
constexpr size_t FLAG_KEY_COUNT = sizeof FLAG_KEYS / sizeof FLAG_KEYS[0];

constexpr const char* LEVEL_NAMES[] = {"all", "debug", "normal", "high", "critical", "none"};

struct KEY_CODES {
    FOUR_CHAR_CODE flags[FLAG_KEY_COUNT];
    FOUR_CHAR_CODE level;
    FOUR_CHAR_CODE not_default;
    FOUR_CHAR_CODE id;
    SYMBOL channels;
};

const KEY_CODES& key_codes() {
    static const KEY_CODES codes = [] {
        KEY_CODES c{};
        for (size_t i = 0; i < FLAG_KEY_COUNT; ++i) {
            c.flags[i] = SYMBOL::intern_with_code(FLAG_KEYS[i].name, FLAG_KEYS[i].code).get_code();
        }
        c.level = SYMBOL::intern_with_code("log_level", make_four_char_code("LGle")).get_code();
        c.not_default = SYMBOL::intern_with_code("log_settings_are_not_default", make_four_char_code("LSeD")).get_code();
        c.id = vhxml::text_to_property_code(STRING("id"));
        c.channels = SYMBOL::intern("channels");
        return c;
    }();
    return codes;
}

// The setting names get their codes before main, like the program's other
// symbol constants: a record built from the names alone must carry the
// same codes the handler looks for.
[[maybe_unused]] const KEY_CODES& g_key_codes_at_start = key_codes();

// R (without its marker and "id") holds exactly the entries of D.
bool same_as_defaults(RECORD stored, const RECORD& defaults) {
    const KEY_CODES& codes = key_codes();
    stored.remove(codes.not_default);
    stored.remove(codes.id);
    if (stored.size() != defaults.size()) return false;
    for (uint32_t i = 0; i < stored.size(); ++i) {
        const TYPED_VALUE* other = defaults.find_value(stored.code_at(i));
        if (!other || !TYPED_VALUE::equals(stored.value_at(i), *other)) return false;
    }
    return true;
}

bool read_channel_setting(SYMBOL key, TYPED_VALUE& out) {
    SETTINGS_MANAGER* settings = SETTINGS_MANAGER::get_instance_pointer();
    return settings && settings->read_setting(key_codes().channels, key, out, TYPED_VALUE::null_value(), false);
}

}  // namespace

RECORD make_channel_settings_record(const LOG_CHANNEL* channel) {
    const KEY_CODES& codes = key_codes();
    RECORD record;
    record.reserve(FLAG_KEY_COUNT + 1);
    for (size_t i = 0; i < FLAG_KEY_COUNT; ++i) {
        record.add_moved(codes.flags[i], TYPED_VALUE((channel->flags & FLAG_KEYS[i].bit) != 0));
    }
    if (channel->level >= 0 && channel->level <= 5) record.add_moved(codes.level, TYPED_VALUE(LEVEL_NAMES[channel->level]));
    return record;
}

void apply_log_channel_record(LOG_CHANNEL* channel, const RECORD& record) {
    const KEY_CODES& codes = key_codes();
    int32_t level = LOG_LEVEL_NONE;
    bool recognised = false;
    if (const TYPED_VALUE* name = record.find_value(codes.level)) {
        const STRING text = name->get_string();
        for (int32_t i = 0; i < LOG_LEVEL_NONE; ++i) {
            if (text == STRING(LEVEL_NAMES[i])) {
                level = i;
                recognised = true;
                break;
            }
        }
    }
    uint32_t flags = channel->flags & KEPT_FLAGS;
    if (const TYPED_VALUE* enabled = record.find_value(codes.flags[0])) {
        if (enabled->get_bool()) flags |= LOG_ENABLED;
    } else if (recognised) {
        flags |= LOG_ENABLED;
    } else {
        level = LOG_LEVEL_DEBUG;
    }
    for (size_t i = 1; i < FLAG_KEY_COUNT; ++i) {
        const TYPED_VALUE* value = record.find_value(codes.flags[i]);
        if (value && value->get_bool()) flags |= FLAG_KEYS[i].bit;
    }
    channel->flags = flags;
    channel->level = level;
}

void LOG_HANDLER_CHANNEL_SETTINGS::channel_registered(LOG_CHANNEL* channel) {
    if (!channel || !channel->name) return;
    const SYMBOL key = SYMBOL::intern(channel->name);
    TYPED_VALUE stored;
    if (!read_channel_setting(key, stored)) {
        store_channel_settings(channel, true);
        return;
    }
    if (!stored.is_record()) {
        // A damaged setting does not stop start-up.
        channel->level = LOG_LEVEL_DEBUG;
        return;
    }
    const RECORD record(static_cast<TYPED_VALUE&&>(stored));
    const TYPED_VALUE* marker = record.find_value(key_codes().not_default);
    if ((marker && marker->get_bool()) || same_as_defaults(record, make_channel_settings_record(channel))) {
        apply_log_channel_record(channel, record);
    } else {
        // Written by an older program: follow the current defaults.
        store_channel_settings(channel, true);
    }
}

void LOG_HANDLER_CHANNEL_SETTINGS::on_channel_released(LOG_CHANNEL* channel) { store_channel_settings(channel, false); }

void LOG_HANDLER_CHANNEL_SETTINGS::store_channel_settings(LOG_CHANNEL* channel, bool forced) {
    SETTINGS_MANAGER* settings = SETTINGS_MANAGER::get_instance_pointer();
    if (!store_settings || !settings || !channel || !channel->name) return;
    RECORD defaults = make_channel_settings_record(channel);
    const SYMBOL key = SYMBOL::intern(channel->name);
    if (!forced) {
        TYPED_VALUE stored;
        read_channel_setting(key, stored);
        if (same_as_defaults(stored.is_record() ? RECORD(static_cast<TYPED_VALUE&&>(stored)) : RECORD(), defaults)) return;
        defaults.add_moved(key_codes().not_default, TYPED_VALUE(true));
    }
    settings->apply_setting(key_codes().channels, key, TYPED_VALUE(static_cast<RECORD&&>(defaults)), true);
}

}  // namespace vhapplication
