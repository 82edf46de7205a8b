// Starting bans, injuries, retirements and reserve teams: their stored form,
// read back through the table reader, and their properties.
#include "database/database/tests/database_test_support.h"
#include "database/records/start_data_records.h"
#include "generic/dates/game/date_value.h"
#include "generic/streams/stream_values.h"

namespace db::testing {
namespace {

cvdate::VH_DATE day(int16_t d, uint8_t m, uint16_t y) {
    cvdate::VH_DATE date;
    date.set(d, m, y, 0);
    return date;
}

class StartDataFormsTest : public DatabaseTest {
protected:
    // Writes the table, empties it and reads it back.
    void round_trip(int32_t type) {
        DATABASE_TABLE_BASE* table = database->get_table(type);
        BYTES_OUTPUT_STREAM out;
        ASSERT_TRUE(database->write_table(out, *table));
        table->reset();
        BYTES_INPUT_STREAM in(out.data);
        ASSERT_TRUE(database->read_table(in, *table));
        EXPECT_EQ(in.position, static_cast<int64_t>(out.data.size()));
    }
    template <class T>
    T* first(int32_t type) {
        return dynamic_cast<T*>(database->get_table(type)->get_record(0));
    }
};

TEST_F(StartDataFormsTest, AllFourRoundTrip) {
    DATABASE_RECORD* person = add<ACTUAL_PLAYER>(RECORD_TYPE_PERSON, 600000001);
    INJURY* injury = add<INJURY>(RECORD_TYPE_INJURY, 600000002);
    CLUB* club = add<CLUB>(RECORD_TYPE_CLUB, 600000003);
    COMP* comp = add<COMP>(RECORD_TYPE_COMP, 600000004);
    STADIUM* stadium = add<STADIUM>(RECORD_TYPE_STADIUM, 600000005);

    auto* ban = add<STARTING_BAN>(RECORD_TYPE_STARTING_BAN, 600000010);
    ban->person.set(person);
    ban->end_date = day(3, 4, 2023);
    ban->start_date = day(1, 2, 2022);
    ban->ban_type = 2, ban->match_count = 3, ban->comp_id = 7, ban->nation_id = 8, ban->club_id = 9;
    auto* hurt = add<STARTING_INJURY>(RECORD_TYPE_STARTING_INJURY, 600000011);
    hurt->person.set(person);
    hurt->injury.set(injury);
    hurt->start_date = day(5, 6, 2022);
    hurt->end_date = day(7, 8, 2022);
    hurt->bytes = {1, 0, 5, 2, 1};
    auto* retirement = add<STARTING_RETIREMENT>(RECORD_TYPE_STARTING_RETIREMENT, 600000012);
    retirement->person = {600000001, 0};
    retirement->date = day(30, 6, 2024);
    retirement->kind = 4;
    auto* reserve = add<STARTING_RESERVE_TEAM>(RECORD_TYPE_STARTING_RESERVE_TEAM, 600000013);
    reserve->club.set(club), reserve->division.set(comp), reserve->stadium.set(stadium);
    reserve->attendance = 100, reserve->maximum_attendance = 300, reserve->minimum_attendance = 50;
    reserve->team_type = 2, reserve->twhm = 3, reserve->tmhm = 4, reserve->team_flags = 6, reserve->value_byte = 9;

    for (const int32_t type : {RECORD_TYPE_STARTING_BAN, RECORD_TYPE_STARTING_INJURY, RECORD_TYPE_STARTING_RETIREMENT,
                               RECORD_TYPE_STARTING_RESERVE_TEAM}) {
        round_trip(type);
        DATABASE_RECORD* record = database->get_table(type)->get_record(0);
        ASSERT_NE(record, nullptr) << type;
        record->resolve_record_references(*database, true, 0);
    }
    ban = first<STARTING_BAN>(RECORD_TYPE_STARTING_BAN);
    EXPECT_EQ(ban->unique_id, 600000010);
    EXPECT_EQ(ban->person.get(), person);
    EXPECT_EQ(ban->end_date, day(3, 4, 2023));
    EXPECT_EQ(ban->start_date, day(1, 2, 2022));
    EXPECT_EQ(ban->club_id, 9);
    EXPECT_EQ(ban->nation_id, 8);
    hurt = first<STARTING_INJURY>(RECORD_TYPE_STARTING_INJURY);
    EXPECT_EQ(hurt->injury.get(), injury);
    EXPECT_EQ(hurt->bytes, (std::array<uint8_t, 5>{1, 0, 5, 2, 1}));
    EXPECT_EQ(hurt->end_date, day(7, 8, 2022));
    retirement = first<STARTING_RETIREMENT>(RECORD_TYPE_STARTING_RETIREMENT);
    EXPECT_EQ(retirement->person, (RECORD_KEY{600000001, 600000001}));  // a stored 0 reads as the unique id
    EXPECT_EQ(retirement->kind, 4);
    EXPECT_EQ(retirement->find_person(), person);
    reserve = first<STARTING_RESERVE_TEAM>(RECORD_TYPE_STARTING_RESERVE_TEAM);
    EXPECT_EQ(reserve->club.get(), club);
    EXPECT_EQ(reserve->division.get(), comp);
    EXPECT_EQ(reserve->stadium.get(), stadium);
    EXPECT_EQ(reserve->minimum_attendance, 50);
    EXPECT_EQ(reserve->team_type, 2);
    EXPECT_EQ(reserve->value_byte, 9);
}

TEST_F(StartDataFormsTest, OldBansHaveNoClubAndNoPersonWritesMinusOne) {
    // Person index, end date, type, matches, competition, nation, start date, header.
    BYTES_OUTPUT_STREAM bytes;
    vhcore::write_uint32(bytes, 1);
    vhcore::write_uint8(bytes, 0);  // table flags
    vhcore::write_uint8(bytes, 0);  // class byte
    vhcore::write_int32(bytes, -1);
    day(3, 4, 2023).write(bytes);
    vhcore::write_uint8(bytes, 1), vhcore::write_uint8(bytes, 2);
    vhcore::write_int32(bytes, 70), vhcore::write_int32(bytes, 80);
    day(9, 9, 2021).write(bytes);
    vhcore::write_int32(bytes, 0), vhcore::write_int32(bytes, 600000020), vhcore::write_int32(bytes, 0);
    DATABASE_TABLE_BASE* bans = database->get_table(RECORD_TYPE_STARTING_BAN);
    bytes.data.resize(bytes.data.size() + 64, 0);  // the table's tail
    BYTES_OUTPUT_STREAM tail;
    bans->write_tail(tail);
    bytes.data.resize(bytes.data.size() - 64);
    bytes.data.insert(bytes.data.end(), tail.data.begin(), tail.data.end());
    database->loaded_data_version = 3010;
    BYTES_INPUT_STREAM in(bytes.data);
    ASSERT_TRUE(database->read_table(in, *bans));
    const auto* ban = first<STARTING_BAN>(RECORD_TYPE_STARTING_BAN);
    ASSERT_NE(ban, nullptr);
    EXPECT_EQ(ban->club_id, -1);
    EXPECT_EQ(ban->nation_id, 80);
    EXPECT_EQ(ban->start_date, day(9, 9, 2021));
    EXPECT_EQ(ban->unique_id, 600000020);
    vhcore::TYPED_LIST codes;
    ban->list_property_codes(codes);
    EXPECT_EQ(codes.size(), 6u);  // no 'club' before 3011
    database->loaded_data_version = CURRENT_DATA_VERSION;

    BYTES_OUTPUT_STREAM written;
    ASSERT_TRUE(ban->write_to_stream(written));
    EXPECT_EQ(std::vector<uint8_t>(written.data.begin(), written.data.begin() + 4),
              (std::vector<uint8_t>{0xFF, 0xFF, 0xFF, 0xFF}));
}

TEST_F(StartDataFormsTest, Properties) {
    add<CLUB>(RECORD_TYPE_CLUB, 600000003);
    STARTING_BAN ban;
    vhcore::TYPED_VALUE value;
    ASSERT_TRUE(ban.get_property(code("endt"), value));
    EXPECT_TRUE(value.is_null());
    ASSERT_TRUE(ban.get_property(code("stdt"), value));
    EXPECT_FALSE(value.is_null());
    EXPECT_TRUE(ban.get_property(code("matc"), value) && value.is_null());
    EXPECT_TRUE(ban.set_property(code("club"), vhcore::TYPED_VALUE(600000099)));
    EXPECT_EQ(ban.club_id, -1);
    EXPECT_TRUE(ban.set_property(code("club"), vhcore::TYPED_VALUE(600000003)));
    EXPECT_EQ(ban.club_id, 600000003);
    EXPECT_FALSE(ban.set_property(code("zzzz"), vhcore::TYPED_VALUE(1)));

    STARTING_INJURY injury;
    EXPECT_TRUE(injury.get_property(code("side"), value) && value.is_null());
    injury.set_property(code("side"), vhcore::TYPED_VALUE(2));
    EXPECT_TRUE(injury.get_property(code("side"), value) && value.get_int() == 2);
    injury.set_property(code("side"), vhcore::TYPED_VALUE());
    EXPECT_EQ(injury.bytes[3], 3);

    STARTING_RESERVE_TEAM reserve;
    reserve.set_property(code("Ttyp"), vhcore::TYPED_VALUE(255));
    EXPECT_EQ(reserve.team_type, 1);
    reserve.set_property(code("Ttyp"), vhcore::TYPED_VALUE());
    EXPECT_EQ(reserve.team_type, -1);
    EXPECT_TRUE(reserve.get_property(code("Ttyp"), value) && value.is_null());
    reserve.set_property(code("tmno"), vhcore::TYPED_VALUE(true));
    reserve.set_property(code("tmnv"), vhcore::TYPED_VALUE(true));
    reserve.set_property(code("tmnv"), vhcore::TYPED_VALUE(false));
    EXPECT_EQ(reserve.team_flags, STARTING_RESERVE_TEAM::FLAG_TMNO);
    EXPECT_TRUE(reserve.get_property(code("Twhm"), value) && value.is_null());

    STARTING_RETIREMENT retirement;
    EXPECT_EQ(retirement.kind, 1);
    for (const uint8_t kind : {1, 8, 9, 10, 11}) {
        retirement.kind = kind;
        EXPECT_EQ(retirement.counts_for_required_records(), kind != 9 && kind != 10) << int(kind);
    }
}

}  // namespace
}  // namespace db::testing
