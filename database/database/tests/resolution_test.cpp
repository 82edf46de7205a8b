#include <gtest/gtest.h>

#include "database/database/resolution_pass.h"
#include "database/database/tests/database_test_support.h"
#include "database/records/record_resolution.h"

namespace db {
namespace {

using testing::DatabaseTest;

TEST_F(DatabaseTest, StoredPositionsResolveThroughTheTable) {
    NATION* first = add<NATION>(RECORD_TYPE_NATION, 11);
    NATION* second = add<NATION>(RECORD_TYPE_NATION, 12);
    auto position = [](int32_t stored) { return RECORD_FIELD::stored_position(stored); };
    struct CASE {
        int32_t stored;
        uint8_t flags;
        bool resolved;
        DATABASE_RECORD* expected;
    } cases[] = {
        {1, 0, true, second},
        {-1, 0, true, nullptr},   // none, and a success
        {2, 0, true, nullptr},    // past the count, no position map
        {0, 32, false, nullptr},  // persons only
        {0, 16, true, first},     // no persons: nations still resolve
        {0, 1, false, nullptr},   // kind 1 resolved already
        {0, 2 | 4, true, first},
        {0, 8, false, nullptr},   // a position where placeholders are expected
    };
    for (const CASE& c : cases) {
        RECORD_FIELD field = position(c.stored);
        EXPECT_EQ(database->resolve_nation_pointer(field, c.flags), c.resolved) << c.stored << "/" << int(c.flags);
        if (c.resolved) {
            EXPECT_TRUE(field.is_resolved());
            EXPECT_EQ(field.get(), c.expected);
        } else {
            EXPECT_EQ(field, position(c.stored));  // refused fields stay as they were
        }
    }
    // Awards are kind 2: flags 32 refuse them too, flags 2 leave them.
    add<AWARD>(RECORD_TYPE_AWARD, 1);
    RECORD_FIELD award = position(0);
    EXPECT_FALSE(database->resolve_award_pointer(award, 32));
    EXPECT_FALSE(database->resolve_award_pointer(award, 2));
    EXPECT_TRUE(database->resolve_award_pointer(award, 1));
    // A table that was never loaded refuses.
    RECORD_FIELD weather = position(0);
    EXPECT_FALSE(database->resolve_weather_pointer(weather, 0));
    EXPECT_TRUE(weather.holds_position());
}

TEST_F(DatabaseTest, PositionMapAndRecordsAlreadyThere) {
    auto& nations = table<NATION>(RECORD_TYPE_NATION);
    add<NATION>(RECORD_TYPE_NATION, 11);
    NATION* kept = add<NATION>(RECORD_TYPE_NATION, 12);
    nations.set_record_at(nullptr, 0, true);
    nations.compact_records();  // old position 1 is now 0; old 0 maps nowhere
    RECORD_FIELD moved = RECORD_FIELD::stored_position(1);
    EXPECT_TRUE(database->resolve_nation_pointer(moved, 0));
    EXPECT_EQ(moved.get(), kept);
    RECORD_FIELD dropped = RECORD_FIELD::stored_position(0);
    EXPECT_TRUE(database->resolve_nation_pointer(dropped, 0));
    EXPECT_EQ(dropped.get(), nullptr);

    // A team field of a record resolved with the flags 1 keeps its pointer.
    TEAM* team = add<TEAM>(RECORD_TYPE_TEAM, 20);
    RECORD_FIELD field(team);
    EXPECT_FALSE(database->resolve_team_pointer(field, 1));
    EXPECT_EQ(field.get(), team);
    // A second pass in position mode leaves a record where it is.
    EXPECT_TRUE(database->resolve_team_pointer(field, 0));
    EXPECT_EQ(field.get(), team);
}

TEST_F(DatabaseTest, PlaceholdersNameATableIndex) {
    TEAM* team = add<TEAM>(RECORD_TYPE_TEAM, 20);
    TEAM* placeholder = TEAM::create();
    placeholder->table_index = 0;  // unique id -1
    RECORD_FIELD field = RECORD_FIELD::placeholder(placeholder);
    EXPECT_TRUE(database->resolve_team_pointer(field, 8));
    EXPECT_EQ(field.get(), team);

    // A placeholder past the table is refused, not read.
    placeholder->table_index = 5;
    field = RECORD_FIELD::placeholder(placeholder);
    EXPECT_FALSE(database->resolve_team_pointer(field, 8));
    EXPECT_EQ(field.get_placeholder(), placeholder);

    // A basic person stands in only where the checked operation is used.
    auto* person = add<BASIC_PERSON>(RECORD_TYPE_PERSON, 30);
    BASIC_PERSON* basic = BASIC_PERSON::create();
    basic->unique_id = 99;
    basic->table_index = 0;
    field = RECORD_FIELD::placeholder(basic);
    EXPECT_FALSE(resolve_record_pointer(database, field, database->person_table(), 8, 4, 0));
    EXPECT_TRUE(resolve_record_pointer_checked(database, field, database->person_table(), 8, 4, 0));
    EXPECT_EQ(field.get(), person);
    placeholder->destroy(1);
    basic->destroy(1);
}

TEST_F(DatabaseTest, PersonsComeFromTheSubstituteTableWhenTheyMayBeTaken) {
    auto* in_table = add<BASIC_PERSON>(RECORD_TYPE_PERSON, 40);
    DATABASE_TABLE<PERSON> substitute(RECORD_TYPE_PERSON);
    BASIC_PERSON* stand_in = BASIC_PERSON::create();
    stand_in->unique_id = 41;
    substitute.add_record(stand_in);
    database->substitute_person_table = &substitute;

    RECORD_FIELD field = RECORD_FIELD::stored_position(0);
    EXPECT_TRUE(database->resolve_person_pointer(field, 0));
    EXPECT_EQ(field.get(), in_table);  // not marked to be taken
    EXPECT_NE(stand_in->flags_word & PERSON_FLAG_REFERENCED, 0u);
    EXPECT_NE(in_table->flags_word & PERSON_FLAG_REFERENCED, 0u);

    stand_in->flags_word |= PERSON_FLAG_SUBSTITUTE_TAKEN;
    field = RECORD_FIELD::stored_position(0);
    EXPECT_TRUE(database->resolve_person_pointer(field, 0));
    EXPECT_EQ(field.get(), stand_in);
    field = RECORD_FIELD::stored_position(0);
    EXPECT_FALSE(database->resolve_person_pointer(field, 16));
    database->substitute_person_table = nullptr;
}

TEST_F(DatabaseTest, PersonPartsResolveToTheRole) {
    auto* player = add<ACTUAL_PLAYER>(RECORD_TYPE_PERSON, 50);
    add<BASIC_PERSON>(RECORD_TYPE_PERSON, 51);
    PERSON_PART_FIELD field = PERSON_PART_FIELD::stored_position(0);
    EXPECT_TRUE(database->resolve_player_pointer(field, 0));
    EXPECT_EQ(field.get(), player->get_part(PERSON_PART_PLAYER));
    field = PERSON_PART_FIELD::stored_position(1);
    EXPECT_TRUE(database->resolve_player_pointer(field, 0));
    EXPECT_EQ(field.get(), nullptr);  // a basic person plays no role
    field = PERSON_PART_FIELD::stored_position(0);
    EXPECT_FALSE(database->resolve_non_player_pointer(field, 16));
    EXPECT_FALSE(database->resolve_non_player_pointer(field, 4));
}

TEST_F(DatabaseTest, ResolvePassCountsCitiesDropsLanguagesAndRatesAwards) {
    NATION* nation = add<NATION>(RECORD_TYPE_NATION, 1);
    for (const int32_t stored : {0, 0, -1}) {
        CITY* city = add<CITY>(RECORD_TYPE_CITY, 100 + stored);
        city->nation = RECORD_FIELD::stored_position(stored);
    }
    LANGUAGE* language = add<LANGUAGE>(RECORD_TYPE_LANGUAGE, 5);
    LOCAL_REGION* region = add<LOCAL_REGION>(RECORD_TYPE_LOCAL_REGION, 6);
    region->languages = {{RECORD_FIELD::stored_position(0), 1},
                         {RECORD_FIELD::stored_position(7), 2},
                         {RECORD_FIELD::stored_position(0), 3}};
    add<COMP>(RECORD_TYPE_COMP, 100000023);
    add<COMP>(RECORD_TYPE_COMP, 100000024);
    struct AWARD_CASE {
        int32_t comp_position;
        uint8_t rating;
        uint8_t rating_after;
        uint8_t bracket_after;
    } awards[] = {{0, 3, 3, 6}, {0, 8, 7, 6}, {1, 8, 8, 0}};
    std::vector<AWARD*> made;
    for (const AWARD_CASE& c : awards) {
        AWARD* award = add<AWARD>(RECORD_TYPE_AWARD, 200 + static_cast<int32_t>(made.size()));
        award->comp = RECORD_FIELD::stored_position(c.comp_position);
        award->rating = c.rating;
        made.push_back(award);
    }

    database->resolve_all_references(0);
    EXPECT_EQ(nation->city_count, 2);
    EXPECT_EQ(table<CITY>(RECORD_TYPE_CITY).get_typed_record(2)->nation.get(), nullptr);
    ASSERT_EQ(region->languages.size(), 2u);
    EXPECT_EQ(region->languages[0].language.get(), language);
    EXPECT_EQ(region->languages[0].share, 1);
    EXPECT_EQ(region->languages[1].share, 3);
    for (size_t i = 0; i < made.size(); ++i) {
        EXPECT_EQ(made[i]->rating, awards[i].rating_after) << i;
        EXPECT_EQ(made[i]->bracket, awards[i].bracket_after) << i;
    }
    // Every table ends at the load resolve flags: nations and awards loaded.
    EXPECT_EQ(database->get_load_resolve_flags(), 3);
    EXPECT_EQ(database->get_table(RECORD_TYPE_CITY)->state, 3);
}

TEST_F(DatabaseTest, PersonsOnlyPassClearsThePersonsBitFirst) {
    add<BASIC_PERSON>(RECORD_TYPE_PERSON, 60);
    auto& bans = table<STARTING_BAN>(RECORD_TYPE_STARTING_BAN);
    STARTING_BAN* ban = STARTING_BAN::create();
    ban->unique_id = 1;
    ban->person = RECORD_FIELD::stored_position(0);
    bans.add_record(ban);
    bans.state = 4;  // persons marked resolved: a normal pass leaves them
    database->resolve_all_references(0);
    EXPECT_TRUE(ban->person.holds_position());
    bans.state = 4;
    database->resolve_all_references(32);
    EXPECT_NE(ban->person.get(), nullptr);
    EXPECT_EQ(bans.state, database->get_load_resolve_flags());
}

TEST_F(DatabaseTest, TableStepsUseTheStatusAsItStands) {
    add<BASIC_PERSON>(RECORD_TYPE_PERSON, 60);
    auto& confidence = table<STARTING_CONFIDENCE>(RECORD_TYPE_STARTING_CONFIDENCE);
    STARTING_CONFIDENCE* record = STARTING_CONFIDENCE::create();
    record->unique_id = 1;
    record->person = RECORD_FIELD::stored_position(0);
    confidence.add_record(record);
    resolve_start_person_refs(confidence, *database);
    EXPECT_NE(record->person.get(), nullptr);
    EXPECT_EQ(confidence.state, 4);
}

}  // namespace
}  // namespace db
