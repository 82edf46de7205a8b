#include "database/records/blocked_names.h"

#include <gtest/gtest.h>

#include "database/records/database.h"
#include "database/records/tests/records_test_support.h"
#include "generic/core/unicode.h"
#include "generic/streams/stream_values.h"

namespace db {
namespace {

using testing::BYTES_INPUT_STREAM;
using testing::BYTES_OUTPUT_STREAM;
using testing::put32;
using vhcore::STRING;

std::unique_ptr<BLOCKED_NAME> blocked(const char* first, const char* second) {
    return std::make_unique<BLOCKED_NAME>(BLOCKED_NAME{STRING(first), STRING(second)});
}

std::vector<uint8_t> swear_word_bytes(int entries) {
    SWEAR_WORD_LIST list;
    for (int i = 0; i < entries; ++i)
        list.push_back(std::make_unique<SWEAR_WORD>(
            SWEAR_WORD{STRING::format("word%d", i), vhcore::SYMBOL::intern(i % 2 ? "french" : "english")}));
    BYTES_OUTPUT_STREAM out;
    EXPECT_EQ(write_swear_words(out, list), 0);
    return out.data;
}

TEST(BlockedNames, ListsRoundTripAndAppend) {
    BLOCKED_NAME_LIST names;
    names.push_back(blocked("Ada", ""));
    names.push_back(blocked("", "Quill"));
    BYTES_OUTPUT_STREAM out;
    ASSERT_EQ(write_blocked_names(out, names), 0);
    BLOCKED_NAME_LIST read;
    read.push_back(blocked("kept", "kept"));
    BYTES_INPUT_STREAM in(out.data);
    ASSERT_EQ(read_blocked_names(in, read), 0);
    ASSERT_EQ(read.size(), 3u);
    EXPECT_STREQ(read[1]->first_name.c_str(), "Ada");
    EXPECT_TRUE(read[1]->second_name.is_empty());

    SWEAR_WORD_LIST words;
    BYTES_INPUT_STREAM word_in(swear_word_bytes(2));
    ASSERT_EQ(read_swear_words(word_in, words), 0);
    ASSERT_EQ(words.size(), 2u);
    EXPECT_EQ(words[1]->language, vhcore::SYMBOL::intern("french"));
}

TEST(BlockedNames, CountsAndCutStreams) {
    struct CASE {
        uint32_t count;
        int32_t result;
    } counts[] = {{0, 0}, {0x8000000, 1}, {0x7FFFFFF, 1}};
    for (const CASE& c : counts) {
        std::vector<uint8_t> bytes;
        put32(bytes, c.count);
        BYTES_INPUT_STREAM in(bytes);
        SWEAR_WORD_LIST words;
        EXPECT_EQ(read_swear_words(in, words), c.result) << c.count;
        EXPECT_TRUE(words.empty());
        EXPECT_LE(words.capacity(), 1u);  // the bare count reserves nothing
    }
    std::vector<uint8_t> none;
    BYTES_INPUT_STREAM empty(none);
    BLOCKED_NAME_LIST names;
    EXPECT_NE(read_blocked_names(empty, names), 0);

    // Cut right after the first member of the third entry.
    std::vector<uint8_t> bytes = swear_word_bytes(4);
    const size_t entry = 4 + 5 + 4 + 7;  // "word0" and "english" with their lengths
    bytes.resize(4 + 2 * entry + 4 + 5);
    BYTES_INPUT_STREAM cut(bytes);
    SWEAR_WORD_LIST words;
    EXPECT_EQ(read_swear_words(cut, words), 1);
    EXPECT_EQ(words.size(), 2u);
}

TEST(BlockedNames, DatabaseDropsEmptyPairsAndComparesIgnoringCase) {
    ASSERT_LE(vhcore::init_text_services(), 0);
    DATABASE_BASE database;
    database.add_blocked_name(blocked("", ""));
    database.add_blocked_name(blocked("Ada", ""));
    database.add_blocked_name(blocked("", "Quill"));
    database.add_blocked_name(blocked("Tom", "Reed"));
    EXPECT_EQ(database.blocked_names.size(), 3u);
    EXPECT_TRUE(database.is_blocked_name(STRING("ADA"), STRING("Brook")));
    EXPECT_TRUE(database.is_blocked_name(STRING("Mia"), STRING("quill")));
    EXPECT_TRUE(database.is_blocked_name(STRING("tom"), STRING("REED")));
    EXPECT_FALSE(database.is_blocked_name(STRING("Tom"), STRING("Brook")));

    database.add_swear_word(std::make_unique<SWEAR_WORD>(SWEAR_WORD{STRING("x"), vhcore::SYMBOL()}));
    database.add_swear_word(std::make_unique<SWEAR_WORD>(SWEAR_WORD{STRING(""), vhcore::SYMBOL::intern("english")}));
    database.add_swear_word(std::make_unique<SWEAR_WORD>(SWEAR_WORD{STRING("x"), vhcore::SYMBOL::intern("english")}));
    EXPECT_EQ(database.swear_words.size(), 1u);
}

}  // namespace
}  // namespace db
