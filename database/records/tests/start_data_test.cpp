#include "database/records/start_data.h"

#include <gtest/gtest.h>

#include "database/records/tests/records_test_support.h"
#include "generic/files/tests/temp_tree.h"
#include "generic/streams/stream_values.h"

namespace db {
namespace {

using testing::BYTES_INPUT_STREAM;
using testing::BYTES_OUTPUT_STREAM;
using testing::DatabaseFixture;
using testing::put32;

class QUIET_HOST final : public DATABASE_HOST {
public:
    bool suppresses_load_errors() const override { return true; }
};

// One start-data record in its file form: kind byte, then the header.
void put_record(std::vector<uint8_t>& bytes, int32_t unique_id) {
    bytes.push_back(0);
    put32(bytes, 0xFFFFFFFF);
    put32(bytes, static_cast<uint32_t>(unique_id));
    put32(bytes, 0);
}

std::vector<uint8_t> table_bytes(uint32_t count, uint8_t flags, const std::vector<int32_t>& ids) {
    std::vector<uint8_t> bytes;
    put32(bytes, count);
    bytes.push_back(flags);
    for (int32_t id : ids) put_record(bytes, id);
    return bytes;
}

class StartDataTest : public DatabaseFixture {
protected:
    void SetUp() override {
        DatabaseFixture::SetUp();
        ASSERT_TRUE(tree.ok());
        database->database_folder = tree.item();
        install_host(&quiet);
    }
    void TearDown() override {
        install_host(nullptr);
        DatabaseFixture::TearDown();
    }

    // The server archive of `version` holding "table_39" with these bytes.
    void write_archive(uint16_t version, const std::vector<uint8_t>& table, const char* name = "table_39") {
        vhapplication::ARCHIVE_ITEM_REFERENCE root = create_data_archive(tree.item().get(), true, version);
        ASSERT_TRUE(root);
        {
            vhcore::OUTPUT_STREAM_REFERENCE file = create_table_file(*root, vhcore::STRING(name), version);
            ASSERT_TRUE(file);
            file->write(table.data(), static_cast<int64_t>(table.size()));
            file->flush();
        }
        ASSERT_EQ(root->finish_archive(), 0);
    }

    DATABASE_TABLE<STARTING_AVERAGE_POINTS>& points() { return table<STARTING_AVERAGE_POINTS>(39); }

    vhcore::testing::TEMP_TREE tree;
    QUIET_HOST quiet;
};

TEST_F(StartDataTest, EmptyFileSetsTheFlagsAndTheCurrentVersion) {
    write_archive(3100, table_bytes(0, 1, {}));
    int visits = 0;
    EXPECT_TRUE(load_start_data(points(), [&](STARTING_AVERAGE_POINTS*, bool&) { ++visits; }, true, true));
    EXPECT_EQ(visits, 0);
    EXPECT_EQ(points().get_count(), 0u);
    EXPECT_TRUE(points().keeps_id_index());
    EXPECT_EQ(database->loaded_data_version, 3506);
}

TEST_F(StartDataTest, KeptRecordsPopulateTheTableAndStopFurtherReads) {
    write_archive(3100, table_bytes(3, 0, {600000001, 600000002, 600000003}));
    int visits = 0;
    const auto keep_nothing = [&](STARTING_AVERAGE_POINTS*, bool&) { ++visits; };
    EXPECT_TRUE(load_start_data(points(), keep_nothing, true, true));
    EXPECT_EQ(visits, 3);
    EXPECT_FALSE(points().is_populated());
    EXPECT_TRUE(load_start_data(points(), keep_nothing, true, true));  // read again
    EXPECT_EQ(visits, 6);
    EXPECT_EQ(get_pool<STARTING_AVERAGE_POINTS>().live_count(), 0);

    const auto keep_second = [](STARTING_AVERAGE_POINTS* record, bool& keep) {
        keep = record && record->unique_id == 600000002;
    };
    EXPECT_TRUE(load_start_data(points(), keep_second, true, true));
    ASSERT_EQ(points().get_count(), 1u);
    EXPECT_EQ(points().get_record(0)->unique_id, 600000002);
    EXPECT_EQ(points().get_record(0)->table_index, 0);

    std::vector<STARTING_AVERAGE_POINTS*> seen;
    EXPECT_TRUE(load_start_data(points(), [&](STARTING_AVERAGE_POINTS* r, bool&) { seen.push_back(r); }, true, true));
    ASSERT_EQ(seen.size(), 1u);  // only the record already held
    EXPECT_EQ(seen[0]->unique_id, 600000002);
}

TEST_F(StartDataTest, ExistingSlotsAreVisitedFirstEmptyOnesIncluded) {
    write_archive(3100, table_bytes(1, 0, {600000009}));
    STARTING_AVERAGE_POINTS* held = STARTING_AVERAGE_POINTS::create();
    points().set_record_at(held, 0, true);
    points().set_record_at(nullptr, 1, true);
    // Records the visitor does not keep are gone after the call: their ids
    // are noted while they are visited.
    std::vector<int32_t> seen;
    EXPECT_TRUE(load_start_data(
        points(), [&](STARTING_AVERAGE_POINTS* r, bool&) { seen.push_back(r ? r->unique_id : -99); }, true, true));
    EXPECT_EQ(seen, (std::vector<int32_t>{-1, -99, 600000009}));
    EXPECT_TRUE(load_start_data(points(), [](STARTING_AVERAGE_POINTS*, bool&) {}, false, false));
}

TEST_F(StartDataTest, FailuresKeepWhatWasKeptAndTheArchiveVersion) {
    const auto keep_all = [](STARTING_AVERAGE_POINTS*, bool& keep) { keep = true; };
    // The third record is cut inside its header.
    std::vector<uint8_t> cut = table_bytes(3, 0, {600000001, 600000002, 600000003});
    cut.resize(cut.size() - 5);
    write_archive(3100, cut);
    EXPECT_FALSE(load_start_data(points(), keep_all, false, true));
    EXPECT_EQ(points().get_count(), 2u);
    EXPECT_EQ(database->loaded_data_version, 3100);
    EXPECT_EQ(get_pool<STARTING_AVERAGE_POINTS>().live_count(), 2);

    // The file ends before the third record's kind byte: not a success.
    points().reset();
    write_archive(3200, table_bytes(3, 0, {600000001, 600000002}));
    EXPECT_FALSE(load_start_data(points(), keep_all, false, true));
    EXPECT_EQ(points().get_count(), 2u);
    EXPECT_EQ(database->loaded_data_version, 3200);
}

TEST_F(StartDataTest, MissingFilesAndRefusedArchivesReadNothing) {
    const auto keep_all = [](STARTING_AVERAGE_POINTS*, bool& keep) { keep = true; };
    database->loaded_data_version = 1;
    EXPECT_TRUE(load_start_data(points(), keep_all, false, true));  // no archive at all
    EXPECT_EQ(database->loaded_data_version, 3506);

    write_archive(3100, table_bytes(1, 0, {600000001}), "table_62");
    EXPECT_TRUE(load_start_data(points(), keep_all, false, true));  // no table_39
    EXPECT_EQ(points().get_count(), 0u);

    for (const uint16_t refused : {3035, 3507}) {
        write_archive(refused, table_bytes(1, 0, {600000001}));
        EXPECT_FALSE(database->open_data_archive(true));
        EXPECT_EQ(database->loaded_data_version, refused);
        EXPECT_TRUE(load_start_data(points(), keep_all, false, true));
        EXPECT_EQ(points().get_count(), 0u);
        EXPECT_EQ(database->loaded_data_version, 3506);
    }
    EXPECT_FALSE(load_start_data(points(), nullptr, true, true));
}

TEST_F(StartDataTest, ReserveTeamsReadTheirOwnFile) {
    // The reserve team's own fields, then the header.
    std::vector<uint8_t> bytes = table_bytes(1, 0, {});
    bytes.push_back(0);  // class byte
    bytes.push_back(2);  // team type
    for (int i = 0; i < 6; ++i) put32(bytes, i < 3 ? 0xFFFFFFFFu : 0u);  // club, division, stadium; attendances
    bytes.insert(bytes.end(), {0, 0, 0, 0xFF});  // 'Twhm', 'Tmhm', flags, value byte
    put32(bytes, 0), put32(bytes, 600000005), put32(bytes, 0);
    write_archive(3100, bytes, "table_62");
    auto& reserves = table<STARTING_RESERVE_TEAM>(62);
    EXPECT_TRUE(load_start_data(reserves, [](STARTING_RESERVE_TEAM*, bool& keep) { keep = true; }, false, true));
    ASSERT_EQ(reserves.get_count(), 1u);
    EXPECT_EQ(reserves.get_record(0)->unique_id, 600000005);
}

TEST_F(StartDataTest, AveragePointsFindTheirTeamOnceTeamsAreLoaded) {
    auto& teams = table<TEAM_BASE>(RECORD_TYPE_TEAM);
    STARTING_AVERAGE_POINTS* record = STARTING_AVERAGE_POINTS::create();
    record->team_index = 1;
    record->resolve_team(*database);  // teams not loaded: the index waits
    EXPECT_EQ(record->team, nullptr);
    EXPECT_EQ(record->team_index, 1);
    for (int32_t id : {600000011, 600000012, 600000013}) {
        TEAM_BASE* team = TEAM_BASE::create();
        team->unique_id = id;
        teams.add_record(team);
    }
    record->resolve_team(*database);
    ASSERT_NE(record->team, nullptr);
    EXPECT_EQ(record->team->unique_id, 600000012);
    record->team_index = 5;
    record->resolve_team(*database);
    EXPECT_EQ(record->team, nullptr);
    record->destroy(1);
}

TEST_F(StartDataTest, WideValuesFollowTheLoadedDataVersion) {
    std::vector<uint8_t> bytes;
    put32(bytes, 0xFFFFFFFE);
    put32(bytes, 0x00000001);
    int64_t value = 0;
    database->loaded_data_version = 3035;
    BYTES_INPUT_STREAM narrow(bytes);
    ASSERT_TRUE(read_value_by_data_version(narrow, value));
    EXPECT_EQ(value, -2);  // sign-extended
    EXPECT_EQ(narrow.position, 4);
    database->loaded_data_version = 3036;
    BYTES_INPUT_STREAM wide(bytes);
    ASSERT_TRUE(read_value_by_data_version(wide, value));
    EXPECT_EQ(value, 0x1FFFFFFFEll);
}

class TableStreamTest : public DatabaseFixture {};

TEST_F(TableStreamTest, TablesRoundTripWithTheirTail) {
    auto& cities = table<CITY>(RECORD_TYPE_CITY);
    for (int32_t id : {600000001, 600000003}) {
        CITY* city = CITY::create();
        city->unique_id = id;
        cities.add_record(city);
    }
    cities.set_record_at(nullptr, 2, true);
    CITY* last = CITY::create();
    last->unique_id = 600000004;
    last->random_id = 81;
    cities.set_record_at(last, 2, true);
    cities.add_replaced_id({600000002, 600000003, 0});
    BYTES_OUTPUT_STREAM out;
    ASSERT_TRUE(database->write_table(out, cities));

    DATABASE_TABLE<CITY> read(RECORD_TYPE_CITY);
    BYTES_INPUT_STREAM in(out.data);
    ASSERT_TRUE(database->read_table(in, read));
    ASSERT_EQ(read.get_count(), 3u);
    EXPECT_EQ(read.get_record(2)->random_id, 81);
    EXPECT_EQ(read.find_by_key({600000002, 7})->unique_id, 600000003);
    EXPECT_EQ(read.get_highest_unique_id(), 600000004);
}

TEST_F(TableStreamTest, RecordsAreNotPlacedPastTheAnnouncedSlots) {
    // Two records announced; the second claims slot 9,999,999.
    std::vector<uint8_t> bytes;
    put32(bytes, 2);
    bytes.push_back(0);
    put_record(bytes, 600000001);
    bytes.push_back(0);
    put32(bytes, 9999999);
    put32(bytes, 600000002);
    put32(bytes, 0);
    const int32_t live = get_pool<CITY>().live_count();
    DATABASE_TABLE<CITY> read(RECORD_TYPE_CITY);
    BYTES_INPUT_STREAM in(bytes);
    EXPECT_FALSE(database->read_table(in, read));
    EXPECT_EQ(read.get_count(), 1u);
    EXPECT_EQ(get_pool<CITY>().live_count(), live + 1);

    std::vector<uint8_t> huge;
    put32(huge, 100000000);  // more records than bytes
    huge.push_back(0);
    BYTES_INPUT_STREAM huge_in(huge);
    EXPECT_FALSE(database->read_table(huge_in, read));
}

}  // namespace
}  // namespace db
