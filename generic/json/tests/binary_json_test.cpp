#include "generic/json/binary_json.h"

#include <gtest/gtest.h>

#include <string>

#include "generic/object/tests/byte_streams.h"

using namespace vhcore;
using vhcore::testing::BYTE_INPUT_STREAM;
using vhcore::testing::BYTES;

namespace {

// A stream that cannot tell its size, as a network or decompressing one.
class UNSIZED_INPUT_STREAM : public BYTE_INPUT_STREAM {
public:
    using BYTE_INPUT_STREAM::BYTE_INPUT_STREAM;
    int64_t get_size() const override { return STREAM_SIZE_UNKNOWN; }
};

JSON_VALUE read(const BYTES& bytes, bool* ok = nullptr) {
    BYTE_INPUT_STREAM stream(bytes);
    JSON_VALUE value;
    const bool good = read_binary_json(value, stream);
    if (ok) *ok = good;
    return value;
}

}  // namespace

TEST(BinaryJson, TagsGiveKindsAndValues) {
    struct CASE {
        BYTES bytes;
        JSON_VALUE expected;
    };
    const CASE cases[] = {
        {{0x00}, JSON_VALUE()},
        {{0x50}, JSON_VALUE()},
        {{0x01}, JSON_VALUE(false)},
        {{0x11}, JSON_VALUE(true)},
        {{0xF1}, JSON_VALUE(true)},
        {{0x12}, JSON_VALUE(int32_t{-7})},
        {{0xF2}, JSON_VALUE(int32_t{7})},
        {{0x82}, JSON_VALUE(int32_t{0})},
        {{0x02, 0xFF, 0xFF, 0xFF, 0xFF}, JSON_VALUE(int32_t{-1})},
        {{0x13}, JSON_VALUE(int64_t{-7})},
        {{0x03, 0x00, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x80}, JSON_VALUE(static_cast<int64_t>(0x8000000100000000ull))},
        {{0x14}, JSON_VALUE(uint32_t{0})},
        {{0xF4}, JSON_VALUE(uint32_t{14})},
        {{0x04, 0x78, 0x56, 0x34, 0x12}, JSON_VALUE(uint32_t{0x12345678})},
        {{0xF5}, JSON_VALUE(uint64_t{14})},
        {{0x05, 1, 2, 3, 4, 5, 6, 7, 8}, JSON_VALUE(uint64_t{0x0807060504030201})},
        {{0x16}, JSON_VALUE(0.0f)},
        {{0x26}, JSON_VALUE(0.5f)},
        {{0x36}, JSON_VALUE(1.0f)},
        {{0x06, 0x00, 0x00, 0xC0, 0x3F}, JSON_VALUE(1.5f)},
        {{0x37}, JSON_VALUE(1.0)},
        {{0x07, 0, 0, 0, 0, 0, 0, 0x04, 0xC0}, JSON_VALUE(-2.5)},
        {{0x18}, JSON_VALUE("")},
        {{0x48, 'a', 'b', 'c'}, JSON_VALUE("abc")},
        {{0x08, 2, 0, 0, 0, 'h', 0}, JSON_VALUE("h\0", 2)},
    };
    for (const CASE& c : cases) {
        bool ok = false;
        const JSON_VALUE value = read(c.bytes, &ok);
        EXPECT_TRUE(ok) << "tag " << int{c.bytes[0]};
        EXPECT_TRUE(value.equals(c.expected)) << "tag " << int{c.bytes[0]};
    }
}

TEST(BinaryJson, ContainersAndMemberNames) {
    EXPECT_TRUE(read({0x19}).is_array());
    EXPECT_EQ(read({0x19}).size(), 0u);

    JSON_VALUE pair;
    pair.push_back(JSON_VALUE(int32_t{-7}));
    pair.push_back(JSON_VALUE(int32_t{7}));
    EXPECT_TRUE(read({0x39, 0x12, 0xF2}).equals(pair));
    EXPECT_TRUE(read({0x09, 2, 0, 0, 0, 0x12, 0xF2}).equals(pair));

    const JSON_VALUE object = read({0x2A, 0x01, 'a', 0x11});
    ASSERT_TRUE(object.is_object());
    EXPECT_EQ(object.size(), 1u);
    EXPECT_TRUE(object.get_member("a").equals(JSON_VALUE(true)));

    // Names of 254 bytes and more carry a 16-bit (or 32-bit) length.
    const std::string long_name(300, 'n');
    const std::string form = std::string("\x3A\xFE\x2C\x01") + long_name + std::string("\x11\xFF\x03\0\0\0xyz\0", 10);
    const BYTES bytes(form.begin(), form.end());
    const JSON_VALUE named = read(bytes);
    ASSERT_EQ(named.size(), 2u);
    EXPECT_TRUE(named.get_member(long_name.c_str()).equals(JSON_VALUE(true)));
    EXPECT_STREQ(named.get_object()->members[1].name, "xyz");
}

TEST(BinaryJson, ReadsOneItemAndLeavesTheStreamAfterIt) {
    BYTE_INPUT_STREAM stream({0x39, 0x12, 0xF2, 0x48, 'a', 'b', 'c'});
    JSON_VALUE value("replaced");
    ASSERT_TRUE(read_binary_json(value, stream));
    EXPECT_EQ(value.size(), 2u);
    ASSERT_TRUE(read_binary_json(value, stream));
    EXPECT_STREQ(value.get_c_string_or(""), "abc");
    EXPECT_FALSE(read_binary_json(value, stream));
    EXPECT_TRUE(value.is_null());
}

TEST(BinaryJson, InvalidKindsAndShortDataFail) {
    for (uint8_t tag : {0x0B, 0x1C, 0x0D, 0xFE, 0x0F}) {
        BYTE_INPUT_STREAM stream({tag, 0, 0, 0, 0});
        JSON_VALUE value;
        EXPECT_FALSE(read_binary_json(value, stream));
        EXPECT_EQ(stream.status, STREAM_STATUS_NOT_POSSIBLE);
        EXPECT_TRUE(value.is_null());
        EXPECT_FALSE(read_binary_json(value, stream));  // stays failed
    }
    for (const BYTES& bytes : {BYTES{0x58, 'a', 'b'}, BYTES{0x08, 9, 0, 0, 0, 'a'}, BYTES{0x02, 1, 2},
                               BYTES{0x39, 0x12}, BYTES{0x2A, 0x05, 'a'}, BYTES{0x2A, 0xFE, 0x01}, BYTES{}}) {
        BYTE_INPUT_STREAM stream(bytes);
        JSON_VALUE value;
        EXPECT_FALSE(read_binary_json(value, stream));
        EXPECT_EQ(stream.status, STREAM_STATUS_SHORT_READ);
    }
}

TEST(BinaryJson, CountsBeyondTheDataAreRefusedBeforeAllocating) {
    // 4 billion elements, members or bytes announced by a few bytes of data.
    for (const BYTES& bytes : {BYTES{0x09, 0xFF, 0xFF, 0xFF, 0xFF, 0x00}, BYTES{0x0A, 0xFF, 0xFF, 0xFF, 0xFF, 0x01, 'a'},
                               BYTES{0x08, 0xFE, 0xFF, 0xFF, 0xFF, 'a'}, BYTES{0x2A, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F, 'a'}}) {
        BYTE_INPUT_STREAM sized(bytes);
        JSON_VALUE value;
        EXPECT_FALSE(read_binary_json(value, sized));
        EXPECT_EQ(sized.status, STREAM_STATUS_SHORT_READ);
        EXPECT_LE(value.size(), 1u);

        // Without a known size the storage grows only with what is read.
        UNSIZED_INPUT_STREAM unsized(bytes);
        EXPECT_FALSE(read_binary_json(value, unsized));
        if (JSON_ELEMENTS* elements = value.get_array()) {
            EXPECT_LE(elements->capacity(), 1024u);
        }
        if (JSON_OBJECT* object = value.get_object()) {
            EXPECT_LE(object->members.capacity(), 1024u);
        }
    }
    UNSIZED_INPUT_STREAM unsized({0x39, 0x12, 0xF2});
    JSON_VALUE value;
    EXPECT_TRUE(read_binary_json(value, unsized));
    EXPECT_EQ(value.size(), 2u);
}

TEST(BinaryJson, DeepNestingFailsInsteadOfExhaustingTheStack) {
    // Arrays of one element, each holding the next.
    BYTES deep(200000, 0x29);
    deep.push_back(0x00);
    BYTE_INPUT_STREAM stream(deep);
    JSON_VALUE value;
    EXPECT_FALSE(read_binary_json(value, stream));
    EXPECT_EQ(stream.status, STREAM_STATUS_NOT_POSSIBLE);

    BYTES allowed(JSON_MAXIMUM_DEPTH, 0x29);
    allowed.push_back(0x00);
    EXPECT_TRUE(read(allowed).is_array());
}
