#pragma once
// Shared by the database tests: a fresh database object with every record
// class registered and its tables made, and small record makers.
#include <gtest/gtest.h>

#include "database/database/database.h"
#include "database/host/database_host.h"
#include "generic/streams/tests/test_streams.h"

namespace db::testing {

using vhcore::testing::BYTES_INPUT_STREAM;
using vhcore::testing::BYTES_OUTPUT_STREAM;

inline constexpr FOUR_CHAR_CODE code(const char (&text)[5]) { return vhcore::make_four_char_code(text); }

class DatabaseTest : public ::testing::Test {
protected:
    void SetUp() override {
        register_record_classes();
        database = DATABASE::create_instance();
        database->create_tables();
        host().clear_comp_errors();
    }
    void TearDown() override {
        DATABASE::destroy_instance();
        host().clear_comp_errors();
    }

    template <class T>
    DATABASE_TABLE<T>& table(int32_t slot) {
        DATABASE_TABLE<T>* typed = database->typed_table<T>(slot);
        EXPECT_NE(typed, nullptr) << "table " << slot;
        return *typed;
    }

    // A record of the class with the unique id, added to the table of `slot`.
    template <class T>
    T* add(int32_t slot, int32_t unique_id, int32_t original_id = 0) {
        T* record = T::create();
        DATABASE_RECORD& header = *record;
        header.unique_id = unique_id;
        header.random_id = original_id;
        DATABASE_TABLE_BASE* target = slot == ACTUAL_PLAYER_TABLE_SLOT ? database->get_actual_player_table()
                                                                        : database->get_table(static_cast<uint32_t>(slot));
        target->add_record(record);
        return record;
    }

    DATABASE* database = nullptr;
};

}  // namespace db::testing
