#include "database/records/typed_table.h"

#include <gtest/gtest.h>

#include "database/records/tests/records_test_support.h"
#include "generic/xml/parser_variables.h"

namespace db {
namespace {

using testing::BYTES_INPUT_STREAM;
using testing::BYTES_OUTPUT_STREAM;
using testing::DatabaseFixture;
using testing::put32;

class TypedTableTest : public DatabaseFixture {
protected:
    CITY* city(int32_t unique_id, int32_t random_id = 0) {
        CITY* made = CITY::create();
        made->unique_id = unique_id;
        made->random_id = random_id;
        return made;
    }
    std::vector<int32_t> ids(const std::vector<CITY*>& records) {
        std::vector<int32_t> out;
        for (const CITY* r : records) out.push_back(r ? r->unique_id : -99);
        return out;
    }
    DATABASE_TABLE<CITY> cities{RECORD_TYPE_CITY};
};

TEST_F(TypedTableTest, AddingIdZeroPostsOnceAndStillAdds) {
    cities.add_record(city(40));
    cities.add_record(city(0));
    ASSERT_EQ(host().comp_errors().size(), 1u);
    EXPECT_STREQ(host().comp_errors()[0].c_str(), "adding 0 unique id record");
    EXPECT_EQ(cities.get_count(), 2u);
    EXPECT_EQ(cities.get_record(1)->table_index, 1);
    EXPECT_EQ(cities.get_highest_unique_id(), 40);
    EXPECT_TRUE(cities.is_populated());

    // Another class is ignored.
    STADIUM* stadium = STADIUM::create();
    stadium->unique_id = 90;
    cities.add_record(stadium);
    cities.set_record_at(stadium, 0, true);
    EXPECT_EQ(cities.get_count(), 2u);
    EXPECT_EQ(cities.get_highest_unique_id(), 40);
    EXPECT_EQ(cities.get_record(0)->unique_id, 40);
    stadium->destroy(1);
}

TEST_F(TypedTableTest, IdIndexSortsOnlyWhenAnAppendBreaksTheOrder) {
    cities.build_id_index();
    cities.add_record(city(5));
    cities.add_record(city(3));
    EXPECT_TRUE(cities.is_id_index_unsorted());
    ASSERT_NE(cities.find_by_id(3), nullptr);
    EXPECT_EQ(cities.find_by_id(3)->unique_id, 3);
    EXPECT_FALSE(cities.is_id_index_unsorted());
    cities.add_record(city(7));
    EXPECT_FALSE(cities.is_id_index_unsorted());
    EXPECT_EQ(cities.find_by_id(4), nullptr);
    EXPECT_EQ(ids(cities.id_index()), (std::vector<int32_t>{3, 5, 7}));
}

TEST_F(TypedTableTest, SetRecordAtGrowsAndKeepsTheIdIndex) {
    for (int32_t id : {1, 2, 3}) cities.add_record(city(id));
    CITY* far = city(50);
    cities.set_record_at(far, 10, false);
    EXPECT_EQ(cities.get_count(), 11u);
    EXPECT_EQ(far->table_index, 10);
    for (int32_t slot = 3; slot < 10; ++slot) EXPECT_EQ(cities.get_record(slot), nullptr);
    EXPECT_EQ(cities.get_record(11), nullptr);
    EXPECT_EQ(cities.get_record(-1), nullptr);

    cities.build_id_index();
    CITY* eight = city(8);
    cities.set_record_at(eight, 4, false);
    CITY* nine = city(9);
    cities.set_record_at(nine, 4, false);  // replaces 8's entry in place
    EXPECT_TRUE(cities.is_id_index_unsorted());
    EXPECT_EQ(cities.find_by_id(9), nine);
    EXPECT_EQ(cities.find_by_id(8), nullptr);
    cities.set_record_at(nullptr, 4, false);
    EXPECT_EQ(cities.find_by_id(9), nullptr);
    eight->destroy(1);
    nine->destroy(1);

    // A slot whose record has no id yet: the given record's id is looked for.
    CITY* unread = city(-1);
    cities.set_record_at(unread, 5, false);
    CITY* twelve = city(12);
    cities.set_record_at(twelve, 5, true);
    EXPECT_EQ(cities.find_by_id(12), twelve);
    EXPECT_EQ(cities.find_by_id(-1), nullptr);  // the destroyed record left the index
}

TEST_F(TypedTableTest, StoringARecordOverItselfKeepsIt) {
    CITY* kept = city(6);
    cities.add_record(kept);
    cities.set_record_at(kept, 0, true);
    EXPECT_EQ(cities.get_record(0), kept);
    EXPECT_EQ(kept->unique_id, 6);
}

TEST_F(TypedTableTest, FindByKeyFollowsReplacements) {
    cities.add_record(city(5, 77));
    cities.add_record(city(9));
    cities.add_replaced_id({6, 9, 40});
    EXPECT_EQ(cities.find_by_key({5, 0})->unique_id, 5);
    EXPECT_EQ(cities.find_by_key({5, 77})->unique_id, 5);
    EXPECT_EQ(cities.find_by_key({5, 78}), nullptr);
    EXPECT_EQ(cities.find_by_key({9, 9})->unique_id, 9);
    EXPECT_EQ(cities.find_by_key({6, 40})->unique_id, 9);
    EXPECT_EQ(cities.find_by_key({6, 0}), nullptr);  // only a positive random id is remapped
    EXPECT_EQ(cities.find_by_key({0, 40}), nullptr);
    EXPECT_EQ(cities.find_by_key({-1, -1}), nullptr);
    EXPECT_TRUE(cities.keys_refer_to_same_record({6, 40}, {9, 9}));
    EXPECT_TRUE(cities.keys_refer_to_same_record({100, 1}, {101, 1}));
    EXPECT_FALSE(cities.keys_refer_to_same_record({5, 0}, {9, 0}));
}

TEST_F(TypedTableTest, SlotSearchStepsOverEmptySlots) {
    // Without an id index the slots themselves are searched in id order.
    for (int32_t id : {2, 4, 6, 8, 10, 12}) cities.add_record(city(id));
    for (int32_t slot : {1, 2, 4}) cities.set_record_at(nullptr, slot, true);
    for (int32_t id : {2, 8, 12}) EXPECT_EQ(cities.find_by_id(id)->unique_id, id) << id;
    for (int32_t id : {4, 6, 10, 1, 13}) EXPECT_EQ(cities.find_by_id(id), nullptr) << id;
}

TEST_F(TypedTableTest, CompactRecordsClosesEmptySlotsAndMapsOldIndexes) {
    for (int32_t id : {1, 2, 3, 4}) cities.add_record(city(id));
    cities.set_record_at(nullptr, 1, true);
    cities.compact_records();
    EXPECT_EQ(ids(cities.records()), (std::vector<int32_t>{1, 3, 4}));
    EXPECT_EQ(cities.get_record(1)->table_index, 1);
    EXPECT_EQ(cities.get_record(2)->table_index, 2);
    EXPECT_EQ(cities.get_index_map(), (std::map<int32_t, int32_t>{{0, 0}, {2, 1}, {3, 2}}));
    EXPECT_EQ(cities.map_old_table_index(3), 2);
    EXPECT_EQ(cities.map_old_table_index(1), -1);

    DATABASE_TABLE<CITY> full(RECORD_TYPE_CITY);
    for (int32_t id : {1, 2, 3}) full.add_record(city(id));
    EXPECT_EQ(full.map_old_table_index(2), 2);
    EXPECT_EQ(full.map_old_table_index(3), -1);
    full.compact_records();
    EXPECT_EQ(full.get_index_map(), (std::map<int32_t, int32_t>{{0, 0}, {1, 1}, {2, 2}}));
    // A second compaction maps the records as they stand now, nothing older.
    cities.set_record_at(nullptr, 0, true);
    cities.compact_records();
    EXPECT_EQ(cities.get_index_map(), (std::map<int32_t, int32_t>{{1, 0}, {2, 1}}));
}

TEST_F(TypedTableTest, EraseRecordAtLeavesIndexesToTheCallerAndTheIdIndexClean) {
    cities.build_id_index();
    cities.add_record(city(1));
    cities.add_record(city(2));
    cities.erase_record_at(0);
    ASSERT_EQ(cities.get_count(), 1u);
    EXPECT_EQ(cities.get_record(0)->table_index, 1);
    EXPECT_EQ(cities.find_by_id(1), nullptr);
    cities.renumber_table_indexes();
    EXPECT_EQ(cities.get_record(0)->table_index, 0);
    cities.erase_record_at(5);
    cities.erase_record_at(-1);
    EXPECT_EQ(cities.get_count(), 1u);
}

TEST_F(TypedTableTest, SelectRecordsKeepsEmptySlotsUnlessFiltered) {
    for (int32_t id : {3, 1, 2}) cities.add_record(city(id));
    cities.set_record_at(nullptr, 1, true);
    EXPECT_EQ(ids(cities.select_records(nullptr, nullptr)), (std::vector<int32_t>{3, -99, 2}));
    const auto present = [](CITY* r) { return r != nullptr; };
    const auto by_id = [](CITY* a, CITY* b) { return a->unique_id < b->unique_id; };
    EXPECT_EQ(ids(cities.select_records(present, by_id)), (std::vector<int32_t>{2, 3}));
}

TEST_F(TypedTableTest, ResetEmptiesEverythingButTheSortedByte) {
    cities.build_id_index();
    cities.add_record(city(4));
    cities.add_replaced_id({9, 4, 0});
    cities.add_replaced_id({1, 4, 0});
    cities.reset();
    EXPECT_EQ(cities.get_count(), 0u);
    EXPECT_EQ(cities.get_highest_unique_id(), 0);
    EXPECT_FALSE(cities.is_populated());
    EXPECT_TRUE(cities.get_replaced_ids().empty());
    EXPECT_FALSE(cities.are_replaced_ids_sorted());
    EXPECT_TRUE(cities.id_index().empty());
}

TEST(TableBase, RemapIdByOldIdThenByRandomId) {
    DATABASE_TABLE<CITY> table(RECORD_TYPE_CITY);
    EXPECT_EQ(table.remap_id(5, 77), 5);
    table.add_replaced_id({5, 12, 80});
    table.add_replaced_id({5, 9, 77});
    struct CASE {
        int32_t unique_id;
        int32_t random_id;
        int32_t expected;
    } cases[] = {{5, 77, 9}, {5, 80, 12}, {5, 0, 9}, {5, 78, 5}, {6, 77, 9}, {6, 78, 6}, {6, 0, 6}};
    for (const CASE& c : cases) EXPECT_EQ(table.remap_id(c.unique_id, c.random_id), c.expected) << c.random_id;
    EXPECT_TRUE(table.are_replaced_ids_sorted());

    // Random id 0 never names a record by itself.
    DATABASE_TABLE<CITY> zero(RECORD_TYPE_CITY);
    zero.add_replaced_id({5, 9, 0});
    EXPECT_EQ(zero.remap_id(5, 3), 9);  // an entry of random 0 matches any random id
    EXPECT_EQ(zero.remap_id(6, 0), 6);
}

TEST(TableBase, TailRoundTripAndCountLimit) {
    DATABASE_TABLE<CITY> table(RECORD_TYPE_CITY);
    table.add_replaced_id({8, 2, 0});
    table.add_replaced_id({3, 4, 5});
    BYTES_OUTPUT_STREAM out;
    ASSERT_TRUE(table.write_tail(out));
    ASSERT_EQ(out.data.size(), 4u + 24u + 1u + 4u);

    DATABASE_TABLE<CITY> read(RECORD_TYPE_CITY);
    BYTES_INPUT_STREAM in(out.data);
    ASSERT_TRUE(read.read_tail(in));
    EXPECT_TRUE(read.is_populated());
    ASSERT_EQ(read.get_replaced_ids().size(), 2u);
    EXPECT_FALSE(read.are_replaced_ids_sorted());
    EXPECT_EQ(read.remap_id(3, 5), 4);

    // The limit is refused before anything is read; one below it is read
    // until the entries run out.
    struct CASE {
        uint32_t count;
        int32_t result;
        size_t entries;
    } cases[] = {{134217728, 1, 0}, {134217727, 1, 1}, {1, 0, 1}, {0, 0, 0}};
    for (const CASE& c : cases) {
        std::vector<uint8_t> bytes;
        put32(bytes, c.count);
        for (uint32_t field : {1u, 2u, 3u}) put32(bytes, field);
        BYTES_INPUT_STREAM counted(bytes);
        REPLACED_ID_LIST list;
        EXPECT_EQ(read_replaced_id_list(counted, list), c.result) << c.count;
        EXPECT_EQ(list.size(), c.entries) << c.count;
    }

    std::vector<uint8_t> cut = out.data;
    cut.resize(4 + 12 + 6);
    BYTES_INPUT_STREAM short_in(cut);
    REPLACED_ID_LIST partial;
    EXPECT_EQ(read_replaced_id_list(short_in, partial), 1);
    EXPECT_EQ(partial.size(), 1u);
}

TEST(TableBase, FileNamesAndStartYear) {
    DATABASE_TABLE<COMP> comps(25);
    EXPECT_STREQ(comps.get_file_name().c_str(), "table_25");
    EXPECT_STREQ(comps.get_file_name(true).c_str(), "table_extra_25");
    EXPECT_STREQ(comps.get_file_name(false, true).c_str(), "table_for_old_save_25");

    EXPECT_EQ(get_game_start_year(), 2022);
    set_game_start_year(2023);
    EXPECT_EQ(get_game_start_year(), 2022);
    set_game_start_year(2021);
    EXPECT_EQ(get_game_start_year(), 2021);
    const vhcore::TYPED_VALUE* variable = vhxml::VARIABLE_MANAGER::get_instance().find_variable(
        vhcore::SYMBOL::intern("game.start_year"));
    ASSERT_NE(variable, nullptr);
    EXPECT_EQ(variable->get_int(), 2021);
    set_game_start_year(2022);
    EXPECT_EQ(get_skin_tone_colour(0), 0xFFFCECDFu);
    EXPECT_EQ(get_skin_tone_colour(19), 0xFF5C2E1Fu);
    EXPECT_EQ(get_skin_tone_colour(20), 0u);
}

TEST(TableBase, DeferredChangesTakeTheRecordOver) {
    DATABASE_TABLE<CITY> table(RECORD_TYPE_CITY);
    vhcore::RECORD change(vhcore::make_four_char_code("duni"), vhcore::TYPED_VALUE(4));
    table.add_deferred_change(change);
    EXPECT_TRUE(change.is_empty());
    ASSERT_NE(table.get_deferred_changes(), nullptr);
    EXPECT_EQ(table.get_deferred_changes()->size(), 1u);
}

}  // namespace
}  // namespace db
