// Table blocks and in-game data blocks: where records land, what the slot
// count may cost, and the tail.
#include "database/loading/table_blocks.h"

#include "database/loading/tests/loading_test_support.h"
#include "generic/streams/stream_reading.h"
#include "generic/streams/stream_values.h"

namespace db::testing {
namespace {

class TableBlockTest : public LoadingTest {
protected:
    // A block of cities: each entry {kind 0, index, unique id, original id}.
    static std::vector<uint8_t> block(uint32_t count, const std::vector<std::array<int32_t, 3>>& entries,
                                      bool with_tail = true) {
        BYTES_OUTPUT_STREAM out;
        vhcore::write_uint32(out, count);
        vhcore::write_uint8(out, 1);
        for (const auto& entry : entries) {
            vhcore::write_uint8(out, 0);
            for (const int32_t field : entry) vhcore::write_int32(out, field);
        }
        if (with_tail) {
            vhcore::write_uint32(out, 1);
            for (const int32_t field : {600000001, 600000002, 0}) vhcore::write_int32(out, field);
            vhcore::write_uint8(out, 1);
            vhcore::write_int32(out, 600000099);
        }
        return out.data;
    }

    DATABASE_TABLE_BASE& cities() { return *database->get_table(RECORD_TYPE_CITY); }

    bool read(std::vector<uint8_t> bytes, DATABASE_TABLE_BASE& table) {
        BYTES_INPUT_STREAM in(std::move(bytes));
        return read_table_block(table, in, *database);
    }
};

TEST_F(TableBlockTest, RecordsLandAtTheirStoredIndexWithTheTail) {
    // Index 0xFFFFFFFF takes the entry's position; the later of two
    // entries for one slot stays.
    ASSERT_TRUE(read(block(3, {{2, 600000010, 0}, {-1, 600000011, 0}, {2, 600000012, 0}}), cities()));
    EXPECT_EQ(cities().get_count(), 3u);
    EXPECT_EQ(cities().get_record(0), nullptr);
    EXPECT_EQ(cities().get_record(1)->unique_id, 600000011);
    EXPECT_EQ(cities().get_record(2)->unique_id, 600000012);
    EXPECT_EQ(cities().get_flags(), 1);
    EXPECT_EQ(cities().get_highest_unique_id(), 600000099);
    EXPECT_EQ(cities().remap_id(600000001, 0), 600000002);
    EXPECT_TRUE(cities().is_populated());
    EXPECT_EQ(cities().state, 0);
}

TEST_F(TableBlockTest, AnIndexOfTenMillionIsKept) {
    CITY* city = CITY::create();
    BYTES_OUTPUT_STREAM out;
    for (const int32_t field : {10000000, 600000001, 0}) vhcore::write_int32(out, field);
    BYTES_INPUT_STREAM in(out.data);
    RECORD_READ_ARGUMENTS arguments;
    arguments.slot_index = 4;
    ASSERT_TRUE(city->read_from_stream(in, arguments));
    EXPECT_EQ(city->table_index, 10000000);
    city->destroy(1);
}

TEST_F(TableBlockTest, AnEmptyBlockKeepsTheTable) {
    add<CITY>(RECORD_TYPE_CITY, 600000001);
    add<CITY>(RECORD_TYPE_CITY, 600000002);
    ASSERT_TRUE(read(block(0, {}), cities()));
    EXPECT_EQ(cities().get_count(), 2u);
    EXPECT_EQ(cities().get_record(1)->unique_id, 600000002);
    EXPECT_EQ(cities().get_highest_unique_id(), 600000099);
}

TEST_F(TableBlockTest, RefusedBlocks) {
    struct CASE {
        const char* what;
        std::vector<uint8_t> bytes;
        uint64_t slots_after;
    };
    const CASE cases[] = {
        // Four thousand million slots announced in 20 bytes: refused before
        // anything grows.
        {"huge count", block(4000000000u, {{0, 600000001, 0}}, false), 0},
        // An index at or past the slot count.
        {"index past the count", block(2, {{0, 600000001, 0}, {2, 600000002, 0}}), 2},
        {"cut entry", block(2, {{0, 600000001, 0}}, false), 2},
    };
    for (const CASE& c : cases) {
        cities().reset();
        EXPECT_FALSE(read(c.bytes, cities())) << c.what;
        EXPECT_EQ(cities().get_count(), c.slots_after) << c.what;
    }
    // The record read before the failure stays.
    EXPECT_EQ(cities().get_record(0)->unique_id, 600000001);
}

TEST_F(TableBlockTest, AnUnsizedStreamGrowsWithWhatItDelivers) {
    BYTES_INPUT_STREAM in(block(4000000000u, {{0, 600000001, 0}}, false));
    in.knows_size = false;
    EXPECT_FALSE(read_table_block(cities(), in, *database));
    EXPECT_LE(cities().get_count(), 65536u);
}

TEST_F(TableBlockTest, ThePlayerTableReadsPlayersInBasicPersonMode) {
    database->reset();
    ASSERT_EQ(database->basic_person_mode, 1);
    BYTES_OUTPUT_STREAM out;
    vhcore::write_uint32(out, 1);
    vhcore::write_uint8(out, 0);
    vhcore::write_uint8(out, ACTUAL_PLAYER::spec.class_byte);
    for (const int32_t field : {0, 604000000, 0}) vhcore::write_int32(out, field);
    vhcore::write_uint32(out, 0);
    vhcore::write_uint8(out, 1);
    vhcore::write_int32(out, 604000000);
    BYTES_INPUT_STREAM in(out.data);
    ASSERT_TRUE(read_table_block(*database->get_actual_player_table(), in, *database));
    EXPECT_NE(dynamic_cast<ACTUAL_PLAYER*>(database->get_actual_player_table()->get_record(0)), nullptr);
}

TEST_F(TableBlockTest, WriterAndReaderAgreeAndGapsAreRefused) {
    for (int32_t id = 0; id < 3; ++id) add<CITY>(RECORD_TYPE_CITY, 600000000 + id);
    BYTES_OUTPUT_STREAM out;
    ASSERT_TRUE(write_table_block(cities(), out));
    DATABASE_TABLE<CITY> copy(RECORD_TYPE_CITY);
    BYTES_INPUT_STREAM in(out.data);
    ASSERT_TRUE(read_table_block(copy, in, *database));
    ASSERT_EQ(copy.get_count(), 3u);
    EXPECT_EQ(copy.get_record(2)->unique_id, 600000002);

    cities().set_record_at(nullptr, 1, true);
    BYTES_OUTPUT_STREAM gap;
    EXPECT_FALSE(write_table_block(cities(), gap));
}

TEST_F(TableBlockTest, InGameDataOfMissingRecordsIsDropped) {
    NATION* nation = add<NATION>(RECORD_TYPE_NATION, 609000000);
    DATABASE_TABLE_BASE& nations = *database->get_table(RECORD_TYPE_NATION);
    nations.in_game_state = 7;
    // A section for the nation at index 0 and one for a nation not loaded
    // (index 5): it starts with a nickname too and is read and dropped.
    NATION sections;
    sections.create_in_game_data();
    sections.in_game_data->nickname = vhcore::STRING("The Herons");
    BYTES_OUTPUT_STREAM out;
    vhcore::write_uint32(out, 2);
    vhcore::write_uint32(out, 0);
    ASSERT_TRUE(sections.write_in_game_data(out, true));
    vhcore::write_uint32(out, 5);
    ASSERT_TRUE(sections.write_in_game_data(out, true));
    BYTES_INPUT_STREAM in(out.data);
    ASSERT_TRUE(read_in_game_data_block(nations, in));
    ASSERT_NE(nation->in_game_data, nullptr);
    EXPECT_EQ(nation->in_game_data->nickname, vhcore::STRING("The Herons"));
    EXPECT_EQ(vhcore::get_remaining_size(in), 0);
    EXPECT_EQ(nations.in_game_state, 0);
}

}  // namespace
}  // namespace db::testing
