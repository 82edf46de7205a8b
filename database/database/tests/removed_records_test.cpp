#include <gtest/gtest.h>

#include "database/database/tests/database_test_support.h"

namespace db {
namespace {

using testing::DatabaseTest;

std::vector<std::pair<int32_t, int32_t>> ids_and_indexes(const DATABASE_TABLE<REMOVED_RECORD>& table) {
    std::vector<std::pair<int32_t, int32_t>> out;
    for (const REMOVED_RECORD* record : table.records()) out.emplace_back(record->unique_id, record->table_index);
    return out;
}

TEST_F(DatabaseTest, RemovedRecordsKeepOneNamePerIdInIdOrder) {
    DATABASE_TABLE<REMOVED_RECORD>& removed = *database->removed_record_table();
    REMOVED_RECORD* first = database->set_removed_record_name(500, vhcore::STRING("Old Town"));
    EXPECT_EQ(database->set_removed_record_name(500, vhcore::STRING("New Town")), first);
    EXPECT_EQ(removed.get_count(), 1u);
    EXPECT_STREQ(first->get_name().c_str(), "New Town");
    EXPECT_EQ(first->removed_record_value, -1);

    removed.reset();
    for (const int32_t id : {10, 30, 20}) database->set_removed_record_name(id, vhcore::STRING("x"));
    EXPECT_EQ(ids_and_indexes(removed), (std::vector<std::pair<int32_t, int32_t>>{{10, 0}, {20, 1}, {30, 2}}));
    // An equal id goes after the one already there.
    REMOVED_RECORD* twin = REMOVED_RECORD::create();
    twin->unique_id = 20;
    removed.insert_record_sorted(twin);
    EXPECT_EQ(removed.get_typed_record(2), twin);
    EXPECT_EQ(removed.get_typed_record(3)->unique_id, 30);
    EXPECT_EQ(removed.get_typed_record(3)->table_index, 3);
    // A non-positive id is still added, after one message.
    REMOVED_RECORD* zero = REMOVED_RECORD::create();
    zero->unique_id = 0;
    removed.insert_record_sorted(zero);
    EXPECT_EQ(removed.get_typed_record(0), zero);
    EXPECT_EQ(host().comp_errors().size(), 1u);
}

TEST_F(DatabaseTest, NamelessRemovedRecordsAreDropped) {
    DATABASE_TABLE<REMOVED_RECORD>& removed = *database->removed_record_table();
    for (const int32_t id : {5, 7, 9}) database->set_removed_record_name(id, vhcore::STRING("kept"));
    database->set_removed_record_name(7, vhcore::STRING());
    REMOVED_RECORD* stray = REMOVED_RECORD::create();
    stray->unique_id = 1;
    stray->texts[0] = vhcore::STRING("late");
    removed.append_record(stray);  // out of order
    database->drop_nameless_removed_records();
    EXPECT_EQ(ids_and_indexes(removed), (std::vector<std::pair<int32_t, int32_t>>{{1, 0}, {5, 1}, {9, 2}}));
}

}  // namespace
}  // namespace db
