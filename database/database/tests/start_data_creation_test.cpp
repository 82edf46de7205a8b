#include <gtest/gtest.h>

#include "database/database/tests/database_test_support.h"
#include "database/services/transfer_infos.h"

namespace db {
namespace {

using testing::DatabaseTest;

const cvdate::VH_DATE no_date;

TEST_F(DatabaseTest, LoansTakeConsecutiveIdsAndTheirPersonByIndexUntilPersonsAreRecords) {
    auto& loans = table<STARTING_LOAN>(RECORD_TYPE_STARTING_LOAN);
    add<STARTING_LOAN>(RECORD_TYPE_STARTING_LOAN, 40);
    add<BASIC_PERSON>(RECORD_TYPE_PERSON, 1);
    auto* person = add<BASIC_PERSON>(RECORD_TYPE_PERSON, 2);
    ASSERT_TRUE(database->create_starting_loan(person, nullptr, no_date, no_date, 0, 0, 0, 0, 0, 0));
    ASSERT_TRUE(database->create_starting_loan(nullptr, nullptr, no_date, no_date, 0, 0, 0, 0, 0, 0));
    STARTING_LOAN* by_index = loans.get_typed_record(1);
    STARTING_LOAN* without_person = loans.get_typed_record(2);
    EXPECT_EQ(by_index->unique_id, 41);
    EXPECT_EQ(without_person->unique_id, 42);
    EXPECT_EQ(by_index->person_index, 1);
    EXPECT_EQ(by_index->person.get_position(), 1);
    EXPECT_EQ(without_person->person_index, -1);
    EXPECT_EQ(by_index->last_byte, 255);

    // The reference pass turns the index into the person.
    database->resolve_all_references(0);
    EXPECT_EQ(by_index->person.get(), person);

    // Once person references are records the loan takes the person itself.
    database->get_table(RECORD_TYPE_NATION)->state = 4;
    ASSERT_TRUE(database->create_starting_loan(person, nullptr, no_date, no_date, 0, 0, 0, 0, 0, 0));
    EXPECT_EQ(loans.get_typed_record(3)->person.get(), person);
    EXPECT_EQ(loans.get_typed_record(3)->person_index, -1);
}

TEST_F(DatabaseTest, StadiumChangesMoveTheClubsAttendance) {
    CLUB* club = add<CLUB>(RECORD_TYPE_CLUB, 1);
    TEAM* first_team = add<TEAM>(RECORD_TYPE_TEAM, 2);
    TEAM* reserves = add<TEAM>(RECORD_TYPE_TEAM, 3);
    STADIUM* home = add<STADIUM>(RECORD_TYPE_STADIUM, 4);
    STADIUM* next = add<STADIUM>(RECORD_TYPE_STADIUM, 5);
    for (TEAM* team : {first_team, reserves}) {
        team->container = club;
        club->teams.push_back(team);
    }
    first_team->stadium = home;
    club->create_in_game_data();
    club->in_game_data->attendance = 12000;
    auto& changes = table<STADIUM_CHANGE>(RECORD_TYPE_STADIUM_CHANGE);

    const int32_t id = database->create_team_stadium_change(reserves, next, no_date, 30001, 777);
    STADIUM_CHANGE* change = changes.get_typed_record(0);
    EXPECT_EQ(id, 1);
    EXPECT_EQ(change->old_stadium.get(), home);  // the first team's
    EXPECT_EQ(change->previous_attendance, 12000);
    EXPECT_EQ(change->previous_second_figure, 0);
    EXPECT_EQ(club->in_game_data->attendance, 30001);
    EXPECT_EQ(club->in_game_data->minimum_attendance, 15000);
    EXPECT_EQ(club->in_game_data->maximum_attendance, 45001);
    EXPECT_EQ(club->club_in_game_data->second_attendance_figure, 777);
    EXPECT_EQ(change->second_date, cvdate::VH_DATE::from_parts(1, 2000));
    EXPECT_EQ(change->flag, 1);

    database->create_team_stadium_change(first_team, next, no_date, 0, 777);
    STADIUM_CHANGE* unchanged = changes.get_typed_record(1);
    EXPECT_EQ(unchanged->previous_attendance, -1);
    EXPECT_EQ(unchanged->previous_second_figure, -1);
    EXPECT_EQ(club->in_game_data->attendance, 30001);
}

TEST_F(DatabaseTest, ClubDebtsGoInIdOrderAndKeepUniqueIds) {
    auto& debts = table<STARTING_CLUB_DEBT>(RECORD_TYPE_STARTING_CLUB_DEBT);
    for (const int32_t id : {10, 12, 30}) add<STARTING_CLUB_DEBT>(RECORD_TYPE_STARTING_CLUB_DEBT, id);
    debts.set_highest_unique_id(10);  // a table whose highest id is stale
    std::vector<int32_t> made;
    for (int i = 0; i < 3; ++i) made.push_back(database->create_starting_club_debt(nullptr, 100, 12, 1)->unique_id);
    EXPECT_EQ(made, (std::vector<int32_t>{11, 31, 32}));
    std::vector<int32_t> ids;
    for (size_t slot = 0; slot < debts.get_count(); ++slot) {
        const STARTING_CLUB_DEBT* debt = debts.get_typed_record(static_cast<int32_t>(slot));
        ids.push_back(debt->unique_id);
        EXPECT_EQ(debt->table_index, static_cast<int32_t>(slot));
    }
    EXPECT_EQ(ids, (std::vector<int32_t>{10, 11, 12, 30, 31, 32}));
    EXPECT_EQ(debts.get_typed_record(1)->values, (std::array<int32_t, 7>{-1, -1, -1, 0, 0, 0, 0}));
}

TEST_F(DatabaseTest, StartDataRecordsOfTheWholeFamily) {
    auto* person = add<BASIC_PERSON>(RECORD_TYPE_PERSON, 5);
    CLUB* club = add<CLUB>(RECORD_TYPE_CLUB, 6, 66);
    // A retirement needs its table loaded while the normal edition is built.
    EXPECT_EQ(database->create_starting_retirement(person, no_date, 1), nullptr);
    EXPECT_EQ(database->get_table(RECORD_TYPE_STARTING_RETIREMENT)->get_count(), 0u);
    database->edition_code = 3;
    STARTING_RETIREMENT* retirement = database->create_starting_retirement(person, no_date, 1);
    ASSERT_NE(retirement, nullptr);
    EXPECT_EQ(retirement->person, (RECORD_KEY{5, 5}));
    EXPECT_TRUE(database->get_table(RECORD_TYPE_STARTING_RETIREMENT)->is_populated());
    database->edition_code = 6;

    STARTING_MONTHLY_INSTALLMENT* installment =
        database->create_starting_monthly_installment(person, club, nullptr, 12, 5000);
    EXPECT_EQ(installment->person, (RECORD_KEY{5, 5}));
    EXPECT_EQ(installment->club, (RECORD_KEY{6, 66}));
    EXPECT_EQ(installment->second_club, NO_RECORD_KEY);
    EXPECT_EQ(installment->pay_byte, 1);

    EXPECT_EQ(database->create_starting_draft_transfer(1, 2, 3, 4, 2021), 1);
    EXPECT_EQ(database->create_starting_serie_a_non_eu_slots_number(1, 3, 2021), 1);
    EXPECT_TRUE(database->get_table(RECORD_TYPE_STARTING_SERIE_A_NON_EU_SLOTS_NUMBER)->is_populated());
    EXPECT_FALSE(database->get_table(RECORD_TYPE_STARTING_DRAFT_TRANSFER)->is_populated());
    EXPECT_EQ(database->create_starting_confidence(person, 1, 2), 1);
    STARTING_AVERAGE_POINTS* points = database->create_starting_average_points(nullptr, nullptr);
    EXPECT_EQ(points->comp, NO_RECORD_KEY);
    EXPECT_EQ(points->team_index, -1);
    STARTING_INJURY* injury = database->create_starting_injury(person, nullptr, no_date, no_date);
    EXPECT_EQ(injury->bytes, (std::array<uint8_t, 5>{0, 0, 0, 3, 0}));
    ASSERT_TRUE(database->create_starting_future_transfer(person, nullptr, no_date, {}, 9));
    auto& transfers = table<STARTING_FUTURE_TRANSFER>(RECORD_TYPE_STARTING_FUTURE_TRANSFER);
    EXPECT_EQ(transfers.get_typed_record(0)->person_index, 0);
    EXPECT_EQ(transfers.get_typed_record(0)->last_byte, 6);
}

// A player whose current team the test chooses; the players' own data
// give the real one.
class PLAYER_AT_TEAM final : public ACTUAL_PLAYER {
public:
    DATABASE_RECORD* get_current_team() const override { return current_team; }
    DATABASE_RECORD* current_team = nullptr;
};

TEST_F(DatabaseTest, NextSalePercentagesGoToTheCurrentClubsListOnlyBetweenClubTeams) {
    CLUB* keeper = add<CLUB>(RECORD_TYPE_CLUB, 1);
    CLUB* beneficiary = add<CLUB>(RECORD_TYPE_CLUB, 2);
    CLUB* without_data = add<CLUB>(RECORD_TYPE_CLUB, 3);
    NATION* nation = add<NATION>(RECORD_TYPE_NATION, 4);
    const auto team_of = [&](int32_t id, TEAM_CONTAINER* owner) {
        TEAM* team = add<TEAM>(RECORD_TYPE_TEAM, id);
        team->container = owner;
        team->container_kind = owner == nation ? 1 : 0;
        return team;
    };
    TEAM* keeper_team = team_of(10, keeper);
    TEAM* beneficiary_team = team_of(11, beneficiary);
    TEAM* team_without_data = team_of(12, without_data);
    TEAM* national_team = team_of(13, nation);
    keeper->create_in_game_data();
    beneficiary->create_in_game_data();
    ASSERT_EQ(without_data->in_game_data, nullptr);

    PLAYER_AT_TEAM player;
    DATABASE_RECORD& header = player;
    header.unique_id = 5;
    header.random_id = 77;
    const int32_t live_before = get_pool<NEXT_SALE_PERCENTAGE_INFO>().live_count();

    struct CASE {
        const char* name;
        TEAM* current;
        TEAM* given;
    };
    for (const CASE& refused : {CASE{"no current team", nullptr, beneficiary_team},
                                CASE{"national current team", national_team, beneficiary_team},
                                CASE{"national given team", keeper_team, national_team},
                                CASE{"no given team", keeper_team, nullptr},
                                CASE{"current club without a list", team_without_data, beneficiary_team}}) {
        SCOPED_TRACE(refused.name);
        player.current_team = refused.current;
        database->add_next_sale_percentage_info(&player, refused.given, 25, 1000);
        EXPECT_TRUE(keeper->in_game_data->infos.empty());
        EXPECT_TRUE(beneficiary->in_game_data->infos.empty());
        EXPECT_EQ(without_data->in_game_data, nullptr);
        EXPECT_EQ(get_pool<NEXT_SALE_PERCENTAGE_INFO>().live_count(), live_before);
    }
    database->add_next_sale_percentage_info(nullptr, beneficiary_team, 25, 1000);
    EXPECT_TRUE(keeper->in_game_data->infos.empty());

    player.current_team = keeper_team;
    database->add_next_sale_percentage_info(&player, beneficiary_team, 200, 250000);
    database->add_next_sale_percentage_info(&player, keeper_team, 10, 0);
    ASSERT_EQ(keeper->in_game_data->infos.size(), 2u);
    EXPECT_TRUE(beneficiary->in_game_data->infos.empty());
    auto* clause = dynamic_cast<NEXT_SALE_PERCENTAGE_INFO*>(keeper->in_game_data->infos[0]);
    ASSERT_NE(clause, nullptr);
    EXPECT_EQ(clause->person, (RECORD_KEY{5, 77}));
    EXPECT_EQ(clause->club.club, beneficiary);
    EXPECT_EQ(clause->first_byte, 79);
    EXPECT_EQ(clause->percentage, -56);  // the byte as it came
    EXPECT_EQ(clause->first_value, 250000);
    EXPECT_EQ(clause->second_value, 0);
    EXPECT_EQ(clause->third_byte, 0);
    EXPECT_EQ(clause->fourth_byte, 0);
    // Appended, not merged with the clause already there.
    auto* second = dynamic_cast<NEXT_SALE_PERCENTAGE_INFO*>(keeper->in_game_data->infos[1]);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->club.club, keeper);
    EXPECT_EQ(get_pool<NEXT_SALE_PERCENTAGE_INFO>().live_count(), live_before + 2);
}

}  // namespace
}  // namespace db
