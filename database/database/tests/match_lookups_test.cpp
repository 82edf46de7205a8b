#include <gtest/gtest.h>

#include "database/database/tests/database_test_support.h"

namespace db {
namespace {

using testing::DatabaseTest;

class ENGINE_HOST final : public DATABASE_HOST {
public:
    bool is_editor() const override { return false; }
};

TEST_F(DatabaseTest, MatchCompetitionsAreFoundByIdAndUpdatedOnlyThen) {
    COMP* first = add<COMP>(RECORD_TYPE_COMP, 10);
    COMP* second = add<COMP>(RECORD_TYPE_COMP, 20);
    NATION* nation = add<NATION>(RECORD_TYPE_NATION, 7);
    add<NATION>(RECORD_TYPE_NATION, 8);
    CONTINENT* continent = add<CONTINENT>(RECORD_TYPE_CONTINENT, 1);
    COMP* out = nullptr;
    const vhcore::STRING name("Cup");
    EXPECT_TRUE(database->find_comp_for_match(1, 20, 3, 0, 7, 1, 2, name, vhcore::STRING(), out));
    EXPECT_EQ(out, second);
    EXPECT_EQ(second->name_type, 0);  // found at its index: unchanged

    // The index names another competition; the id is found elsewhere.
    EXPECT_TRUE(database->find_comp_for_match(0, 20, 3, 1, 7, 1, 2, name, vhcore::STRING(), out));
    EXPECT_EQ(out, second);
    EXPECT_EQ(second->name_type, 3);
    EXPECT_EQ(second->nation, nation);  // the nation at index 1 has another id
    EXPECT_EQ(second->continent, continent);
    EXPECT_EQ(second->level, 2);
    EXPECT_STREQ(second->name.c_str(), "Cup");
    EXPECT_TRUE(second->short_name.is_empty());

    // An id that exists nowhere updates no other competition.
    EXPECT_FALSE(database->find_comp_for_match(0, 30, 4, 1, -1, 2, 5, name, name, out));
    EXPECT_EQ(out, nullptr);
    EXPECT_EQ(first->name_type, 0);
    EXPECT_TRUE(first->name.is_empty());
    EXPECT_FALSE(database->find_comp_for_match(9, 30, 4, 1, -1, 2, 5, name, name, out));
    EXPECT_FALSE(database->find_comp_for_match(100000, 20, 4, 1, -1, 2, 5, name, name, out));
    EXPECT_EQ(database->comp_table()->get_count(), 2u);
}

TEST_F(DatabaseTest, MatchPersonsAndTeams) {
    auto* person = add<BASIC_PERSON>(RECORD_TYPE_PERSON, 1);
    PERSON* found = nullptr;
    EXPECT_TRUE(database->find_person_for_match(0, 1, found));
    EXPECT_EQ(found, person);
    EXPECT_FALSE(database->find_person_for_match(1, 1, found));
    EXPECT_FALSE(database->find_person_for_match(-1, 1, found));

    CLUB* club = add<CLUB>(RECORD_TYPE_CLUB, 50);
    TEAM* team = add<TEAM>(RECORD_TYPE_TEAM, 51);
    team->team_type = 0;
    team->container = club;
    club->teams.push_back(team);
    TEAM_BASE* out = nullptr;
    EXPECT_TRUE(database->find_team_for_match(0, 51, 0, true, 0, 50, out));
    EXPECT_EQ(out, team);
    // Outside the editor a missing team is not made.
    ENGINE_HOST engine;
    install_host(&engine);
    EXPECT_FALSE(database->find_team_for_match(5, 99, 3, true, 7, 50, out));
    install_host(nullptr);
    EXPECT_TRUE(database->find_team_for_match(5, 99, 0, true, 7, 50, out));
    EXPECT_EQ(out, team);
    EXPECT_TRUE(database->find_team_for_match(5, 99, 3, true, 7, 50, out));
    ASSERT_NE(out, nullptr);
    EXPECT_NE(out, team);
    EXPECT_EQ(out->team_type, 3);
    EXPECT_EQ(out->container, club);
    EXPECT_EQ(club->teams.size(), 2u);
    EXPECT_FALSE(database->find_team_for_match(5, 99, 3, true, 7, -1, out));
    install_host(nullptr);
    EXPECT_EQ(database->get_continent_by_number(0), nullptr);
    EXPECT_EQ(database->get_continent_by_number(8), nullptr);
}

}  // namespace
}  // namespace db
