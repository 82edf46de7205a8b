#include "generic/translation/flags.h"

#include <gtest/gtest.h>

#include "generic/dates/four_char_code.h"
#include "generic/object/property_record.h"
#include "generic/object/tests/byte_streams.h"
#include "generic/object/typed_value.h"

using namespace vhcore;

namespace {

// A combined flag listed before its parts.
const FLAG_TABLE_ENTRY BOTH_TABLE[] = {{"BOTH", 3}, {"A", 1}, {"B", 2}};

class BOTH_FLAGS : public FLAGS<uint32_t> {
public:
    using FLAGS::FLAGS;
    int16_t get_flag_table(const FLAG_TABLE_ENTRY** first) const override {
        *first = BOTH_TABLE;
        return 3;
    }
};

const FLAG_TABLE_ENTRY STYLE_TABLE[] = {{"none", 0}, {"bold", 1}, {"italic", 2}};

class STYLE_FLAGS : public FLAGS<uint8_t> {
public:
    using FLAGS::FLAGS;
    int16_t get_flag_table(const FLAG_TABLE_ENTRY** first) const override {
        *first = STYLE_TABLE;
        return 3;
    }
};

class PLAIN_FLAGS : public FLAGS<uint64_t> {
public:
    using FLAGS::FLAGS;
};

std::string text_of(const BASE_FLAGS& flags) {
    STRING out;
    flags.to_string(out);
    return std::string(out.view());
}

RECORD switch_record(const char* name, bool on) {
    return RECORD(make_four_char_code("name"), TYPED_VALUE(name), make_four_char_code("valu"), TYPED_VALUE(on));
}

}  // namespace

TEST(Flags, NamesOfTheSetFlags) {
    struct CASE {
        uint32_t value;
        const char* text;
    };
    for (const CASE& c : {CASE{3, "BOTH"}, CASE{1, "A"}, CASE{2, "B"}, CASE{0, ""}, CASE{7, "BOTH"}, CASE{4, ""}})
        EXPECT_EQ(text_of(BOTH_FLAGS(c.value)), c.text) << c.value;

    EXPECT_EQ(text_of(STYLE_FLAGS(0)), "none");
    EXPECT_EQ(text_of(STYLE_FLAGS(3)), "bold,italic");
    EXPECT_EQ(text_of(PLAIN_FLAGS(1234567890123ull)), "1234567890123");
    EXPECT_EQ(std::string(BOTH_FLAGS(1).get_typed_value().get_string().view()), "A");

    // Names are appended to what the text holds; a class without names replaces it.
    STRING out("x=");
    BOTH_FLAGS(2).to_string(out);
    EXPECT_EQ(out.view(), "x=B");
    PLAIN_FLAGS(5).to_string(out);
    EXPECT_EQ(out.view(), "5");
}

TEST(Flags, ParsingTexts) {
    struct CASE {
        const char* text;
        uint32_t start;
        uint32_t expected;
    };
    for (const CASE& c : {CASE{"A,B", 0, 3}, CASE{"B", 3, 2}, CASE{"nothing", 3, 0}, CASE{"A, nothing ,B", 0, 3},
                          CASE{"BOTH", 0, 3}, CASE{"a", 0, 0}}) {
        BOTH_FLAGS flags(c.start);
        flags.parse_typed_value(TYPED_VALUE(c.text), false);
        EXPECT_EQ(flags.get_value(), c.expected) << c.text;
    }
    BOTH_FLAGS flags;
    flags.parse_typed_value(TYPED_VALUE("a,b"), true);
    EXPECT_EQ(flags.get_value(), 3u);

    PLAIN_FLAGS plain;
    plain.parse_typed_value(TYPED_VALUE("0x1F"), false);
    EXPECT_EQ(plain.get_value(), 31u);
    plain.parse_typed_value(TYPED_VALUE("12"), false);
    EXPECT_EQ(plain.get_value(), 12u);

    // Other values set the integer conversion.
    flags.parse_typed_value(TYPED_VALUE(int32_t{2}), false);
    EXPECT_EQ(flags.get_value(), 2u);
}

TEST(Flags, ListsSwitchSingleFlags) {
    BOTH_FLAGS flags(3);
    TYPED_LIST list;
    list.push_back_moved(TYPED_VALUE(switch_record("B", false)));
    flags.parse_typed_value(TYPED_VALUE(list), false);
    EXPECT_EQ(flags.get_value(), 1u);

    TYPED_LIST more;
    more.push_back_moved(TYPED_VALUE(switch_record("unknown", true)));
    more.push_back_moved(TYPED_VALUE(switch_record("B", true)));
    more.push_back_moved(TYPED_VALUE(int32_t{7}));  // no record: names nothing
    flags.parse_typed_value(TYPED_VALUE(more), false);
    EXPECT_EQ(flags.get_value(), 3u);
}

TEST(Flags, TableBoundsAndStreams) {
    BOTH_FLAGS flags(1);
    EXPECT_EQ(flags.get_count(), 3);
    EXPECT_EQ(flags.get_flag_name(-1), nullptr);
    EXPECT_EQ(flags.get_flag_name(3), nullptr);
    EXPECT_STREQ(flags.get_flag_name(2), "B");
    EXPECT_EQ(flags.get_flag_value(3), 0u);
    flags.set_flag(3, true);
    flags.set_flag(-1, false);
    flags.add_flag(7);
    EXPECT_EQ(flags.get_value(), 1u);
    flags.add_flag(2);
    EXPECT_EQ(flags.get_value(), 3u);
    flags.set_flag(1, false);
    EXPECT_EQ(flags.get_value(), 2u);
    EXPECT_EQ(PLAIN_FLAGS().get_count(), 0);

    vhcore::testing::BYTE_OUTPUT_STREAM out;
    EXPECT_TRUE(BOTH_FLAGS(0x80000001u).save(out));
    EXPECT_EQ(out.bytes, (vhcore::testing::BYTES{0x01, 0, 0, 0x80, 0, 0, 0, 0}));

    vhcore::testing::BYTE_INPUT_STREAM in(out.bytes);
    BOTH_FLAGS loaded;
    EXPECT_TRUE(loaded.load(in));
    EXPECT_EQ(loaded.get_value(), 0x80000001u);
    EXPECT_FALSE(loaded.load(in));  // nothing left: unchanged
    EXPECT_EQ(loaded.get_value(), 0x80000001u);
}
