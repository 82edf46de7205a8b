#include "generic/application/log_channel_settings.h"

#include <gtest/gtest.h>

#include "generic/application/tests/settings_test_support.h"
#include "generic/logging/log_entry.h"

using namespace vhcore;
using vhapplication::LOG_HANDLER_CHANNEL_SETTINGS;
using vhapplication::SETTINGS_MANAGER;
using vhapplication::make_channel_settings_record;
using vhapplication::testing::SETTINGS_FIXTURE;

namespace {

class LogChannelSettings : public ::testing::Test {
protected:
    LogChannelSettings() : settings(fixture.start()) {}

    bool stored(const char* channel, RECORD& out) {
        TYPED_VALUE value;
        if (!SETTINGS_MANAGER::get_instance_pointer()->read_setting(SYMBOL::intern("channels"), SYMBOL::intern(channel),
                                                                    value, TYPED_VALUE(), false)) {
            return false;
        }
        out = RECORD(static_cast<TYPED_VALUE&&>(value));
        return true;
    }
    void store(const char* channel, const RECORD& record) {
        settings.apply_setting(SYMBOL::intern("channels"), SYMBOL::intern(channel), TYPED_VALUE(record), true);
    }
    static RECORD user_record(const char* level, int enabled /* -1: no entry */) {
        RECORD record;
        if (enabled >= 0) record.set_by_symbol(SYMBOL::intern("log_enabled"), TYPED_VALUE(enabled != 0));
        record.set_by_symbol(SYMBOL::intern("log_display"), TYPED_VALUE(true));
        record.set_by_symbol(SYMBOL::intern("log_level"), TYPED_VALUE(level));
        record.set_by_symbol(SYMBOL::intern("log_settings_are_not_default"), TYPED_VALUE(true));
        return record;
    }

    SETTINGS_FIXTURE fixture;
    SETTINGS_MANAGER& settings;
    LOG_HANDLER_CHANNEL_SETTINGS handler;
};

}  // namespace

TEST_F(LogChannelSettings, FirstStartStoresTheDefaultsWithoutTheUserMark) {
    LOG_CHANNEL channel{"FIRST_LOG", nullptr, nullptr, LOG_LEVEL_NORMAL, LOG_ENABLED | LOG_STORE_TEXT | LOG_REGISTERED};
    handler.channel_registered(&channel);
    RECORD record;
    ASSERT_TRUE(stored("FIRST_LOG", record));
    EXPECT_TRUE(record == make_channel_settings_record(&channel));
    EXPECT_EQ(record.size(), 13u);
    EXPECT_FALSE(record.has_symbol(SYMBOL::intern("log_settings_are_not_default")));
    EXPECT_TRUE(fixture.tree.exists("prefs/channels/FIRST_LOG.xml"));
    EXPECT_EQ(channel.flags, LOG_ENABLED | LOG_STORE_TEXT | LOG_REGISTERED);
    EXPECT_EQ(channel.level, LOG_LEVEL_NORMAL);

    // Read back from the file on the next start it still counts as the
    // program's defaults: releasing the unchanged channel adds no mark.
    fixture.start();
    handler.channel_registered(&channel);
    handler.on_channel_released(&channel);
    ASSERT_TRUE(stored("FIRST_LOG", record));
    EXPECT_FALSE(record.has_symbol(SYMBOL::intern("log_settings_are_not_default")));
}

TEST_F(LogChannelSettings, UnmarkedRecordFollowsTheProgramsNewDefaults) {
    LOG_CHANNEL old_channel{"MOVING_LOG", nullptr, nullptr, LOG_LEVEL_DEBUG, LOG_ENABLED | LOG_DISPLAY};
    store("MOVING_LOG", make_channel_settings_record(&old_channel));
    LOG_CHANNEL channel{"MOVING_LOG", nullptr, nullptr, LOG_LEVEL_HIGH, LOG_ENABLED | LOG_STORE_TEXT};
    handler.channel_registered(&channel);
    EXPECT_EQ(channel.flags, LOG_ENABLED | LOG_STORE_TEXT);
    EXPECT_EQ(channel.level, LOG_LEVEL_HIGH);
    RECORD record;
    ASSERT_TRUE(stored("MOVING_LOG", record));
    EXPECT_TRUE(record == make_channel_settings_record(&channel));
}

TEST_F(LogChannelSettings, MarkedRecordKeepsTheUsersValues) {
    const struct {
        const char* level;
        int enabled;
        uint32_t flags;
        int32_t expected_level;
    } cases[] = {
        {"high", 1, LOG_ENABLED | LOG_DISPLAY, LOG_LEVEL_HIGH},
        {"normal", -1, LOG_ENABLED | LOG_DISPLAY, LOG_LEVEL_NORMAL},
        {"none", -1, LOG_DISPLAY, LOG_LEVEL_DEBUG},
        {"loud", 1, LOG_ENABLED | LOG_DISPLAY, LOG_LEVEL_NONE},
        // A stored "off" switches an enabled channel off.
        {"critical", 0, LOG_DISPLAY, LOG_LEVEL_CRITICAL},
    };
    for (const auto& c : cases) {
        store("USER_LOG", user_record(c.level, c.enabled));
        LOG_CHANNEL channel{"USER_LOG", nullptr, nullptr, LOG_LEVEL_ALL,
                            LOG_ENABLED | LOG_STORE_TEXT | LOG_REGISTERED | LOG_DATED_FILE};
        handler.channel_registered(&channel);
        EXPECT_EQ(channel.flags, c.flags | LOG_REGISTERED | LOG_DATED_FILE) << c.level;
        EXPECT_EQ(channel.level, c.expected_level) << c.level;
    }
}

TEST_F(LogChannelSettings, ReleasedChannelStoresUserChangesWithTheMark) {
    LOG_CHANNEL channel{"CHANGED_LOG", nullptr, nullptr, LOG_LEVEL_NORMAL, LOG_ENABLED};
    handler.channel_registered(&channel);
    handler.on_channel_released(&channel);  // unchanged: nothing new
    RECORD record;
    ASSERT_TRUE(stored("CHANGED_LOG", record));
    EXPECT_FALSE(record.has_symbol(SYMBOL::intern("log_settings_are_not_default")));

    channel.level = LOG_LEVEL_CRITICAL;
    handler.on_channel_released(&channel);
    ASSERT_TRUE(stored("CHANGED_LOG", record));
    EXPECT_TRUE(record.get_bool(SYMBOL::intern("log_settings_are_not_default").get_code()));

    // The next start keeps the user's level over a new default.
    SETTINGS_MANAGER& restarted = fixture.start();
    (void)restarted;
    LOG_CHANNEL next{"CHANGED_LOG", nullptr, nullptr, LOG_LEVEL_DEBUG, LOG_ENABLED};
    handler.channel_registered(&next);
    EXPECT_EQ(next.level, LOG_LEVEL_CRITICAL);
}

TEST_F(LogChannelSettings, ReadOnlyHandlerAppliesButNeverWrites) {
    store("READ_ONLY_LOG", user_record("high", 1));
    LOG_HANDLER_CHANNEL_SETTINGS reader(false);
    LOG_CHANNEL known{"READ_ONLY_LOG", nullptr, nullptr, LOG_LEVEL_ALL, LOG_ENABLED};
    LOG_CHANNEL fresh{"NEVER_STORED_LOG", nullptr, nullptr, LOG_LEVEL_ALL, LOG_ENABLED};
    reader.channel_registered(&known);
    reader.channel_registered(&fresh);
    fresh.level = LOG_LEVEL_HIGH;
    reader.on_channel_released(&fresh);
    EXPECT_EQ(known.level, LOG_LEVEL_HIGH);
    RECORD record;
    EXPECT_FALSE(stored("NEVER_STORED_LOG", record));
    EXPECT_FALSE(fixture.tree.exists("prefs/channels/NEVER_STORED_LOG.xml"));
}

TEST_F(LogChannelSettings, WrongKindKeepsFlagsAndSetsDebugLevel) {
    settings.apply_setting(SYMBOL::intern("channels"), SYMBOL::intern("BROKEN_LOG"), TYPED_VALUE("junk"), true);
    LOG_CHANNEL channel{"BROKEN_LOG", nullptr, nullptr, LOG_LEVEL_HIGH, LOG_ENABLED | LOG_DISPLAY};
    handler.channel_registered(&channel);
    EXPECT_EQ(channel.flags, LOG_ENABLED | LOG_DISPLAY);
    EXPECT_EQ(channel.level, LOG_LEVEL_DEBUG);
    EXPECT_FALSE(handler.accepts_entry(nullptr));
}
