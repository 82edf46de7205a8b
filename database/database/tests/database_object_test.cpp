#include "database/database/database.h"

#include <gtest/gtest.h>

#include <set>

#include "database/database/database_summary.h"
#include "database/database/date_strings.h"
#include "database/database/helper_stand_ins.h"
#include "database/database/tests/database_test_support.h"
#include "database/records/human_part.h"
#include "database/records/record_hook.h"
#include "database/records/record_pictures.h"

namespace db {
namespace {

using testing::DatabaseTest;
using testing::code;

TEST_F(DatabaseTest, TablesByTypeInConstantTime) {
    for (const uint32_t none : {4u, 10u, 11u, 13u, 15u, 16u, 17u, 20u, 40u, 53u, 71u, 0xFFFFFFFFu})
        EXPECT_EQ(database->get_table(none), nullptr) << none;
    // The removed-record table answers 28, though it was made with -1.
    ASSERT_NE(database->get_table(28), nullptr);
    EXPECT_EQ(database->get_table(28), database->removed_record_table());
    EXPECT_EQ(database->get_table(28)->get_record_type(), -1);
    // Type 1: the person table, never the actual-player table.
    EXPECT_EQ(database->get_table(1), database->person_table());
    EXPECT_NE(database->get_table(1), database->get_actual_player_table());
    ASSERT_NE(database->get_actual_player_table(), nullptr);
    EXPECT_NE(database->get_table(45), database->get_table(48));
    std::set<DATABASE_TABLE_BASE*> newgen;
    for (const uint32_t type : {65u, 67u, 68u, 69u}) newgen.insert(database->get_table(type));
    EXPECT_EQ(newgen.size(), 4u);
    EXPECT_EQ(newgen.count(nullptr), 0u);

    size_t tables = database->get_actual_player_table() ? 1 : 0;
    for (uint32_t type = 0; type <= 70; ++type) tables += database->get_table(type) != nullptr;
    EXPECT_EQ(tables, 62u);

    database->destroy_tables();
    for (uint32_t type = 0; type <= 70; ++type) EXPECT_EQ(database->get_table(type), nullptr);
    EXPECT_EQ(database->get_actual_player_table(), nullptr);
}

TEST_F(DatabaseTest, AddingRecordsKeepsTheIdIndexAndPostsZeroIdsOnce) {
    auto& cities = table<CITY>(RECORD_TYPE_CITY);
    cities.build_id_index();
    const CITY* five = add<CITY>(RECORD_TYPE_CITY, 5);
    const CITY* three = add<CITY>(RECORD_TYPE_CITY, 3);
    EXPECT_TRUE(cities.is_id_index_unsorted());
    const CITY* zero = add<CITY>(RECORD_TYPE_CITY, 0);
    EXPECT_EQ(five->table_index, 0);
    EXPECT_EQ(three->table_index, 1);
    EXPECT_EQ(zero->table_index, 2);
    ASSERT_EQ(host().comp_errors().size(), 1u);
    EXPECT_STREQ(host().comp_errors()[0].c_str(), "adding 0 unique id record");
    EXPECT_EQ(cities.get_highest_unique_id(), 5);
}

TEST_F(DatabaseTest, NoRecordIsAReferenceValueWithoutContext) {
    vhcore::TYPED_VALUE value(5);
    record_to_typed_value(nullptr, value);
    EXPECT_EQ(static_cast<uint32_t>(value.get_record().get(code("dref")).get_int()), 0xFF7FFFFFu);
    EXPECT_FALSE(value.get_record().has(code("dcnt")));
    const CITY* city = add<CITY>(RECORD_TYPE_CITY, 8);
    record_to_typed_value(city, value);
    RECORD_REFERENCE reference;
    typed_value_get_record_reference(value, reference);
    EXPECT_EQ(record_from_reference(reference), city);
}

TEST_F(DatabaseTest, ResetTwiceEqualsOnce) {
    database->initialise();
    const int16_t drawn = database->random_number;
    EXPECT_GE(drawn, 0);
    EXPECT_LT(drawn, 10000);
    database->edition_code = 3;
    auto& clubs = table<CLUB>(RECORD_TYPE_CLUB);
    clubs.build_id_index();
    add<CLUB>(RECORD_TYPE_CLUB, 700000001);
    add<BASIC_PERSON>(RECORD_TYPE_PERSON, 700000002);
    database->set_removed_record_name(700000003, vhcore::STRING("Gone"));
    database->play_competition_id = 9;
    database->default_manager_team_id = 9;
    database->game_mode = 0;
    database->loaded_data_version = 3100;
    set_current_game_date(cvdate::VH_DATE::from_parts(40, 2020));
    database->add_person_name(0, vhcore::STRING("Ada"), -1, -1, 0, 0);
    PLAYING_HISTORY* cached = PLAYING_HISTORY::create();
    cached->unique_id = 1;
    database->playing_history_table()->append_record(cached);
    database->playing_history_cache.entries.push_back(cached);
    database->playing_history_cache.person_id = 700000002;
    database->history_index_pairs[0].push_back(std::make_unique<HISTORY_ID_PAIR>(HISTORY_ID_PAIR{700000002, 0}));

    for (int pass = 0; pass < 2; ++pass) {
        EXPECT_TRUE(database->reset());
        for (uint32_t type = 0; type <= 70; ++type) {
            const DATABASE_TABLE_BASE* each = database->get_table(type);
            if (!each) continue;
            EXPECT_EQ(each->get_count(), 0u) << type;
            EXPECT_EQ(each->get_highest_unique_id(), 0) << type;
            EXPECT_FALSE(each->is_populated()) << type;
        }
        EXPECT_TRUE(clubs.keeps_id_index());
        EXPECT_EQ(database->loaded_data_version, 3506);
        EXPECT_EQ(database->game_mode, 1);
        EXPECT_EQ(database->play_competition_id, -1);
        EXPECT_EQ(database->default_manager_team_id, -1);
        EXPECT_EQ(get_current_game_date(), cvdate::VH_DATE());
        EXPECT_EQ(database->basic_person_mode, 1);
        EXPECT_TRUE(database->person_name_lists[0].entries.empty());
        EXPECT_TRUE(database->playing_history_cache.entries.empty());
        EXPECT_EQ(database->playing_history_cache.person_id, -1);
        EXPECT_TRUE(database->history_index_pairs[0].empty());
        for (const std::vector<int32_t>& levels : database->person_level_tables)
            EXPECT_EQ(levels, std::vector<int32_t>(20, 0));
        EXPECT_EQ(database->random_number, drawn);
        EXPECT_EQ(database->edition_code, 3);
    }
}

TEST_F(DatabaseTest, ResetBeforeSetUpOnlyReturns) {
    database->destroy_tables();
    database->play_competition_id = 4;
    EXPECT_TRUE(database->reset());
    EXPECT_EQ(database->play_competition_id, 4);
}

TEST_F(DatabaseTest, HelpersAreMadeInOrderUntilOneIsMissing) {
    register_database_helper_stand_ins();
    // A list whose first class is missing makes none at all.
    const vhcore::FOUR_CHAR_CODE missing_first[] = {code("zzzz"), code("eanp")};
    EXPECT_EQ(database->create_helper_singletons(missing_first, 2), 0u);
    EXPECT_EQ(database->get_helper_singleton(code("eanp")), nullptr);
    const vhcore::FOUR_CHAR_CODE missing_third[] = {code("eanp"), code("eapr"), code("zzzz"), code("eapl")};
    EXPECT_EQ(database->create_helper_singletons(missing_third, 4), 2u);
    EXPECT_NE(database->get_helper_singleton(code("eapr")), nullptr);
    EXPECT_EQ(database->get_helper_singleton(code("eapl")), nullptr);

    database->initialise();
    for (const vhcore::FOUR_CHAR_CODE helper : DATABASE_HELPER_CODES)
        EXPECT_NE(database->get_helper_singleton(helper), nullptr) << helper;
    EXPECT_NE(record_property_hook(), nullptr);
    EXPECT_NE(human_service(), nullptr);
    // No game or app record class is registered here.
    EXPECT_EQ(database->get_table(54)->get_count(), 0u);
    EXPECT_EQ(database->get_table(55)->get_count(), 0u);
    EXPECT_TRUE(is_picture_kind(code("kbg3")));
    EXPECT_NE(dynamic_cast<DB_DATE_STRINGS*>(cvdate::VH_DATE_STRINGS::get_instance_pointer()), nullptr);

    DATABASE::destroy_instance();
    database = nullptr;
    EXPECT_EQ(record_property_hook(), nullptr);
    EXPECT_EQ(human_service(), nullptr);
    EXPECT_EQ(cvdate::VH_DATE_STRINGS::get_instance_pointer(), nullptr);
    database = DATABASE::create_instance();
}

}  // namespace
}  // namespace db
