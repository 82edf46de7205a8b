#include "database/records/job_codes.h"

#include <gtest/gtest.h>

#include "database/host/database_host.h"
#include "database/records/team_records.h"

namespace db {
namespace {

class CONSOLE_HOST final : public DATABASE_HOST {
public:
    bool is_console_edition() const override { return true; }
};

// A club or nation with teams of the given types, the first listed first.
struct CONTAINER_WITH_TEAMS {
    explicit CONTAINER_WITH_TEAMS(std::initializer_list<uint8_t> types, bool national = false) {
        if (national) container = NATION::create();
        else container = CLUB::create();
        for (const uint8_t type : types) {
            TEAM* team = TEAM::create();
            team->team_type = type;
            team->container_kind = national ? 1 : 0;
            team->container.set(container);
            container->teams.push_back(team);
        }
    }
    ~CONTAINER_WITH_TEAMS() {
        for (TEAM_BASE* team : container->teams) team->destroy(1);
        container->teams.clear();
        container->destroy(1);
    }
    TEAM_BASE* team(size_t n) const { return container->teams[n]; }
    TEAM_CONTAINER* container = nullptr;
};

TEST(JobCodes, PositionsAndTeamTypes) {
    EXPECT_EQ(get_job_team_type(0), 255);
    EXPECT_EQ(get_job_team_type(501), 13);
    EXPECT_EQ(get_job_team_type(502), 0);
    EXPECT_EQ(get_job_team_type(60000), 0);
    EXPECT_EQ(get_job_team_type(226), 33);
    CONTAINER_WITH_TEAMS club({0, 33, 5, 12});
    struct CASE {
        uint8_t job;
        const TEAM_BASE* team;
        uint16_t position;
    };
    for (const CASE& test : {CASE{16, nullptr, 0}, CASE{14, nullptr, 9}, CASE{61, club.team(1), 0},
                             CASE{16, club.team(2), 0}, CASE{16, club.team(0), 5}, CASE{49, club.team(3), 218},
                             CASE{88, nullptr, 239}, CASE{90, nullptr, 0}, CASE{1, club.team(1), 11}}) {
        EXPECT_EQ(get_job_position_for_team(test.job, test.team), test.position) << int{test.job};
    }
}

TEST(JobCodes, GroupsSetsAndSeniority) {
    EXPECT_TRUE(is_job_in_group(46, 39));
    EXPECT_FALSE(is_job_in_group(38, 46));
    EXPECT_TRUE(is_job_in_group(60, 63));
    EXPECT_TRUE(is_job_in_group(3, 2));
    EXPECT_FALSE(is_job_in_group(30, 30));
    EXPECT_EQ(get_department_head_job(13), 50);
    EXPECT_EQ(get_department_head_job(16), 0);
    EXPECT_TRUE(is_senior_job(67));
    EXPECT_TRUE(is_non_staff_job(29));
    EXPECT_FALSE(is_non_staff_job(16));
    for (const uint8_t type : {uint8_t{0}, uint8_t{10}}) {
        const int32_t order = get_team_type_order(type);
        EXPECT_EQ(get_job_seniority(1, type), 2000 - order);
        EXPECT_EQ(get_job_seniority(23, type), 1995 - order);
        EXPECT_EQ(get_job_seniority(22, type), 30 - order);
        EXPECT_EQ(get_job_seniority(67, type), 1095 - order);
        EXPECT_EQ(get_job_seniority(0, type), 30 - order);
    }
    EXPECT_TRUE(can_combine_jobs(10, 64));
    EXPECT_FALSE(can_combine_jobs(64, 10));
    EXPECT_TRUE(can_combine_jobs(41, 13));
    EXPECT_FALSE(can_combine_jobs(40, 14));
    EXPECT_FALSE(jobs_need_basic_contract_only(16, 0, false));
    EXPECT_TRUE(jobs_need_basic_contract_only(20, 0, false));
    EXPECT_FALSE(jobs_need_basic_contract_only(20, 0, true));
    EXPECT_FALSE(jobs_need_basic_contract_only(4, 9, true));
    EXPECT_TRUE(jobs_need_basic_contract_only(4, 38, true));
}

TEST(JobCodes, YouthLevelJobs) {
    CONTAINER_WITH_TEAMS nation({0, 10}, true);
    auto* under_21 = dynamic_cast<TEAM*>(nation.team(1));
    ASSERT_NE(under_21, nullptr);
    ASSERT_EQ(under_21->get_max_age(), 21);  // from its type
    dynamic_cast<NATION*>(nation.container)->youth_age_limit = 21;
    EXPECT_TRUE(is_youth_level_job_for_team(34, under_21));
    EXPECT_FALSE(is_youth_level_job_for_team(16, under_21));
    dynamic_cast<NATION*>(nation.container)->youth_age_limit = 19;
    EXPECT_FALSE(is_youth_level_job_for_team(34, under_21));
    EXPECT_FALSE(is_youth_level_job_for_team(34, nullptr));
}

TEST(JobCodes, TheConsoleEditionsRoles) {
    CONTAINER_WITH_TEAMS club({0, 10});
    CONTAINER_WITH_TEAMS national({0, 12, 10}, true);
    EXPECT_FALSE(is_job_valid_in_console_edition(4, nullptr));
    EXPECT_TRUE(is_job_valid_for_team(16, national.team(1)));
    EXPECT_FALSE(is_job_valid_for_team(10, national.team(2)));
    EXPECT_TRUE(is_job_valid_for_team(10, nullptr));

    CONSOLE_HOST console;
    DATABASE_HOST* previous = install_host(&console);
    EXPECT_EQ(map_job_to_console_role(17, club.team(1)), 21);
    EXPECT_EQ(map_job_to_console_role(72, club.team(1)), 72);
    EXPECT_EQ(map_job_to_console_role(8, nullptr), 6);
    EXPECT_EQ(map_job_to_console_role(1, club.team(1)), 1);
    EXPECT_FALSE(is_job_valid_for_team(16, national.team(1)));
    EXPECT_TRUE(is_job_valid_for_team(16, national.team(2)));
    EXPECT_TRUE(is_job_valid_for_team(10, nullptr));
    EXPECT_TRUE(is_console_job_position(169, false));
    EXPECT_FALSE(is_console_job_position(221, false));
    EXPECT_TRUE(is_console_job_position(221, true));
    // A club whose first listed team is a reserve team refuses role 20.
    CONTAINER_WITH_TEAMS odd({1, 10});
    EXPECT_EQ(map_job_to_console_role(16, odd.team(0)), 16);
    std::vector<uint8_t> first;
    collect_job_choices_first(national.team(2), first);
    EXPECT_EQ(first, (std::vector<uint8_t>{16}));
    install_host(previous);

    std::vector<uint8_t> second;
    collect_job_choices_second(nullptr, second, true);
    EXPECT_EQ(second, (std::vector<uint8_t>{10, 88, 14, 58, 86}));
    std::vector<uint8_t> third;
    collect_job_choices_third(national.team(0), third, false);
    EXPECT_EQ(third, (std::vector<uint8_t>{50, 12}));
}

}  // namespace
}  // namespace db
