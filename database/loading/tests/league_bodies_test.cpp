// League-body clubs, the kits they take from their nations, the replays of
// deferred changes and the fixed corrections of freshly loaded data.
#include "database/loading/league_bodies.h"

#include "database/loading/tests/loading_test_support.h"

namespace db::testing {
namespace {

using vhcore::RECORD;
using vhcore::TYPED_VALUE;

class LeagueBodiesTest : public LoadingTest {
protected:
    CLUB* club(int32_t unique_id) { return database->club_table()->find_typed_by_id(unique_id); }
    std::vector<LEAGUE_BODY_CLUB*> league_bodies() {
        std::vector<LEAGUE_BODY_CLUB*> bodies;
        for (CLUB* record : database->club_table()->records())
            if (auto* body = dynamic_cast<LEAGUE_BODY_CLUB*>(record)) bodies.push_back(body);
        return bodies;
    }
    // A club with its first team, in the nation.
    TEAM* club_team(int32_t club_id, NATION* nation, int32_t team_id) {
        CLUB* owner = add<CLUB>(RECORD_TYPE_CLUB, club_id);
        owner->nation = nation;
        TEAM* team = add<TEAM>(RECORD_TYPE_TEAM, team_id);
        team->container = owner;
        owner->teams.push_back(team);
        return team;
    }
};

TEST_F(LeagueBodiesTest, OneLeagueBodyPerNationWithAContinent) {
    CONTINENT* continent = add<CONTINENT>(RECORD_TYPE_CONTINENT, 605000000);
    NATION* plain = add<NATION>(RECORD_TYPE_NATION, 380);
    NATION* without = add<NATION>(RECORD_TYPE_NATION, 385);
    NATION* flagged = add<NATION>(RECORD_TYPE_NATION, 390);
    plain->continent = continent;
    flagged->continent = continent;
    add<CLUB>(RECORD_TYPE_CLUB, 603000000);
    add<TEAM>(RECORD_TYPE_TEAM, 624000000);
    create_league_body_clubs(*database);
    const std::vector<LEAGUE_BODY_CLUB*> bodies = league_bodies();
    ASSERT_EQ(bodies.size(), 2u);
    EXPECT_EQ(bodies[0]->nation, plain);
    EXPECT_EQ(plain->league_body_club, bodies[0]);
    EXPECT_EQ(without->league_body_club, nullptr);
    // Nation 390 without bit 7: a league body without nation.
    EXPECT_EQ(bodies[1]->nation, nullptr);
    EXPECT_EQ(flagged->league_body_club, bodies[1]);
    EXPECT_GT(bodies[0]->unique_id, 624000000);
    EXPECT_GT(bodies[1]->unique_id, bodies[0]->unique_id);
}

TEST_F(LeagueBodiesTest, APlainClubKeepsItsId) {
    add<COMP>(RECORD_TYPE_COMP, 40);
    add<CLUB>(RECORD_TYPE_CLUB, LEAGUE_BODY_CLUB_OF_COMP_40);
    link_league_body_club(*database, 40, LEAGUE_BODY_CLUB_OF_COMP_40);
    EXPECT_EQ(database->club_table()->get_count(), 1u);
    EXPECT_TRUE(league_bodies().empty());
}

TEST_F(LeagueBodiesTest, LeagueBodiesTakeTheFirstAndAwayKits) {
    CONTINENT* continent = add<CONTINENT>(RECORD_TYPE_CONTINENT, 605000000);
    NATION* nation = add<NATION>(RECORD_TYPE_NATION, 609000000);
    nation->continent = continent;
    nation->create_in_game_data();
    for (const auto& [number, outfield] : {std::pair<int8_t, uint8_t>{0, 1}, {1, 2}, {2, 1}, {0, 0}, {-1, 3}}) {
        TEAM_KIT_FOR_YEAR kit;
        kit.year = 2022;
        kit.kit_index = static_cast<uint8_t>(number);
        kit.outfield = outfield;
        nation->in_game_data->add_kit_copy(kit);
    }
    create_league_body_clubs(*database);
    give_league_bodies_nation_kits(*database);
    LEAGUE_BODY_CLUB* body = nation->league_body_club;
    ASSERT_NE(body, nullptr);
    ASSERT_NE(body->club_in_game_data, nullptr);
    ASSERT_NE(body->in_game_data, nullptr);
    EXPECT_EQ(body->in_game_data->kits.size(), 3u);
    give_league_bodies_nation_kits(*database);
    EXPECT_EQ(body->in_game_data->kits.size(), 6u);
}

TEST_F(LeagueBodiesTest, ChangesDeferredDuringTheReplayAreApplied) {
    add<CITY>(RECORD_TYPE_CITY, 602000000);
    const vhcore::FOUR_CHAR_CODE again = code("tAgn");
    spy->on_set = [this, again](DATABASE_RECORD&, vhcore::FOUR_CHAR_CODE property, const TYPED_VALUE& value) {
        if (property != again) return false;
        // Put aside once more, as a setter does while its data is incomplete.
        database->defer_change(SPY_PROPERTY, value);
        return true;
    };
    RECORD change;
    change.add_moved(code("dtty"), TYPED_VALUE(RECORD_TYPE_CITY));
    change.add_moved(code("duni"), TYPED_VALUE(602000000));
    change.add_moved(code("prty"), TYPED_VALUE(static_cast<unsigned>(again)));
    change.add_moved(code("nwvl"), TYPED_VALUE(42));
    database->deferred_changes.push_back_moved(TYPED_VALUE(std::move(change)));
    replay_deferred_changes(*database);
    ASSERT_EQ(spy->noted.size(), 1u);
    EXPECT_EQ(spy->noted[0].value, 42);
    EXPECT_TRUE(database->deferred_changes.is_empty());
}

TEST_F(LeagueBodiesTest, TheFixUpsRunOnceTheMarkerHasItsCompetition) {
    NATION* nation = add<NATION>(RECORD_TYPE_NATION, 145174);
    apply_post_load_fixes(*database, false);
    apply_post_load_fixes(*database, false);
    // Without competition 100000023 every call runs again.
    EXPECT_EQ(nation->languages.size(), 2u);
    add<COMP>(RECORD_TYPE_COMP, FIX_MARKER_COMP);
    apply_post_load_fixes(*database, false);
    EXPECT_EQ(nation->languages.size(), 3u);
    apply_post_load_fixes(*database, false);
    EXPECT_EQ(nation->languages.size(), 3u);
}

TEST_F(LeagueBodiesTest, TeamRules) {
    add<COMP>(RECORD_TYPE_COMP, 136513);
    add<COMP>(RECORD_TYPE_COMP, 136514);
    COMP* n = add<COMP>(RECORD_TYPE_COMP, 1301432);
    NATION* nation_45 = add<NATION>(RECORD_TYPE_NATION, 45);
    NATION* nation_390 = add<NATION>(RECORD_TYPE_NATION, 390);
    NATION* nation_755 = add<NATION>(RECORD_TYPE_NATION, 755);
    TEAM* exempt = club_team(603000001, nation_390, 624000001);
    TEAM* checked = club_team(603000002, nation_390, 624000002);
    TEAM* under_755 = club_team(603000003, nation_755, 624000003);
    test_host.exempt_club = 603000001;
    // Two teams of one club of nation 45 at positions 3 and 4 of the table.
    TEAM* first = club_team(603000004, nation_45, 624000004);
    TEAM* second = add<TEAM>(RECORD_TYPE_TEAM, 624000005);
    second->container = first->container;
    apply_post_load_fixes(*database, false);
    EXPECT_EQ(exempt->division.get(), nullptr);
    EXPECT_EQ(checked->division.get(), n);
    EXPECT_EQ(under_755->division.get(), n);
    const auto& divisions = first->get_club()->regional_divisions;
    ASSERT_EQ(divisions.size(), 1u);
    // Position 3 is odd: 136513 + 1.
    EXPECT_EQ(divisions[0]->comp_unique_id, 136514);
    EXPECT_EQ(divisions[0]->level, 1);
}

TEST_F(LeagueBodiesTest, SeedingCoefficientsAndTheStartYear) {
    NATION* fifteen = add<NATION>(RECORD_TYPE_NATION, 609000001);
    NATION* eleven = add<NATION>(RECORD_TYPE_NATION, 609000002);
    for (int i = 0; i < 15; ++i) fifteen->seeding_coefficients.push_back(static_cast<float>(i));
    eleven->seeding_coefficients.assign(11, 1.0F);
    CLUB* finances = add<CLUB>(RECORD_TYPE_CLUB, 129129);
    finances->finance = std::make_unique<CLUB_FINANCE>();
    store_game_start_year(2014);
    apply_post_load_fixes(*database, false);
    ASSERT_EQ(fifteen->seeding_coefficients.size(), 11u);
    EXPECT_EQ(fifteen->seeding_coefficients.front(), 4.0F);
    EXPECT_EQ(eleven->seeding_coefficients.size(), 11u);
    EXPECT_EQ(finances->finance->ccba, 55476);

    // Competition 100000023 is missing, so the fix-ups run again.
    finances->finance->ccba = 0;
    store_game_start_year(2030);
    apply_post_load_fixes(*database, false);
    EXPECT_EQ(get_game_start_year(), 2022);
    EXPECT_EQ(finances->finance->ccba, 0);
}

}  // namespace
}  // namespace db::testing
