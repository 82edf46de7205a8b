#include "database/services/transfer_infos.h"

#include <gtest/gtest.h>

#include <set>

#include "database/services/service_hooks.h"
#include "database/services/tests/services_test_support.h"
#include "generic/dates/game/date_value.h"

namespace db {
namespace {

using testing::BYTES_INPUT_STREAM;
using testing::BYTES_OUTPUT_STREAM;
using testing::code;
using vhcore::TYPED_VALUE;

class TransferInfoTest : public testing::ServicesFixture {
protected:
    void TearDown() override {
        install_game_date_source(nullptr);
        set_loading_database_version(CURRENT_DATA_VERSION);
        set_loaded_rules_data_version(0);
        ServicesFixture::TearDown();
    }
    CLUB* club_with_data(int32_t unique_id) {
        CLUB* club = add_club(unique_id);
        club->create_in_game_data();
        return club;
    }
    static std::vector<uint8_t> codes_of(const std::vector<TRANSFER_INFO*>& infos) {
        std::vector<uint8_t> codes;
        for (const TRANSFER_INFO* info : infos) codes.push_back(info->get_info_type());
        return codes;
    }
};

struct INFO_DELETER {
    void operator()(TRANSFER_INFO* info) const {
        if (info) info->destroy(1);
    }
};
using INFO_POINTER = std::unique_ptr<TRANSFER_INFO, INFO_DELETER>;

template <class T>
T* as(const INFO_POINTER& info) {
    return dynamic_cast<T*>(info.get());
}

TEST_F(TransferInfoTest, FactoryMakesEveryCodeButElevenUpToSixtyOne) {
    const std::set<int> movement_limits{0, 2, 13, 14, 18, 19, 20, 21, 42, 46, 54, 56, 58};
    const std::set<int> owner_test_true{1,  3,  8,  12, 23, 26, 28, 30, 31, 32,
                                        33, 34, 40, 45, 50, 53, 57, 59, 60, 61};
    for (int value = 0; value < 256; ++value) {
        const auto code_byte = static_cast<uint8_t>(value);
        INFO_POINTER info(create_transfer_info(code_byte));
        if (value == 11 || value > 61) {
            EXPECT_EQ(info, nullptr) << value;
            continue;
        }
        ASSERT_NE(info, nullptr) << value;
        EXPECT_EQ(info->get_info_type(), code_byte);
        EXPECT_EQ(info->is_movement_limit(), movement_limits.count(value) == 1) << value;
        EXPECT_EQ(info->applies_to_owner(nullptr), owner_test_true.count(value) == 1) << value;
        EXPECT_EQ(info->is_buy_back(), value == 7) << value;
        EXPECT_EQ(info->get_first_key(), value == 22 || value == 45 ? 0 : -1) << value;
    }
    EXPECT_NE(as<MAX_PLAYERS_ON_LOAN_IN_SEASON_INFO>(INFO_POINTER(create_transfer_info(0))), nullptr);
    EXPECT_NE(as<LOCKED_SQUAD_NUMBERS_LIST_INFO>(INFO_POINTER(create_transfer_info(61))), nullptr);
    // The loan limits share their base class; code 1 is always obsolete.
    EXPECT_NE(as<MAX_PLAYERS_ON_LOAN_IN_SEASON_INFO>(INFO_POINTER(create_transfer_info(13))), nullptr);
    EXPECT_TRUE(INFO_POINTER(create_transfer_info(1))->is_obsolete_for(nullptr));
}

TEST_F(TransferInfoTest, InitialStates) {
    const INFO_POINTER ffp(create_transfer_info(36));
    EXPECT_EQ(as<CLUB_FFP_SANCTION_INFO>(ffp)->first_value, 5);
    EXPECT_EQ(as<CLUB_FFP_SANCTION_INFO>(ffp)->second_value, 10);
    const INFO_POINTER bonus(create_transfer_info(4));
    const COMPETITION_BONUS& entry = as<COMPETITION_BONUS_INFO>(bonus)->bonus;
    EXPECT_TRUE(entry.date.is_unset());
    EXPECT_EQ(entry.condition.condition_record_1, -1);
    EXPECT_EQ(entry.condition.condition_kind, 0xFF);
    EXPECT_EQ(entry.competition_index, -1);
    EXPECT_EQ(entry.count, -1);
    const INFO_POINTER wages(create_transfer_info(23));
    EXPECT_EQ(as<RELEASED_PLAYER_WAGES>(wages)->wages, -1);
    const INFO_POINTER mls(create_transfer_info(25));
    EXPECT_EQ(as<MLS_CLUB_INFO>(mls)->data_words[9], -1);
    EXPECT_EQ(as<MLS_CLUB_INFO>(mls)->data_words[8], 0);
}

TEST_F(TransferInfoTest, ClubOperations) {
    CLUB* club = club_with_data(600000001);
    std::vector<TRANSFER_INFO*>& infos = club->in_game_data->infos;
    add_released_player_wages(*club, 40);
    add_released_player_wages(*club, 70);
    ASSERT_EQ(infos.size(), 1u);
    EXPECT_EQ(static_cast<RELEASED_PLAYER_WAGES*>(infos[0])->wages, 40);

    add_ffp_sanction(*club, 1, 2);
    add_ffp_sanction(*club, 3, 4);
    add_process_bankrupt_next_season(*club, 9);
    add_process_bankrupt_next_season(*club, 9);
    EXPECT_EQ(codes_of(infos), (std::vector<uint8_t>{23, 36, 36, 27, 27}));
    EXPECT_EQ(static_cast<CLUB_FFP_SANCTION_INFO*>(infos[1])->first_value, 1);

    remove_ffp_sanction(*club);
    remove_released_player_wages(*club);
    remove_released_player_wages(*club);
    EXPECT_EQ(codes_of(infos), (std::vector<uint8_t>{36, 27, 27}));
    EXPECT_EQ(static_cast<CLUB_FFP_SANCTION_INFO*>(infos[0])->first_value, 3);

    // Keys tell infos of one type apart.
    TRANSFER_INFO* keyed = find_or_create_info(*club, 22, 7, -1);
    ASSERT_NE(keyed, nullptr);
    EXPECT_EQ(find_or_create_info(*club, 22, 7, -1), keyed);
    EXPECT_NE(find_or_create_info(*club, 22, 8, -1), keyed);
    EXPECT_EQ(find_or_create_info(*club, 11, -1, -1), nullptr);

    // Without in-game data nothing happens.
    CLUB* bare = add_club(600000002);
    add_released_player_wages(*bare, 5);
    add_ffp_sanction(*bare, 1, 1);
    EXPECT_EQ(find_or_create_info(*bare, 23, -1, -1), nullptr);
    EXPECT_EQ(bare->in_game_data, nullptr);
}

TEST_F(TransferInfoTest, MlsSlotsStreamAndClub) {
    const INFO_POINTER info(create_transfer_info(24));
    auto* slots = as<MLS_SLOTS_INFO>(info);
    BYTES_OUTPUT_STREAM out;
    ASSERT_TRUE(slots->write(out));
    ASSERT_EQ(out.data.size(), 11u);
    EXPECT_EQ(out.data[0], 1);
    EXPECT_EQ(std::vector<uint8_t>(out.data.begin() + 1, out.data.begin() + 5), (std::vector<uint8_t>(4, 0xFF)));
    EXPECT_FALSE(slots->is_valid());

    CLUB* first = add_club(600000010);
    CLUB* second = add_club(600000020);
    // Any first byte reads; the stored index waits for resolution in its own
    // field and the club resolves from it.
    out.data[0] = 7;
    out.data[1] = 1;
    out.data[2] = out.data[3] = out.data[4] = 0;
    BYTES_INPUT_STREAM in(out.data);
    ASSERT_TRUE(slots->read(in));
    EXPECT_EQ(slots->club.club, nullptr);
    EXPECT_EQ(slots->club.stored_index, 1);
    ASSERT_TRUE(slots->resolve_references(0));
    EXPECT_EQ(slots->club.club, second);
    EXPECT_EQ(slots->get_first_key(), 600000020);

    slots->set_first_key(600000010);
    EXPECT_EQ(slots->club.club, first);
    slots->set_first_key(123);
    slots->set_first_key(-1);
    EXPECT_EQ(slots->club.club, first);

    slots->club = INFO_CLUB_LINK{nullptr, 99};
    EXPECT_FALSE(slots->resolve_references(0));
    EXPECT_EQ(slots->club.club, nullptr);
}

TEST_F(TransferInfoTest, FailedNegotiationFlagsByDatabaseVersion) {
    struct CASE {
        uint16_t version;
        std::vector<uint8_t> flag_bytes;
        uint8_t flags;
    };
    const CASE cases[] = {
        {3047, {1}, 0x01}, {3047, {0}, 0x00}, {3048, {1, 1}, 0x11}, {3048, {0, 2}, 0x10}, {3049, {0x55}, 0x55},
    };
    for (const CASE& test : cases) {
        BYTES_OUTPUT_STREAM out;
        write_record_key_fields({600000005, 0}, out);
        vhcore::write_int32(out, 12);
        cvdate::VH_DATE::from_parts(40, 2021).write(out);
        for (uint8_t byte : test.flag_bytes) vhcore::write_uint8(out, byte);
        set_loading_database_version(test.version);
        const INFO_POINTER info(create_transfer_info(3));
        BYTES_INPUT_STREAM in(out.data);
        ASSERT_TRUE(info->read(in)) << test.version;
        EXPECT_EQ(in.position, static_cast<int64_t>(in.data.size()));
        auto* failed = as<FAILED_CONTRACT_NEGOTIATION_INFO>(info);
        EXPECT_EQ(failed->flags, test.flags) << test.version;
        EXPECT_EQ(failed->person, (RECORD_KEY{600000005, 600000005}));
    }
}

TEST_F(TransferInfoTest, FailedNegotiationAppliesUnlessAHumanManagesTheFirstTeam) {
    CLUB* club = add_club(600000030);
    TEAM* team = TEAM::create();
    club->teams.push_back(team);
    const INFO_POINTER info(create_transfer_info(3));
    EXPECT_TRUE(info->applies_to_owner(club));
    testing::TEST_PERSON* manager = add_person(600000031);
    team->manager = manager;
    EXPECT_TRUE(info->applies_to_owner(club));
    testing::FAKE_HUMAN human;
    manager->human = &human;
    EXPECT_FALSE(info->applies_to_owner(club));
    club->teams.clear();
    team->destroy(1);
}

TEST_F(TransferInfoTest, PropertiesOfPersonsClubsAndPercentages) {
    const INFO_POINTER sale(create_transfer_info(5));
    as<NEXT_SALE_PERCENTAGE_INFO>(sale)->percentage = static_cast<int8_t>(0xC8);
    TYPED_VALUE value;
    ASSERT_TRUE(sale->get_property(code("perc"), value));
    EXPECT_EQ(value.get_int(), -56);
    EXPECT_FALSE(sale->get_property(code("cash"), value));

    CLUB* club = add_club(600000040);
    const INFO_POINTER info(create_transfer_info(7));
    ASSERT_TRUE(info->get_property(code("club"), value));
    EXPECT_EQ(typed_value_get_record_key(value, code("Cclu")), NO_RECORD_KEY);

    TYPED_VALUE key;
    typed_value_set_record_key({600000040, 0}, code("Cclu"), key);
    ASSERT_TRUE(info->set_property(code("club"), key));
    EXPECT_EQ(as<PLAYER_BUY_BACK_INFO>(info)->club.club, club);
    // A key naming no club is refused and the club stays.
    typed_value_set_record_key({600000999, 0}, code("Cclu"), key);
    EXPECT_FALSE(info->set_property(code("club"), key));
    EXPECT_EQ(as<PLAYER_BUY_BACK_INFO>(info)->club.club, club);
    // No key clears it.
    EXPECT_TRUE(info->set_property(code("club"), TYPED_VALUE()));
    EXPECT_EQ(as<PLAYER_BUY_BACK_INFO>(info)->club.club, nullptr);

    ASSERT_TRUE(info->set_property(code("bbed"), cvdate::VH_DATE_TYPED_TRAITS::to_typed_value(
                                                     cvdate::VH_DATE::from_parts(100, 2024))));
    EXPECT_EQ(as<PLAYER_BUY_BACK_INFO>(info)->end_date, cvdate::VH_DATE::from_parts(100, 2024));
    ASSERT_TRUE(info->set_property(code("cash"), TYPED_VALUE(250000)));
    ASSERT_TRUE(info->get_property(code("cash"), value));
    EXPECT_EQ(value.get_int(), 250000);

    vhcore::TYPED_LIST codes;
    append_info_property_codes(7, codes);
    EXPECT_EQ(codes.size(), 5u);
    append_info_property_codes(4, codes);
    EXPECT_EQ(codes.size(), 14u);
}

cvdate::VH_DATE game_today;

TEST_F(TransferInfoTest, CompetitionBonusIsValidUntilItsDate) {
    ACTUAL_PLAYER* player = ACTUAL_PLAYER::create();
    static_cast<DATABASE_RECORD*>(player)->unique_id = 600000050;
    database->get_table(RECORD_TYPE_PERSON)->add_record(player);
    install_game_date_source([] { return game_today; });

    const INFO_POINTER info(create_transfer_info(4));
    auto* bonus = as<COMPETITION_BONUS_INFO>(info);
    EXPECT_FALSE(bonus->is_valid());  // no such person
    bonus->person = {600000050, 600000050};
    EXPECT_TRUE(bonus->is_valid());   // unset date
    bonus->bonus.date = cvdate::VH_DATE::from_parts(150, 2024);
    game_today = cvdate::VH_DATE::from_parts(150, 2024);
    EXPECT_FALSE(bonus->is_valid());
    game_today = cvdate::VH_DATE::from_parts(149, 2024);
    EXPECT_TRUE(bonus->is_valid());
    game_today = cvdate::VH_DATE::from_parts(10, 2025);
    EXPECT_FALSE(bonus->is_valid());
}

TEST_F(TransferInfoTest, CompetitionBonusStreamAndObsolescence) {
    ACTUAL_PLAYER* player = ACTUAL_PLAYER::create();
    static_cast<DATABASE_RECORD*>(player)->unique_id = 600000060;
    database->get_table(RECORD_TYPE_PERSON)->add_record(player);
    COMP* comp = add<COMP>(RECORD_TYPE_COMP, 600000061);
    comp->database_type = 5;
    NATION* nation = add<NATION>(RECORD_TYPE_NATION, 791);
    CLUB* club = add_club(600000062);
    club->nation = nation;

    const INFO_POINTER info(create_transfer_info(4));
    auto* bonus = as<COMPETITION_BONUS_INFO>(info);
    bonus->person = {600000060, 600000060};
    bonus->bonus.competition_index = comp->table_index;
    bonus->bonus.amount = 5000;
    bonus->bonus.condition.condition_kind = 3;
    bonus->club.club = club;
    BYTES_OUTPUT_STREAM out;
    ASSERT_TRUE(bonus->write(out));
    EXPECT_EQ(out.data.size(), 8u + 31u + 4u);

    const INFO_POINTER copy(create_transfer_info(4));
    BYTES_INPUT_STREAM in(out.data);
    ASSERT_TRUE(copy->read(in));
    ASSERT_TRUE(copy->resolve_references(0));
    auto* read = as<COMPETITION_BONUS_INFO>(copy);
    EXPECT_EQ(read->club.club, club);
    EXPECT_EQ(read->bonus.amount, 5000);
    EXPECT_EQ(read->bonus.condition.condition_kind, 3);
    EXPECT_EQ(read->bonus.get_competition(), comp);
    TYPED_VALUE value;
    ASSERT_TRUE(read->get_property(code("cbcp"), value));
    EXPECT_EQ(typed_value_get_record_key(value, code("comp")).unique_id, 600000061);

    // Obsolete at a club of nation 791 once the rules are newer than 1474,
    // for a competition without nation of database type 5.
    EXPECT_FALSE(read->is_obsolete_for(club));
    set_loaded_rules_data_version(1475);
    EXPECT_TRUE(read->is_obsolete_for(club));
    comp->nation = nation;
    EXPECT_FALSE(read->is_obsolete_for(club));
    EXPECT_FALSE(read->is_obsolete_for(nullptr));
    read->person = {600000999, 0};
    EXPECT_TRUE(read->is_obsolete_for(nullptr));
}

TEST_F(TransferInfoTest, OwnerListFormRoundTripAndStops) {
    CLUB* club = club_with_data(600000070);
    CLUB* other = add_club(600000071);
    add_released_player_wages(*club, 12);
    add_ffp_sanction(*club, 2, 3);
    static_cast<MLS_SLOTS_INFO*>(find_or_create_info(*club, 24, -1, -1))->club.club = other;
    BYTES_OUTPUT_STREAM out;
    ASSERT_TRUE(write_info_list(out, club->in_game_data->infos));

    std::vector<TRANSFER_INFO*> read;
    BYTES_INPUT_STREAM in(out.data);
    EXPECT_TRUE(read_info_list(in, read));
    EXPECT_EQ(codes_of(read), (std::vector<uint8_t>{23, 36, 24}));
    ASSERT_TRUE(read[2]->resolve_references(0));
    EXPECT_EQ(read[2]->get_first_key(), 600000071);
    EXPECT_EQ(static_cast<RELEASED_PLAYER_WAGES*>(read[0])->wages, 12);
    for (TRANSFER_INFO* info : read) info->destroy(1);

    // A code without a class, or an info that cannot read its form, ends
    // the list; what was read stays.
    for (const uint8_t stop : {uint8_t{11}, uint8_t{0}, uint8_t{200}}) {
        std::vector<uint8_t> bytes = out.data;
        bytes[0] = 4;
        bytes.push_back(stop);
        bytes.insert(bytes.end(), 8, 0);
        std::vector<TRANSFER_INFO*> partial;
        BYTES_INPUT_STREAM stopped(bytes);
        EXPECT_FALSE(read_info_list(stopped, partial)) << int{stop};
        EXPECT_EQ(partial.size(), 3u);
        for (TRANSFER_INFO* info : partial) info->destroy(1);
    }
}

TEST(CompAlternativeDivisionLevel, ComesFromItsPool) {
    COMP_ALTERNATIVE_DIVISION_LEVEL* entry = allocate_comp_alternative_division_level();
    EXPECT_EQ(entry->last_year, 0);
    entry->first_year = 2020;
    free_comp_alternative_division_level(entry);
    free_comp_alternative_division_level(nullptr);
}

}  // namespace
}  // namespace db
