#include <gtest/gtest.h>

#include "database/records/person_records.h"
#include "database/records/team_records.h"

namespace db {
namespace {

cvdate::VH_DATE date(int16_t day, uint8_t month, uint16_t year) {
    cvdate::VH_DATE d;
    d.set(day, month, year, 0);
    return d;
}

class PersonJobsTest : public ::testing::Test {
protected:
    void TearDown() override {
        for (TEAM_CONTAINER* container : containers) {
            for (TEAM_BASE* team : container->teams) team->destroy(1);
            container->teams.clear();
            container->destroy(1);
        }
    }
    TEAM_BASE* team(TEAM_CONTAINER* container, uint8_t type) {
        if (std::find(containers.begin(), containers.end(), container) == containers.end()) containers.push_back(container);
        TEAM* made = TEAM::create();
        made->team_type = type;
        made->container_kind = container->container_kind;
        made->container.set(container);
        container->teams.push_back(made);
        return made;
    }
    static std::unique_ptr<BASIC_CONTRACT> contract(uint8_t job, TEAM_BASE* at, uint8_t second = 0,
                                                    TEAM_BASE* second_at = nullptr) {
        auto made = BASIC_CONTRACT::create(CONTRACT_KIND_FULL);
        made->job = job;
        made->team = at;
        made->second_job = second;
        made->second_team = second_at;
        return made;
    }
    std::vector<TEAM_CONTAINER*> containers;
};

TEST_F(PersonJobsTest, ClubsTeamsAndJobsOfAPerson) {
    CLUB* club = CLUB::create();
    TEAM_BASE* first = team(club, 0);
    TEAM_BASE* under_21 = team(club, 10);
    ACTUAL_NON_PLAYER coach;
    EXPECT_TRUE(coach.is_unattached());
    coach.add_contract(contract(16, first, 20, under_21));
    EXPECT_EQ(coach.get_staff_club(), club);
    EXPECT_EQ(coach.get_contract_club(), club);
    EXPECT_EQ(coach.get_junior_staff_team(), under_21);
    // Job 16 at a first team is not a coaching job; its second job is.
    EXPECT_EQ(coach.get_coached_team(false, false), under_21);
    EXPECT_EQ(coach.get_coaching_job(false, false), 20);
    EXPECT_TRUE(coach.holds_first_team_job_16(nullptr));
    EXPECT_FALSE(coach.passes_job_filter());
    EXPECT_EQ(coach.get_club_job(), 16);
    EXPECT_EQ(coach.get_second_job(), 20);
    EXPECT_TRUE(coach.has_staff_job());

    ACTUAL_PLAYER player;
    player.add_contract(contract(1, first));
    EXPECT_EQ(player.get_staff_club(), nullptr);
    EXPECT_FALSE(player.passes_job_filter());
    ACTUAL_PLAYER free_player;
    EXPECT_EQ(free_player.get_club_job_of_kind(1), 1);
    EXPECT_EQ(free_player.get_club_job_of_kind(0), 0);

    ACTUAL_NON_PLAYER chairman;
    chairman.add_contract(contract(4, first));
    EXPECT_TRUE(chairman.passes_job_filter());
    EXPECT_FALSE(chairman.has_staff_job());
    ACTUAL_NON_PLAYER nobody;
    nobody.add_contract(contract(0, first));
    EXPECT_TRUE(nobody.has_staff_job());
}

TEST_F(PersonJobsTest, JobPreferencesOfStaffAndPlayers) {
    ACTUAL_NON_PLAYER chairman;
    chairman.set_job_preferences_for_job(nullptr, 4);
    EXPECT_EQ(chairman.job_preferences, nullptr);
    ACTUAL_NON_PLAYER director;
    director.set_job_preferences_for_job(nullptr, 88);
    ASSERT_NE(director.job_preferences, nullptr);
    std::array<uint8_t, 14> expected = JOB_PREFERENCES::DEFAULTS;
    expected[13] = 20;
    expected[8] = 15;
    expected[0] = 10;
    EXPECT_EQ(director.job_preferences->ratings, expected);

    // Players are generated from 28 on.
    ACTUAL_PLAYER young;
    young.date_of_birth = date(1, 1, 1995);  // 27 on 1 August 2022, the capped year without a database
    young.generate_player_job_preferences(true, false);
    EXPECT_EQ(young.job_preferences, nullptr);
    ACTUAL_PLAYER* old = ACTUAL_PLAYER::create();
    old->date_of_birth = date(1, 1, 1994);  // 28
    old->job_values.world_reputation = 7000;
    old->job_values.influence = 60;  // rating 12
    old->generate_player_job_preferences(true, false);
    ASSERT_NE(old->job_preferences, nullptr);
    std::array<uint8_t, 14> ones;
    ones.fill(1);
    EXPECT_EQ(old->job_preferences->ratings, ones);
    old->destroy(1);
}

TEST_F(PersonJobsTest, PropertyRecordsOfColoursAndHierarchy) {
    NATION* nation = NATION::create();
    containers.push_back(nation);
    CLUB* club = CLUB::create();
    TEAM_BASE* first = team(club, 0);
    ACTUAL_NON_PLAYER nobody;
    nobody.nation.set(nation);
    const auto code = [](const char (&text)[5]) { return vhcore::make_four_char_code(text); };
    EXPECT_EQ(nobody.get_property_record(code("hier")), nation);
    EXPECT_EQ(nobody.get_property_record(code("bgnd")), nation);
    EXPECT_EQ(nobody.get_property_record(code("Zzzz")), nullptr);
    nobody.add_contract(contract(20, first));
    EXPECT_EQ(nobody.get_property_record(code("hier")), club);
    EXPECT_EQ(nobody.get_property_record(code("fcol")), first);
}

}  // namespace
}  // namespace db
