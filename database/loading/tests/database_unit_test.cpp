// What the database unit sets up before the program starts.
#include "database/database/database_unit.h"

#include <algorithm>

#include "database/database/database_changes.h"
#include "database/loading/change_files.h"
#include "database/loading/tests/loading_test_support.h"
#include "database/records/record_keys.h"

namespace db::testing {
namespace {

TEST(DatabaseUnit, SettingKeysAreKnownByTheirCodes) {
    const struct {
        const vhcore::SYMBOL& symbol;
        const char* name;
        vhcore::FOUR_CHAR_CODE code;
    } keys[] = {
        {database_location_setting(), "database_location", vhcore::make_four_char_code("dblo")},
        {additional_lnc_folder_setting(), "additional_lnc_folder", vhcore::make_four_char_code("adlf")},
        {load_person_table_setting(), "load_person_table", vhcore::make_four_char_code("ldpt")},
        {create_basic_comps_setting(), "create_basic_comps", vhcore::make_four_char_code("crbc")},
        {current_db_language_setting(), "current_db_language", vhcore::make_four_char_code("CDbL")},
    };
    for (const auto& key : keys) {
        EXPECT_STREQ(key.symbol.get_name().c_str(), key.name);
        EXPECT_EQ(key.symbol.get_code(), key.code) << key.name;
    }
    EXPECT_STREQ(edt_extension().get_name().c_str(), ".edt");
    EXPECT_STREQ(lnc_extension().get_name().c_str(), ".lnc");
    EXPECT_STREQ(ddt_extension().get_name().c_str(), ".ddt");
}

TEST(DatabaseUnit, LogChannels) {
    EXPECT_STREQ(edt_errors_log_channel.name, "edt errors");
    EXPECT_EQ(edt_errors_log_channel.level, 1);
    EXPECT_EQ(edt_errors_log_channel.flags & 0xFFFu, 0x29u);
    EXPECT_EQ(recommended_rule_groups_log_channel.level, 0);
    EXPECT_EQ(recommended_rule_groups_log_channel.flags & 0xFFFu, 0xE8u);
    EXPECT_EQ(person_pictures_log_channel.flags & 0xFFFu, 0x20u);
    EXPECT_EQ(person_pictures_log_channel.level, 1);
    EXPECT_EQ(database_changes_log_channel.level, 1);
    EXPECT_EQ(database_changes_log_channel.flags & 0xFFFu, 0x20u);
    // Every one is registered, the unused one too.
    std::vector<std::string> names;
    vhcore::log_manager_visit_channels(
        [](vhcore::LOG_CHANNEL* channel, void* context) {
            static_cast<std::vector<std::string>*>(context)->push_back(channel->name);
        },
        &names);
    for (const char* name : {"edt errors", "RECOMMENDED_RULE_GROUPS_LOG", "person pictures", "database_changes"})
        EXPECT_NE(std::find(names.begin(), names.end(), name), names.end()) << name;
}

TEST(DatabaseUnit, PeopleLoadStateStartsAgainWithNewOptions) {
    EXPECT_FALSE(is_people_load_finished());
    people_load_state().step = PEOPLE_LOAD_FINISHED;
    EXPECT_TRUE(is_people_load_finished());
    set_people_load_options(3);
    EXPECT_FALSE(is_people_load_finished());
    EXPECT_EQ(people_load_state().options, 3);
}

TEST_F(LoadingTest, NewDatabaseIndexesDirectlyAndKeepsTwentyPersons) {
    EXPECT_EQ(database->game_mode, 1);
    EXPECT_TRUE(is_direct_indexing());
    ASSERT_EQ(database->fixed_unique_ids.size(), 20u);
    EXPECT_EQ(database->fixed_unique_ids.front(), 8654);
    EXPECT_EQ(database->fixed_unique_ids.back(), 68002924);
    EXPECT_TRUE(std::is_sorted(database->fixed_unique_ids.begin(), database->fixed_unique_ids.end()));
}

}  // namespace
}  // namespace db::testing
