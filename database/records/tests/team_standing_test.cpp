// A team's standing: its league, table position, top-team test, what is
// left of its season, affiliation and the division order.
#include <gtest/gtest.h>

#include "database/records/small_records.h"
#include "database/records/team_unit.h"
#include "database/records/tests/team_queries_support.h"

namespace db::testing {
namespace {

using cvdate::VH_DATE;

class TeamStandingTest : public TeamQueriesTest {
protected:
    void SetUp() override {
        TeamQueriesTest::SetUp();
        nation = add<NATION>(RECORD_TYPE_NATION, 5);
        owner = club(1);
        owner->nation = nation;
        team = team_of(*owner, 0, 10);
        team->reputation = 1000;
        team->create_in_game_data();
        league = add<COMP>(RECORD_TYPE_COMP, 40);
        league->level = 0;
        team->division = league;
        team->last_division = league;
        running.record = league;
        engine.running.push_back(&running);
        engine.in_progress.insert(league);
        set_current_game_date(VH_DATE::from_parts(100, 2022));
    }
    void TearDown() override {
        set_current_game_date(VH_DATE());
        TeamQueriesTest::TearDown();
    }
    NATION* nation = nullptr;
    CLUB* owner = nullptr;
    TEAM* team = nullptr;
    COMP* league = nullptr;
    FAKE_RUNNING_COMP running;
};

TEST_F(TeamStandingTest, RemainingSeasonCountsMatchesAndMonths) {
    int32_t matches = 0;
    int32_t months = 0;
    running.stages.resize(2);
    running.stages[0].complete = true;
    running.stages[1].data = {25, 38};
    running.end = VH_DATE::from_parts(110, 2022);
    running.has_end = true;
    team->estimate_remaining_season(matches, months);
    EXPECT_EQ(matches, 19);  // 38 - min(25, 19)
    EXPECT_EQ(months, 6);
    running.end = VH_DATE::from_parts(300, 2022);
    running.stages[1].data = {10, 38};
    team->estimate_remaining_season(matches, months);
    EXPECT_EQ(matches, 28);
    EXPECT_EQ(months, 7);  // round(200 / 30.44)
    // A finished season end, and a division not in progress.
    running.end = VH_DATE::from_parts(50, 2022);
    team->estimate_remaining_season(matches, months);
    EXPECT_EQ(months, 6);
    engine.in_progress.clear();
    team->estimate_remaining_season(matches, months);
    EXPECT_EQ(matches, 36);
    EXPECT_EQ(months, 12);
}

TEST_F(TeamStandingTest, TopTeamsByLastPositionAndByReputation) {
    struct CASE {
        uint16_t standing;
        int32_t teams;
        uint8_t position;
        bool top;
        bool lenient_top;
    };
    const CASE cases[] = {
        {100, 14, 2, true, true},  {100, 14, 3, false, true}, {100, 14, 4, false, false},
        {200, 20, 4, true, true},  {200, 20, 6, false, true}, {200, 20, 7, false, false},
        {160, 20, 3, true, true},  {160, 20, 4, false, true}, {100, 8, 1, true, true},
        {100, 8, 2, false, true},  {100, 8, 0, false, false},
    };
    for (const CASE& c : cases) {
        nation->standing_value = c.standing;
        running.teams = c.teams;
        team->last_position = c.position;
        EXPECT_EQ(team->is_top_team(0, false, false), c.top) << c.teams << " " << int(c.position);
        EXPECT_EQ(team->is_top_team(0, true, false), c.lenient_top) << c.teams << " " << int(c.position);
    }
    // By reputation: above 5000 + 200 g, or above 0.8 of it when lenient.
    nation->standing_value = 100;
    team->last_position = 0;
    EXPECT_TRUE(team->is_top_team(7001, false, false));
    EXPECT_FALSE(team->is_top_team(7000, false, false));
    EXPECT_TRUE(team->is_top_team(5601, true, false));
    // Not a top division, or no nation: never.
    league->level = 1;
    EXPECT_FALSE(team->is_top_team(9999, true, false));
    league->level = 0;
    owner->nation = nullptr;
    EXPECT_FALSE(team->is_top_team(9999, true, false));
}

TEST_F(TeamStandingTest, TopTeamsByLeaguePosition) {
    nation->standing_value = 200;
    running.teams = 20;
    running.stats_comp = league;
    running.stats_stage = 1;
    int32_t position = -1;
    team->set_comp_stats(league, &position, 1);
    // Unknown position: never a top team.
    EXPECT_EQ(team->get_league_position(nullptr), 255);
    EXPECT_FALSE(team->is_top_team(0, true, true));
    struct CASE {
        int32_t table_position;
        bool top;
        bool lenient_top;
    };
    for (const auto& [table_position, top, lenient_top] :
         {CASE{0, true, true}, CASE{3, true, true}, CASE{4, false, true}, CASE{5, false, true}, CASE{6, false, false}}) {
        position = table_position;
        EXPECT_EQ(team->get_league_position(nullptr), table_position + 1);
        EXPECT_EQ(team->is_top_team(0, false, true), top) << table_position;
        EXPECT_EQ(team->is_top_team(0, true, true), lenient_top) << table_position;
    }
    // The stored position of the season of 2022 comes first.
    running.season_year = 2022;
    engine.stored_position = 9;
    EXPECT_EQ(team->get_league_position(nullptr), 9);
    // Reading the position leaves the shared year alone.
    store_game_start_year(2023);
    EXPECT_EQ(team->get_league_position(nullptr), 9);
    EXPECT_EQ(get_game_start_year(), 2023);
    store_game_start_year(2022);
}

TEST_F(TeamStandingTest, CurrentLeagueAndPromotion) {
    running.stats_comp = league;
    EXPECT_EQ(team->get_current_league(true), league);  // the fall-back: the division
    COMP* upper = add<COMP>(RECORD_TYPE_COMP, 41);
    FAKE_RUNNING_COMP parent;
    parent.record = upper;
    running.parent = &parent;
    running.active = false;
    EXPECT_EQ(team->get_current_league(true), upper);
    const int32_t table = 3;
    team->set_comp_stats(league, &table, 0);
    EXPECT_EQ(team->get_current_league(true), league);

    COMP* lower = add<COMP>(RECORD_TYPE_COMP, 42);
    lower->level = 1;
    team->last_division = lower;
    EXPECT_TRUE(team->was_promoted());
    EXPECT_FALSE(team->was_relegated());
    lower->level = 100;
    EXPECT_FALSE(team->was_promoted());
}

TEST_F(TeamStandingTest, AffiliationAndTheDivisionOrder) {
    TEAM* reserves = team_of(*owner, 1, 11);
    CLUB* other = club(2);
    TEAM* other_first = team_of(*other, 0, 20);
    TEAM* national = team_of(*nation, 0, 30);
    EXPECT_TRUE(team->are_teams_affiliated(reserves, false));
    EXPECT_FALSE(team->are_teams_affiliated(national, true));
    EXPECT_FALSE(team->are_teams_affiliated(other_first, true));
    // A link in the other club's list only: found with the reverse flag.
    CLUB_LINK* made = link(*other, *owner, 3);
    owner->links.clear();
    EXPECT_FALSE(team->are_teams_affiliated(other_first, false));
    EXPECT_FALSE(team->are_teams_affiliated(other_first, true));
    made->kind = 5;
    EXPECT_FALSE(team->are_teams_affiliated(other_first, false));
    EXPECT_TRUE(team->are_teams_affiliated(other_first, true));

    // Equal levels: the extra byte decides, as a signed byte.
    other_first->last_division = add<COMP>(RECORD_TYPE_COMP, 43);
    other_first->last_division.get()->level = 0;
    team->extra_byte_1 = 200;
    other_first->extra_byte_1 = 5;
    EXPECT_TRUE(TEAM::order_by_division(team, other_first));
    EXPECT_FALSE(TEAM::order_by_division(other_first, team));
    // Otherwise the higher division first; no 'Tldi' counts as level 100.
    other_first->last_division.get()->level = 2;
    EXPECT_FALSE(TEAM::order_by_division(other_first, team));
    reserves->last_division = static_cast<COMP*>(nullptr);
    EXPECT_TRUE(TEAM::order_by_division(other_first, reserves));
}

TEST_F(TeamStandingTest, SpecialCompetitionsOnlyInTheMainEdition) {
    EXPECT_TRUE(team->is_in_comp_40(true));
    engine.in_progress.clear();
    EXPECT_FALSE(team->is_in_comp_40(true));
    EXPECT_TRUE(team->is_in_comp_40(false));
    league->nation = nation;
    nation->flags_word = 0x80;
    EXPECT_FALSE(team->is_in_comp_40(false));
    team->unique_id = 72006962;
    EXPECT_TRUE(team->is_listed_special_team());
    team->unique_id = 72006969;
    EXPECT_FALSE(team->is_listed_special_team());
    class OTHER_EDITION final : public DATABASE_HOST {
    public:
        bool game_type_is_cv() const override { return false; }
    } other_edition;
    DATABASE_HOST* previous = install_host(&other_edition);
    team->unique_id = 72006962;
    EXPECT_FALSE(team->is_listed_special_team());
    install_host(previous);

    EXPECT_FALSE(team->plays_in_special_league());
    COMP* system = add<COMP>(RECORD_TYPE_COMP, 72023762);
    league->parent_comp = system;
    nation->flags_word = 0;
    engine.running.clear();
    EXPECT_TRUE(team->is_in_special_league_system());
    EXPECT_TRUE(team->plays_in_special_league());
    league->parent_comp = nullptr;
    league->unique_id = 164025;
    EXPECT_FALSE(team->is_in_special_league_system());
    EXPECT_TRUE(team->plays_in_special_league());
}

TEST_F(TeamStandingTest, ActiveTeamsAndReserves) {
    EXPECT_TRUE(team->is_active_team());
    team->team_type = 44;
    EXPECT_FALSE(team->is_active_team());
    EXPECT_FALSE(team->takes_part_in_reserves());
    team->team_type = 1;
    team->division = static_cast<COMP*>(nullptr);
    team->status_flags = TEAM::STATUS_MADE_ACTIVE;
    EXPECT_FALSE(team->is_active_team());  // outside a game
    EXPECT_TRUE(team->takes_part_in_reserves());
}

TEST_F(TeamStandingTest, EnteringACompetition) {
    class RULES final : public ENGINE_HOST {
    public:
        bool check_entry_rules(const TEAM&, const COMP&, uint8_t* data, const void*, bool, bool) const override {
            if (!accept) return false;
            data[9] = byte_9;
            return true;
        }
        bool accept = false;
        uint8_t byte_9 = 3;
    } rules;
    install_engine_host(&rules);
    COMP* cup = add<COMP>(RECORD_TYPE_COMP, 50);
    cup->comp_type = 2;
    // Refused by the rules: a first team out of season enters a cup of no
    // nation of the listed types only.
    EXPECT_TRUE(team->can_enter_competition(*cup, nullptr, nullptr, false, false));
    cup->comp_type = 3;
    EXPECT_FALSE(team->can_enter_competition(*cup, nullptr, nullptr, false, false));
    cup->comp_type = 24;
    EXPECT_FALSE(team->can_enter_competition(*cup, nullptr, nullptr, false, false));
    cup->comp_type = 3;
    rules.accept = true;
    uint8_t entry[16] = {};
    EXPECT_TRUE(team->can_enter_competition(*cup, entry, nullptr, false, false));
    EXPECT_EQ(entry[8], 99);
    EXPECT_EQ(entry[10], 1);
    rules.byte_9 = 11;
    EXPECT_FALSE(team->can_enter_competition(*cup, entry, nullptr, false, false));
    // A youth team that is no B team may not enter.
    rules.byte_9 = 3;
    TEAM* youth = team_of(*owner, 11, 12);
    EXPECT_FALSE(youth->can_enter_competition(*cup, nullptr, nullptr, false, false));
    install_engine_host(&engine);
}

TEST_F(TeamStandingTest, KindTwentyFourRelationshipsAndTables) {
    team->set_kind_24_relationship_level(0);
    EXPECT_TRUE(owner->relationships.empty());
    RELATIONSHIP other;
    other.data[3] = 7;
    owner->relationships.push_back(other);
    team->set_kind_24_relationship_level(40);
    ASSERT_EQ(owner->relationships.size(), 2u);
    EXPECT_EQ(owner->relationships[1].kind(), 24);
    EXPECT_EQ(owner->relationships[1].level(), 40);
    EXPECT_EQ(owner->relationships[1].data[5], 255);
    team->set_kind_24_relationship_level(41);
    EXPECT_EQ(owner->relationships[1].level(), 41);
    owner->relationships.push_back(other);
    team->set_kind_24_relationship_level(0);
    ASSERT_EQ(owner->relationships.size(), 2u);
    EXPECT_EQ(owner->relationships[1].kind(), 7);  // the last took its place

    team_seed_table().set(team->table_index, 12);
    EXPECT_EQ(team->get_seed(), 12);
    EXPECT_EQ(team->get_group_id(), 0);
    team_seed_table().clear();
}

TEST_F(TeamStandingTest, CityAndReferenceFlags) {
    TEAM* reserves = team_of(*owner, 1, 11);
    EXPECT_EQ(reserves->get_city(), nullptr);
    STADIUM* ground = add<STADIUM>(RECORD_TYPE_STADIUM, 300);
    DATABASE_RECORD* town = add<STADIUM>(RECORD_TYPE_STADIUM, 301);
    ground->city = town;
    team->stadium = ground;
    EXPECT_EQ(reserves->get_city(), town);  // the first team's ground

    EXPECT_EQ(team->get_reference_flags(), 0);
    PERSON* human = person(100);
    team->manager = human;
    persons.humans.insert(human);
    EXPECT_EQ(team->get_reference_flags(), 0);  // no profile
    persons.profiles.insert(human);
    team->team_flags = 0x10;
    EXPECT_EQ(team->get_reference_flags(), 0x11);
}

}  // namespace
}  // namespace db::testing
