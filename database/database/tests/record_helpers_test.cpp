#include <gtest/gtest.h>

#include "database/database/tests/database_test_support.h"

namespace db {
namespace {

using testing::DatabaseTest;

TEST_F(DatabaseTest, PersonNamesAndNewPersons) {
    EXPECT_EQ(database->add_person_name(0, vhcore::STRING(), 1, -1, 0, 1), nullptr);
    EXPECT_EQ(database->add_person_name(3, vhcore::STRING("Ada"), 1, -1, 0, 1), nullptr);
    EXPECT_TRUE(database->person_name_lists[0].entries.empty());
    database->add_person_name(1, vhcore::STRING("Reed"), 1, -1, 0, 0);
    PERSON_NAME* name = database->add_person_name(1, vhcore::STRING("Quill"), 4, 5, 9, 1);
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->position, 1);
    EXPECT_EQ(name->flags, 4);
    EXPECT_EQ(name->count, 1);
    EXPECT_EQ(database->person_name_lists[1].count, 2);

    add<BASIC_PERSON>(RECORD_TYPE_PERSON, 600000300);
    ACTUAL_PLAYER* player = ACTUAL_PLAYER::create();
    database->add_new_person(player);
    EXPECT_EQ(player->unique_id, 600000301);
    EXPECT_EQ(player->table_index, 1);
    EXPECT_EQ(database->record_lists[ROLE_LIST_PLAYERS], std::vector<PERSON_PART*>{player});
}

TEST_F(DatabaseTest, ClubLinksAreUpdatedNotDoubled) {
    CLUB* weak = add<CLUB>(RECORD_TYPE_CLUB, 1);
    CLUB* strong = add<CLUB>(RECORD_TYPE_CLUB, 2);
    TEAM* team = add<TEAM>(RECORD_TYPE_TEAM, 3);
    team->reputation = 3000;
    strong->teams.push_back(team);
    const cvdate::VH_DATE first = cvdate::VH_DATE::from_parts(1, 2020);
    const cvdate::VH_DATE second = cvdate::VH_DATE::from_parts(9, 2021);
    CLUB_LINK* link = database->add_or_update_club_link(2, 1, 9, 1, first, first, 5, {1, 2}, {0, 0, 0, 0});
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(weak->links, std::vector<CLUB_LINK*>{link});
    EXPECT_EQ(database->club_links.entries, std::vector<CLUB_LINK*>{link});
    // The same two clubs again: the link is turned towards the stronger club.
    EXPECT_EQ(database->add_or_update_club_link(1, 2, 10, 2, second, second, 6, {3, 4}, {1, 1, 1, 1}), nullptr);
    EXPECT_EQ(database->club_links.entries.size(), 1u);
    EXPECT_EQ(link->first_club.get(), weak);
    EXPECT_EQ(link->second_club.get(), strong);
    EXPECT_EQ(link->kind, 10);
    EXPECT_EQ(link->flags, 3u);
    EXPECT_EQ(link->dates[0], second);
    EXPECT_EQ(link->value, 6);
    EXPECT_EQ(database->add_or_update_club_link(99, 1, 9, 0, first, first, 0, {0, 0}, {0, 0, 0, 0}), nullptr);
}

TEST_F(DatabaseTest, PotentialTargetsWithinTheirDates) {
    set_current_game_date(cvdate::VH_DATE::from_parts(100, 2030));
    ACTUAL_PLAYER* player = add<ACTUAL_PLAYER>(RECORD_TYPE_PERSON, 1);
    const cvdate::VH_DATE today = get_current_game_date();
    for (const int16_t days_ahead : {25, 10}) {
        POTENTIAL_TARGET* target = allocate_record<POTENTIAL_TARGET>();
        target->person = player;
        target->first_date = today.plus_days(days_ahead);
        target->second_date = today.plus_days(40);
        database->potential_targets.entries.push_back(target);
    }
    EXPECT_EQ(database->find_potential_target(player, nullptr, nullptr), database->potential_targets.entries[1]);
    database->potential_targets.entries[1]->second_date = today.minus_days(1);
    EXPECT_EQ(database->find_potential_target(player, nullptr, nullptr), nullptr);
    set_current_game_date(cvdate::VH_DATE());
}

TEST_F(DatabaseTest, FutureRegensStadiumChangesAndSmallLists) {
    auto regen = std::make_unique<FANTASY_DRAFT_FUTURE_REGEN>();
    regen->names = {vhcore::STRING("Ada"), vhcore::STRING("Reed"), vhcore::STRING()};
    regen->birth_day = 29;
    regen->birth_month = 2;
    regen->birth_year = 2004;
    FANTASY_DRAFT_FUTURE_REGEN* kept = regen.get();
    database->add_future_regen(std::move(regen));
    cvdate::VH_DATE birth;
    birth.set(29, 2, 2004, 0);
    const vhcore::STRING ada("Ada");
    const vhcore::STRING reed("Reed");
    EXPECT_EQ(database->find_future_regen(&ada, &reed, nullptr, birth), kept);
    birth.set(28, 2, 2004, 0);
    EXPECT_EQ(database->find_future_regen(&ada, &reed, nullptr, birth), nullptr);

    add<TEAM>(RECORD_TYPE_TEAM, 5);
    STADIUM* stadium = add<STADIUM>(RECORD_TYPE_STADIUM, 6);
    STADIUM_CHANGE* first = database->create_stadium_change(5, -1, 6, birth, birth, 100, 200, -1);
    STADIUM_CHANGE* second = database->create_stadium_change(5, -1, 6, birth, birth, 100, 200, -1);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->new_stadium.get(), stadium);
    EXPECT_NE(first->team.get(), nullptr);
    EXPECT_EQ(second->unique_id, first->unique_id + 1);
    database->remove_stadium_change_at(0);
    EXPECT_EQ(database->get_table(RECORD_TYPE_STADIUM_CHANGE)->get_record(0), second);
    EXPECT_EQ(second->table_index, 1);  // table indexes stay until renumbered

    EXPECT_EQ(database->find_stage_name(-1), nullptr);
    EXPECT_EQ(database->find_agreement(-1), nullptr);
    EXPECT_FALSE(database->has_nations());
    add<NATION>(RECORD_TYPE_NATION, 1);
    EXPECT_TRUE(database->has_nations());
    EXPECT_FALSE(database->is_beta_database());
}

// Contracts and non-player bans come from pools of their own.
TEST(DatabaseListPools, ContractsAndBansHaveTheirOwnPools) {
    auto& contracts = get_pool<FULL_CONTRACT>();
    auto& bans = get_pool<NON_PLAYER_BAN>();
    EXPECT_STREQ(contracts.name(), "FULL_CONTRACT");
    EXPECT_STREQ(bans.name(), "NON_PLAYER_BAN");
    const int32_t live = contracts.live_count();
    FULL_CONTRACT* contract = allocate_record<FULL_CONTRACT>();
    NON_PLAYER_BAN* ban = allocate_record<NON_PLAYER_BAN>();
    EXPECT_EQ(contracts.live_count(), live + 1);
    EXPECT_EQ(ban->person_id, -1);
    free_to_pool(contract);
    free_to_pool(ban);
    EXPECT_EQ(contracts.live_count(), live);
}

}  // namespace
}  // namespace db
