// The simple variables block: versions that change what it reads, the start
// year, the history record sizes and the counts it must not trust.
#include "database/loading/simple_vars.h"

#include "database/loading/tests/loading_test_support.h"
#include "database/match_shared/match_side_flags.h"
#include "generic/streams/stream_values.h"

namespace db::testing {
namespace {

class SimpleVarsTest : public LoadingTest {
protected:
    std::vector<uint8_t> written() {
        BYTES_OUTPUT_STREAM out;
        EXPECT_TRUE(write_simple_vars(*database, out));
        return out.data;
    }
    bool read(std::vector<uint8_t> bytes) {
        BYTES_INPUT_STREAM in(std::move(bytes));
        return read_simple_vars(*database, in);
    }
};

TEST_F(SimpleVarsTest, RoundTripWithEmptyLists) {
    database->main_language_id = 8;
    database->database_revision = 3400;
    database->database_version_text = vhcore::STRING("2400");
    database->playing_history_node_version = 2;
    database->non_playing_history_node_version = 1;
    database->applied_change_count = 5;
    database->extracted_person_count = 12;
    database->positive_adjectives.emplace_back("keen");
    const std::vector<uint8_t> bytes = written();
    database->reset();
    database->loaded_data_version = CURRENT_DATA_VERSION;
    ASSERT_TRUE(read(bytes));
    EXPECT_EQ(database->main_language_id, 8);
    EXPECT_EQ(database->database_revision, 3400);
    EXPECT_EQ(std::string(database->database_version_text.c_str()), "2400");
    EXPECT_EQ(database->playing_history_node_version, 2);
    EXPECT_EQ(database->applied_change_count, 5);
    EXPECT_EQ(database->extracted_person_count, 12);
    ASSERT_EQ(database->positive_adjectives.size(), 1u);
    EXPECT_TRUE(database->negative_adjectives.empty());
    EXPECT_EQ(database->person_level_tables.size(), 11u);
}

TEST_F(SimpleVarsTest, AStartYearAbove2022IsIgnored) {
    set_game_start_year(2019);
    store_game_start_year(2023);
    const std::vector<uint8_t> bytes = written();
    set_game_start_year(2019);
    ASSERT_TRUE(read(bytes));
    EXPECT_EQ(get_game_start_year(), 2019);
    set_game_start_year(2022);
}

TEST_F(SimpleVarsTest, Item64IsFlaggedUpToVersion3037) {
    vhmatchshared::match_side_flag_table().assign(65, 0);
    database->loaded_data_version = 3037;
    const std::vector<uint8_t> bytes = written();
    ASSERT_TRUE(read(bytes));
    EXPECT_EQ(vhmatchshared::get_match_side_flags(64), vhmatchshared::MATCH_SIDE_FLAG_ALL);
    database->loaded_data_version = 3038;
    ASSERT_TRUE(read(bytes));
    EXPECT_EQ(vhmatchshared::get_match_side_flags(64), 0);
}

TEST_F(SimpleVarsTest, HistoryRecordSizesFollowTheNodeVersion) {
    EXPECT_EQ(playing_history_record_size(1), 28);
    EXPECT_EQ(playing_history_record_size(2), 36);
    EXPECT_EQ(playing_history_record_size(3), 40);
    EXPECT_EQ(playing_history_record_size(7), 40);
    EXPECT_EQ(non_playing_history_record_size(1), 15);
    EXPECT_EQ(non_playing_history_record_size(2), 20);
}

TEST_F(SimpleVarsTest, CountsAndContractsTheBlockCannotHoldAreRefused) {
    std::vector<uint8_t> bytes = written();
    // The last four bytes are the pending-contract count.
    bytes[bytes.size() - 4] = 1;
    EXPECT_FALSE(read(bytes));
    // A negative-adjective count of four thousand million in a few bytes.
    bytes = written();
    for (size_t i = 5; i <= 8; ++i) bytes[bytes.size() - i] = 0xFF;
    EXPECT_FALSE(read(bytes));
    EXPECT_TRUE(database->negative_adjectives.empty());
}

}  // namespace
}  // namespace db::testing
