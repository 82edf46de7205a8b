// The properties a team answers and stores.
#include <gtest/gtest.h>

#include "database/records/change_hook.h"
#include "database/records/record_classes.h"
#include "database/records/start_data_records.h"
#include "database/records/tests/team_queries_support.h"

namespace db::testing {
namespace {

using vhcore::RECORD;
using vhcore::TYPED_VALUE;

std::vector<RECORD>& applied_changes() {
    static std::vector<RECORD> changes;
    return changes;
}

class TeamPropertiesTest : public TeamQueriesTest {
protected:
    void SetUp() override {
        TeamQueriesTest::SetUp();
        applied_changes().clear();
        previous_hook = install_apply_change([](RECORD& change) {
            applied_changes().push_back(change);
            return true;
        });
        owner = club(1);
        first = team_of(*owner, 0, 1);
        reserves = team_of(*owner, 1, 11);
    }
    void TearDown() override {
        install_apply_change(previous_hook);
        TeamQueriesTest::TearDown();
    }
    TYPED_VALUE read(const TEAM& team, const char (&name)[5]) {
        TYPED_VALUE out;
        EXPECT_TRUE(team.get_property(code(name), out)) << name;
        return out;
    }
    static int64_t field(const TYPED_VALUE& value, const char (&name)[5]) {
        return value.get_record().get(code(name)).get_int();
    }

    APPLY_CHANGE_FUNCTION previous_hook = nullptr;
    CLUB* owner = nullptr;
    TEAM* first = nullptr;
    TEAM* reserves = nullptr;
};

TEST_F(TeamPropertiesTest, ReputationBands) {
    struct CASE {
        int16_t reputation;
        int64_t band;
        int64_t order;
    };
    for (const CASE& c : {CASE{10000, 20, 0}, CASE{1, 11, 999}, CASE{5000, 15, 500}}) {
        first->reputation = c.reputation;
        const TYPED_VALUE value = read(*first, "Trst");
        EXPECT_EQ(field(value, "valu"), c.band) << c.reputation;
        EXPECT_EQ(field(value, "srto"), c.order) << c.reputation;
    }
    // Without a nation the reference band is -1; without in-game data the
    // reference is the reputation itself.
    TYPED_VALUE reference = read(*first, "Tprs");
    EXPECT_EQ(field(reference, "valu"), -1);
    EXPECT_EQ(field(reference, "srto"), 10000);
    owner->nation = add<NATION>(RECORD_TYPE_NATION, 5);
    EXPECT_EQ(field(read(*first, "Trpc"), "valu"), 0);
    first->create_in_game_data();
    first->in_game_data->reference_reputation = 4000;
    EXPECT_EQ(field(read(*first, "Trpc"), "valu"), 1000);
    reference = read(*first, "Tprs");
    EXPECT_EQ(field(reference, "valu"), 14);
    EXPECT_EQ(field(reference, "srto"), 600);
}

TEST_F(TeamPropertiesTest, ListsAndMatchDays) {
    const TYPED_VALUE after_first = read(*first, "Sltt");
    ASSERT_EQ(after_first.get_list().size(), 1u);
    EXPECT_EQ(after_first.get_list().slot(0)->get_int(), 1);
    EXPECT_EQ(read(*reserves, "Sltt").get_list().size(), 0u);
    EXPECT_EQ(read(*reserves, "ddpr").get_list().size(), 5u);
    EXPECT_EQ(read(*first, "ddpr").get_list().size(), 6u);

    first->create_in_game_data();
    EXPECT_TRUE(read(*first, "Twhm").is_null());
    first->in_game_data->twhm = 3;
    EXPECT_EQ(read(*first, "Twhm").get_int(), 3);
    EXPECT_TRUE(read(*reserves, "Twhm").is_null());  // no in-game data
    // Writes without in-game data wait in the team table.
    EXPECT_TRUE(reserves->set_property(code("Tmhm"), TYPED_VALUE(2)));
    ASSERT_NE(database->get_table(RECORD_TYPE_TEAM)->get_deferred_changes(), nullptr);
    EXPECT_EQ(database->get_table(RECORD_TYPE_TEAM)->get_deferred_changes()->size(), 1u);
    EXPECT_TRUE(first->set_property(code("Tmhm"), TYPED_VALUE(7)));
    EXPECT_EQ(first->in_game_data->tmhm, 7);
}

TEST_F(TeamPropertiesTest, CompetitionLinksAndTheFirstTeamsDivision) {
    NATION* nation = add<NATION>(RECORD_TYPE_NATION, 5);
    COMP* league = add<COMP>(RECORD_TYPE_COMP, 40);
    league->nation = nation;
    TYPED_VALUE league_value;
    set_comp_value(league, league_value);

    EXPECT_TRUE(reserves->set_property(code("Tdvi"), league_value));
    EXPECT_EQ(reserves->division.get(), league);
    EXPECT_TRUE(applied_changes().empty());
    EXPECT_TRUE(first->set_property(code("Tdvi"), league_value));
    ASSERT_EQ(applied_changes().size(), 1u);
    const RECORD& change = applied_changes()[0];
    EXPECT_EQ(change.get(code("dtty")).get_int(), 3);
    EXPECT_EQ(change.get(code("duni")).get_int(), owner->unique_id);
    EXPECT_EQ(change.get(code("prty")).get_int(), code("Cnti"));
    EXPECT_EQ(change.get(code("nwvl")).get_int(), nation->unique_id);
    EXPECT_TRUE(change.get(code("ISCF")).get_bool());

    TYPED_VALUE read_back = read(*first, "Tmtd");
    EXPECT_EQ(typed_value_get_record_key(read_back, code("comp")).unique_id, 40);
    EXPECT_TRUE(first->set_property(code("Tlps"), TYPED_VALUE(0x1FE)));
    EXPECT_EQ(read(*first, "Tlps").get_int(), -2);
}

TEST_F(TeamPropertiesTest, ManagerWritesGoThroughTheJobChange) {
    class JOBS final : public TEAM_PERSON_QUERIES {
    public:
        bool build_job_change(bool club_team, const RECORD_KEY& person, const RECORD_KEY& team, uint16_t job,
                              RECORD& change) const override {
            change.add(code("Pjat"), TYPED_VALUE(static_cast<int>(job)));
            change.add(code("duni"), TYPED_VALUE(person.unique_id));
            change.add(code("Ttea"), TYPED_VALUE(team.unique_id));
            EXPECT_TRUE(club_team);
            return true;
        }
    } jobs;
    TEAM_PERSON_QUERIES* before = install_person_queries(&jobs);
    PERSON* coach = person(100);
    TYPED_VALUE coach_value;
    set_person_value(PERSON_LINK{coach, coach->table_index}, coach_value);
    EXPECT_TRUE(first->set_property(code("Tmni"), coach_value));
    ASSERT_EQ(applied_changes().size(), 1u);
    EXPECT_EQ(applied_changes()[0].get(code("Pjat")).get_int(), 16);
    EXPECT_EQ(applied_changes()[0].get(code("Ttea")).get_int(), first->unique_id);
    // Clearing without a manager does nothing; with one he keeps job 2.
    EXPECT_FALSE(first->set_property(code("Tmni"), TYPED_VALUE()));
    first->manager = coach;
    EXPECT_TRUE(first->set_property(code("Tmni"), TYPED_VALUE()));
    EXPECT_EQ(applied_changes().back().get(code("Pjat")).get_int(), 2);
    // Without a change builder the write fails.
    install_person_queries(before);
    EXPECT_FALSE(first->set_property(code("Tmni"), coach_value));
}

TEST_F(TeamPropertiesTest, CupHistoryEntriesOfTheTeam) {
    EXPECT_EQ(read(*first, "Tchl").get_list().size(), 0u);
    for (TEAM* team : {first, reserves, first}) {
        STARTING_TEAM_CUP_HISTORY* entry = STARTING_TEAM_CUP_HISTORY::create();
        entry->team = RECORD_FIELD(team);
        database->get_table(RECORD_TYPE_STARTING_TEAM_CUP_HISTORY)->add_record(entry);
    }
    EXPECT_EQ(read(*first, "Tchl").get_list().size(), 2u);
    EXPECT_EQ(read(*reserves, "Tchl").get_list().size(), 1u);
}

}  // namespace
}  // namespace db::testing
