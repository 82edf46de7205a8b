// Attribute weights per position: set by the command's words, read and
// written as the binary table.
#include "database/match_shared/position_weightings.h"

#include <gtest/gtest.h>

#include "generic/streams/tests/test_streams.h"

namespace vhmatchshared {
namespace {

using vhcore::STRING;

TEST(PositionWeightingsTest, TheCommandWordsSetTheirPositionsAndAttributes) {
    POSITION_WEIGHTINGS table;
    EXPECT_TRUE(table.set_position_attribute_weight(STRING("d rl"), STRING("crossing"), 7));
    ASSERT_NE(table.get(2), nullptr);
    ASSERT_NE(table.get(4), nullptr);
    EXPECT_EQ((*table.get(2))[15], 7);
    EXPECT_EQ((*table.get(4))[15], 7);
    EXPECT_EQ(table.get(3), nullptr);

    struct CASE {
        const char* name;
        int32_t number;
    } names[] = {{"team work", -1}, {"Team Work", 43}, {"Team_Work", 43}, {"TEAM_WORK", 43},
                 {"aerial ability", 27}, {"Aerial Reach", 27}, {"penalty taking", -1}, {"Concentration", 68}};
    for (const CASE& c : names) EXPECT_EQ(find_weighting_attribute(STRING(c.name)), c.number) << c.name;

    EXPECT_TRUE(table.set_position_attribute_weight(STRING("SW"), STRING("Pace"), 9));
    EXPECT_EQ(table.size(), 5u);  // nothing stored
    EXPECT_FALSE(table.set_position_attribute_weight(STRING("DL"), STRING("Pace"), 9));
    EXPECT_FALSE(table.set_position_attribute_weight(STRING("GK"), STRING("Speed"), 9));
    EXPECT_EQ(table.get(0), nullptr);
}

TEST(PositionWeightingsTest, TheBinaryTableReplacesPresentPositionsOnly) {
    POSITION_WEIGHTINGS written;
    written.set_position_weight(0, 68, 3);
    written.set_position_weight(2, 15, 9);
    vhcore::testing::BYTES_OUTPUT_STREAM out;
    ASSERT_TRUE(written.write_position_weightings(out));
    ASSERT_EQ(out.data[1], 3);  // N = 3, presence 1, 0, 1

    POSITION_WEIGHTINGS table;
    table.set_position_weight(1, 20, 5);
    vhcore::testing::BYTES_INPUT_STREAM in(out.data);
    ASSERT_TRUE(table.read_position_weightings(in));
    EXPECT_EQ((*table.get(0))[68], 3);
    EXPECT_EQ((*table.get(1))[20], 5);  // left as it was
    EXPECT_EQ((*table.get(2))[15], 9);

    // A cut stream keeps the records read before the failure.
    POSITION_WEIGHTINGS cut;
    vhcore::testing::BYTES_INPUT_STREAM short_in(std::vector<uint8_t>(out.data.begin(), out.data.end() - 1));
    EXPECT_FALSE(cut.read_position_weightings(short_in));
    ASSERT_NE(cut.get(0), nullptr);
    EXPECT_EQ(cut.get(2), nullptr);
}

}  // namespace
}  // namespace vhmatchshared
