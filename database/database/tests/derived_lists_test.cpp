#include <gtest/gtest.h>

#include "database/database/tests/database_test_support.h"

namespace db {
namespace {

using testing::DatabaseTest;

// A person who is both a player and a member of staff.
class PLAYER_AND_STAFF final : public RECORD_CLASS<PLAYER_AND_STAFF, PERSON>, public PERSON_PART {
public:
    static constexpr RECORD_CLASS_SPEC spec{.record_type = RECORD_TYPE_PERSON, .class_byte = 3};
    PERSON_PART* get_part(PERSON_PART_KIND kind) override {
        return kind == PERSON_PART_PLAYER || kind == PERSON_PART_NON_PLAYER ? this : nullptr;
    }
    PERSON* get_person() override { return this; }
};

class RULE_GROUP_HOST final : public DATABASE_HOST {
public:
    int32_t get_rule_group_entry_count(int32_t nation_id) const override {
        if (nation_id == 2) return 2;
        if (nation_id == 3) return NO_RULE_GROUP_SETTINGS;
        return NO_RULE_GROUP;
    }
};

TEST_F(DatabaseTest, RoleListsHoldEveryRoleAPersonPlays) {
    PLAYER_AND_STAFF* both = add<PLAYER_AND_STAFF>(RECORD_TYPE_PERSON, 1);
    ACTUAL_PLAYER* player = add<ACTUAL_PLAYER>(RECORD_TYPE_PERSON, 2);
    add<BASIC_PERSON>(RECORD_TYPE_PERSON, 3);
    database->build_person_role_lists();
    EXPECT_EQ(database->record_lists[ROLE_LIST_ACTUAL_PERSONS], std::vector<PERSON_PART*>{player});
    EXPECT_EQ(database->record_lists[ROLE_LIST_PLAYERS], (std::vector<PERSON_PART*>{both, player}));
    EXPECT_EQ(database->record_lists[ROLE_LIST_NON_PLAYERS], std::vector<PERSON_PART*>{both});
    EXPECT_TRUE(database->record_lists[ROLE_LIST_JOURNALISTS].empty());
}

TEST_F(DatabaseTest, CitiesByNationGiveEachNationItsRange) {
    std::vector<NATION*> nations;
    for (int32_t id = 1; id <= 8; ++id) nations.push_back(add<NATION>(RECORD_TYPE_NATION, id));
    nations[2]->first_city_position = 77;  // a nation without cities keeps its range
    for (const int32_t nation : {7, 5, -1, 5}) {
        CITY* city = add<CITY>(RECORD_TYPE_CITY, 100 + static_cast<int32_t>(database->city_table()->get_count()));
        if (nation >= 0) city->nation = nations[static_cast<size_t>(nation)];
    }
    database->build_cities_by_nation();
    ASSERT_EQ(database->cities_by_nation.size(), 4u);
    // The city without a nation sorts first and is passed over.
    EXPECT_EQ(nations[5]->first_city_position, 1);
    EXPECT_EQ(nations[5]->last_city_position, 2);
    EXPECT_EQ(nations[7]->first_city_position, 3);
    EXPECT_EQ(nations[7]->last_city_position, 3);
    EXPECT_EQ(nations[2]->first_city_position, 77);
}

TEST_F(DatabaseTest, NameRangesKeepEachNationsFirstRun) {
    REGION* region = add<REGION>(RECORD_TYPE_REGION, 1);
    NATION* first = add<NATION>(RECORD_TYPE_NATION, 1);
    NATION* second = add<NATION>(RECORD_TYPE_NATION, 2);
    first->region = region;
    second->region = region;
    first->cached_name_weights = {5, 5};
    // Sorted list already built: first, second, first again, then no nation.
    for (const int32_t nation : {0, 0, 1, 0, -1}) {
        PERSON_NAME* name = database->add_person_name(0, vhcore::STRING("Name"), nation, -1, 0, 0);
        database->sorted_person_names[0].push_back(name);
    }
    database->build_person_name_ranges();
    EXPECT_EQ(first->name_starts[0], 0);
    EXPECT_EQ(first->name_counts[0], 2);  // its second run is not counted
    EXPECT_EQ(second->name_starts[0], 2);
    EXPECT_EQ(second->name_counts[0], 1);
    EXPECT_EQ(first->cached_name_weights[0], -1);
    EXPECT_EQ(region->name_starts[0], 0);
    EXPECT_EQ(region->name_counts[0], 5);  // a name without a nation stays in the run
}

TEST_F(DatabaseTest, NationsKeepTheirLeadingClubsUpToTheirCap) {
    RULE_GROUP_HOST rule_groups;
    install_host(&rule_groups);
    std::vector<NATION*> nations;
    for (int32_t id = 1; id <= 3; ++id) nations.push_back(add<NATION>(RECORD_TYPE_NATION, id));
    for (int32_t id = 1; id <= 500; ++id) {
        CLUB* club = add<CLUB>(RECORD_TYPE_CLUB, id);
        TEAM* team = add<TEAM>(RECORD_TYPE_TEAM, 1000 + id);
        team->reputation = static_cast<int16_t>(id);
        club->teams.push_back(team);
        club->nation = nations[static_cast<size_t>(id % 3)];
    }
    database->build_nation_club_lists();
    install_host(nullptr);
    EXPECT_EQ(nations[0]->leading_clubs.size(), 80u);   // no rule group
    EXPECT_EQ(nations[1]->leading_clubs.size(), 160u);  // two entries in its rule group
    EXPECT_TRUE(nations[2]->leading_clubs.empty());      // a rule group without settings
    EXPECT_EQ(nations[1]->leading_clubs.front()->unique_id, 499);  // the best first
    EXPECT_EQ(database->clubs_by_reputation.front()->unique_id, 500);
}

TEST_F(DatabaseTest, TestSaveFixMarksNation771Entries) {
    NATION* nation = add<NATION>(RECORD_TYPE_NATION, 771);
    CLUB* club = add<CLUB>(RECORD_TYPE_CLUB, 1);
    nation->entries = {{255, club}, {255, nullptr}, {3, club}};
    database->apply_test_save_fixes();
    EXPECT_EQ(nation->entries[0].status, 254);
    EXPECT_EQ(nation->entries[1].status, 255);
    EXPECT_EQ(nation->entries[2].status, 3);
}

}  // namespace
}  // namespace db
