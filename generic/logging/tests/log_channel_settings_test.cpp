#include "generic/logging/log_channel_settings.h"

#include <gtest/gtest.h>

#include <cstring>

#include "generic/logging/log_hooks.h"
#include "generic/object/property_record.h"
#include "generic/object/typed_value.h"

using namespace vhcore;
using vhapplication::apply_log_channel_record;

namespace {

RECORD settings_record(std::initializer_list<std::pair<const char*, TYPED_VALUE>> entries) {
    RECORD record;
    for (const auto& [key, value] : entries) record.set_by_symbol(SYMBOL::intern(key), value);
    return record;
}

class CHANNEL_SETTINGS : public LOG_SETTINGS {
public:
    bool get_bool_or_default(SYMBOL, bool default_value) override { return default_value; }
    bool get_channel_record(const char* channel_name, RECORD& out) override {
        if (std::strcmp(channel_name, "comp errors") != 0) return false;
        out = settings_record({{"log_store_text", TYPED_VALUE(true)}, {"log_level", TYPED_VALUE("critical")}});
        return true;
    }
};

}  // namespace

TEST(LogChannelSettings, RecordSetsTheKeyedFlagsAndTheLevel) {
    LOG_CHANNEL channel{"loader", nullptr, nullptr, LOG_LEVEL_DEBUG, 0xE9 | LOG_REGISTERED | LOG_DATED_FILE};
    apply_log_channel_record(&channel, settings_record({{"log_display", TYPED_VALUE(true)},
                                                        {"log_record_stack", TYPED_VALUE("yes")},
                                                        {"log_level", TYPED_VALUE("high")}}));
    // Unkeyed bits stay, keyed ones come from the record, the channel stays on.
    EXPECT_EQ(channel.flags, LOG_REGISTERED | LOG_DATED_FILE | LOG_ENABLED | LOG_DISPLAY | LOG_RECORD_STACK);
    EXPECT_EQ(channel.level, LOG_LEVEL_HIGH);

    // An unknown level name leaves the level alone.
    apply_log_channel_record(&channel, settings_record({{"log_level", TYPED_VALUE("loud")}}));
    EXPECT_EQ(channel.level, LOG_LEVEL_HIGH);
}

TEST(LogChannelSettings, StoredLogEnabledFalseSwitchesTheChannelOff) {
    LOG_CHANNEL channel{"default", nullptr, nullptr, LOG_LEVEL_ALL, 0xE9};
    apply_log_channel_record(&channel, settings_record({{"log_enabled", TYPED_VALUE(false)},
                                                        {"log_store_text", TYPED_VALUE(true)}}));
    EXPECT_EQ(channel.flags, static_cast<uint32_t>(LOG_STORE_TEXT));
    EXPECT_FALSE(is_log_channel_enabled(&channel, LOG_LEVEL_CRITICAL));

    apply_log_channel_record(&channel, settings_record({{"log_enabled", TYPED_VALUE(true)}}));
    EXPECT_EQ(channel.flags, static_cast<uint32_t>(LOG_ENABLED));
}

TEST(LogChannelSettings, HandlerAppliesTheStoredRecordOfTheRegisteredChannelOnly) {
    CHANNEL_SETTINGS settings;
    install_log_settings(&settings);
    vhapplication::LOG_HANDLER_CHANNEL_SETTINGS handler;
    LOG_CHANNEL report{"comp errors", nullptr, nullptr, LOG_LEVEL_NORMAL, 0x21};
    LOG_CHANNEL other{"other", nullptr, nullptr, LOG_LEVEL_NORMAL, 0x21};
    handler.on_channel_registered(&report);
    handler.on_channel_registered(&other);
    install_log_settings(nullptr);
    EXPECT_EQ(report.flags, LOG_ENABLED | LOG_STORE_TEXT);
    EXPECT_EQ(report.level, LOG_LEVEL_CRITICAL);
    EXPECT_EQ(other.flags, 0x21u);
    EXPECT_EQ(other.level, LOG_LEVEL_NORMAL);
    EXPECT_FALSE(handler.accepts_entry(nullptr));
}
