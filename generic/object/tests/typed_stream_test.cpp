#include "generic/object/typed_stream.h"

#include <gtest/gtest.h>

#include <cmath>

#include "generic/object/property_record.h"
#include "generic/object/tests/byte_streams.h"
#include "generic/object/typed_traits.h"

namespace vhcore {
namespace {

using testing::BYTE_INPUT_STREAM;
using testing::BYTE_OUTPUT_STREAM;
using testing::BYTES;

BYTES written(const TYPED_VALUE& value) {
    BYTE_OUTPUT_STREAM out;
    EXPECT_EQ(write_typed_value(out, value), STREAM_STATUS_GOOD);
    return out.bytes;
}

TYPED_VALUE read_back(const BYTES& bytes, int32_t expected_status = STREAM_STATUS_GOOD) {
    BYTE_INPUT_STREAM in(bytes);
    TYPED_VALUE value;
    EXPECT_EQ(read_typed_value(in, value), expected_status);
    if (expected_status == STREAM_STATUS_GOOD) {
        EXPECT_EQ(in.position, static_cast<int64_t>(bytes.size()));
    }
    return value;
}

TEST(TypedStream, ValueLayouts) {
    struct CASE {
        TYPED_VALUE value;
        BYTES bytes;
        uint8_t kind_read;
    } cases[] = {
        {TYPED_VALUE(5), {0x01, 0x11, 0x05}, TYPED_KIND_INT},
        {TYPED_VALUE(-128), {0x01, 0x11, 0x80}, TYPED_KIND_INT},
        {TYPED_VALUE(300), {0x01, 0x12, 0x2C, 0x01}, TYPED_KIND_INT},
        {TYPED_VALUE(100000), {0x01, 0x01, 0xA0, 0x86, 0x01, 0x00}, TYPED_KIND_INT},
        {TYPED_VALUE(int64_t{-1}), {0x01, 0x13, 0xFF}, TYPED_KIND_INT64},
        {TYPED_VALUE(int64_t{-300}), {0x01, 0x14, 0xD4, 0xFE}, TYPED_KIND_INT64},
        {TYPED_VALUE(int64_t{100000}), {0x01, 0x15, 0xA0, 0x86, 0x01, 0x00}, TYPED_KIND_INT64},
        {TYPED_VALUE(int64_t{1} << 40), {0x01, 0x0F, 0, 0, 0, 0, 0, 0x01, 0, 0}, TYPED_KIND_INT64},
        {TYPED_VALUE(), {0x01, 0x00}, TYPED_KIND_NULL},
        {TYPED_VALUE(7u), {0x01, 0x02, 0x07, 0, 0, 0}, TYPED_KIND_UNSIGNED},
        {TYPED_VALUE(true), {0x01, 0x03, 0x01}, TYPED_KIND_BOOL},
        {TYPED_VALUE(1.0), {0x01, 0x05, 0, 0, 0, 0, 0, 0, 0xF0, 0x3F}, TYPED_KIND_DOUBLE},
        {TYPED_VALUE(1.0f), {0x01, 0x19, 0, 0, 0x80, 0x3F}, TYPED_KIND_FLOAT},
        {TYPED_VALUE(~0ull), {0x01, 0x18, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, TYPED_KIND_UINT64},
        {TYPED_VALUE(""), {0x01, 0x1A, 0, 0, 0, 0}, TYPED_KIND_STRING},
        {TYPED_VALUE("abc"), {0x01, 0x1A, 0x03, 0, 0, 0, 0x61, 0x62, 0x63}, TYPED_KIND_STRING},
        {TYPED_VALUE(SYMBOL::intern("ab")), {0x01, 0x0E, 0x02, 0, 0, 0, 0x61, 0x62}, TYPED_KIND_SYMBOL},
        {TYPED_VALUE::make_date_time(258), {0x01, 0x1B, 0x02, 0x01, 0, 0, 0, 0, 0, 0}, TYPED_KIND_DATE_TIME},
        {RGBA_TYPED_TRAITS::make_value(0x80FF0000u), {0x01, 0x0D, 0x00, 0x00, 0xFF, 0x80}, TYPED_KIND_RGBA},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.value.get_string().c_str());
        EXPECT_EQ(written(c.value), c.bytes);
        const TYPED_VALUE back = read_back(c.bytes);
        EXPECT_EQ(back.get_kind(), c.kind_read);
        EXPECT_TRUE(TYPED_VALUE::equals(back, c.value));
    }
}

TEST(TypedStream, ObjectsAndPointersCarryNothingAndLeaveTheTarget) {
    EXPECT_EQ(written(TYPED_VALUE(nullptr)), (BYTES{0x01, 0x07}));
    for (const BYTES& bytes : {BYTES{0x01, 0x06}, BYTES{0x01, 0x07}}) {
        BYTE_INPUT_STREAM in(bytes);
        TYPED_VALUE target(42);
        EXPECT_EQ(read_typed_value(in, target), STREAM_STATUS_GOOD);
        EXPECT_EQ(target.get_int(), 42);
        EXPECT_TRUE(read_back(bytes).is_null());
    }
}

TEST(TypedStream, RecordLayout) {
    RECORD record;
    record.add(make_four_char_code("name"), TYPED_VALUE("x"));
    record.add(make_four_char_code("valu"), TYPED_VALUE(1));
    const BYTES expected = {0x02, 0x00, 0x00, 0x00, 0x65, 0x6D, 0x61, 0x6E, 0x01, 0x1A, 0x01, 0x00, 0x00, 0x00,
                            0x78, 0x75, 0x6C, 0x61, 0x76, 0x01, 0x11, 0x01};
    BYTE_OUTPUT_STREAM out;
    EXPECT_EQ(write_record(out, record), STREAM_STATUS_GOOD);
    EXPECT_EQ(out.bytes, expected);

    BYTE_INPUT_STREAM in(expected);
    RECORD back;
    back.add(make_four_char_code("old "), TYPED_VALUE(9));  // replaced, not merged
    EXPECT_EQ(read_record(in, back), STREAM_STATUS_GOOD);
    EXPECT_TRUE(back.equals(record));
    EXPECT_EQ(back.size(), 2u);
}

TEST(TypedStream, NestedContainersRoundTrip) {
    TYPED_LIST inner;
    inner.push_back(TYPED_VALUE(1.5));
    inner.push_back(TYPED_VALUE("two"));
    RECORD nested;
    nested.add(make_four_char_code("list"), TYPED_VALUE(inner));
    TYPED_LIST outer;
    outer.push_back(TYPED_VALUE(nested));
    outer.push_back(TYPED_VALUE());
    const TYPED_VALUE value(outer);
    const TYPED_VALUE back = read_back(written(value));
    EXPECT_EQ(back.get_kind(), TYPED_KIND_LIST);
    EXPECT_TRUE(TYPED_VALUE::equals(back, value));
}

TEST(TypedStream, DuplicateCodesReadAsDuplicateEntries) {
    const BYTES bytes = {0x02, 0, 0, 0, 0x61, 0x61, 0x61, 0x61, 0x01, 0x11, 0x01,
                         0x61, 0x61, 0x61, 0x61, 0x01, 0x11, 0x02};
    BYTE_INPUT_STREAM in(bytes);
    RECORD record;
    EXPECT_EQ(read_record(in, record), STREAM_STATUS_GOOD);
    ASSERT_EQ(record.size(), 2u);
    EXPECT_EQ(record.code_at(0), record.code_at(1));
    EXPECT_EQ(record.value_at(1).get_int(), 2);
}

TEST(TypedStream, BadInputSetsStatus) {
    {  // a count at the element limit
        BYTE_INPUT_STREAM in({0x00, 0x00, 0x00, 0x08});
        TYPED_LIST list;
        list.push_back(TYPED_VALUE(1));
        EXPECT_EQ(read_list(in, list), STREAM_STATUS_NOT_POSSIBLE);
        EXPECT_TRUE(list.is_empty());
    }
    {  // the same for records and texts
        BYTE_INPUT_STREAM in({0x00, 0x00, 0x00, 0x08});
        RECORD record;
        EXPECT_EQ(read_record(in, record), STREAM_STATUS_NOT_POSSIBLE);
        BYTE_INPUT_STREAM text_in({0xFF, 0xFF, 0xFF, 0xFF});
        STRING text("unchanged");
        EXPECT_EQ(read_string(text_in, text), STREAM_STATUS_NOT_POSSIBLE);
        EXPECT_EQ(text, STRING("unchanged"));
    }
    // A kind nobody streams, and everything after it in the same list.
    read_back({0x01, 40}, STREAM_STATUS_NOT_POSSIBLE);
    {
        BYTE_INPUT_STREAM in({0x02, 0, 0, 0, 0x01, 40, 0x01, 0x11, 0x05});
        TYPED_LIST list;
        EXPECT_EQ(read_list(in, list), STREAM_STATUS_NOT_POSSIBLE);
        EXPECT_EQ(list.size(), 1u);  // the element being read still lands
    }
    // A date-time cut after 3 of its 8 bytes.
    const TYPED_VALUE date = read_back({0x01, 0x1B, 0x11, 0x22, 0x33}, STREAM_STATUS_SHORT_READ);
    EXPECT_EQ(date.get_kind(), TYPED_KIND_DATE_TIME);
    EXPECT_EQ(date.get_date_time(), 0);
}

TEST(TypedStream, LengthsBeyondTheDataAllocateNothing) {
    // A text of 100 MB announced by a 7-byte stream.
    BYTE_INPUT_STREAM in({0x00, 0x00, 0x40, 0x06, 0x61, 0x62, 0x63});
    STRING text("x");
    EXPECT_EQ(read_string(in, text), STREAM_STATUS_SHORT_READ);
    EXPECT_TRUE(text.is_empty());

    BYTE_INPUT_STREAM list_in({0xFF, 0xFF, 0xFF, 0x07, 0x01, 0x11, 0x05});
    TYPED_LIST list;
    EXPECT_EQ(read_list(list_in, list), STREAM_STATUS_SHORT_READ);
    EXPECT_LE(list.capacity(), 4u);
}

TEST(TypedStream, EndlesslyNestedListsAreRefused) {
    BYTES bytes;
    for (int i = 0; i < 100'000; ++i) bytes.insert(bytes.end(), {0x01, 0x0B, 0x01, 0x00, 0x00, 0x00});
    read_back(bytes, STREAM_STATUS_NOT_POSSIBLE);
    // Nesting a settings file would use still reads.
    BYTES shallow;
    for (int i = 0; i < 40; ++i) shallow.insert(shallow.end(), {0x01, 0x0B, 0x01, 0x00, 0x00, 0x00});
    shallow.insert(shallow.end(), {0x01, 0x11, 0x05});
    read_back(shallow);
}

TEST(TypedStream, SymbolsAndResourceIds) {
    BYTE_OUTPUT_STREAM out;
    write_symbol(out, SYMBOL::intern("typed_stream_symbol"));
    write_resource_id(out, vhapplication::RESOURCE_ID::from_c_string("typed_stream_resource"));
    write_string(out, STRING());
    BYTE_INPUT_STREAM in(out.bytes);
    SYMBOL symbol;
    vhapplication::RESOURCE_ID id;
    SYMBOL empty = SYMBOL::intern("not empty");
    EXPECT_EQ(read_symbol(in, symbol), STREAM_STATUS_GOOD);
    EXPECT_EQ(read_resource_id(in, id).status, STREAM_STATUS_GOOD);
    EXPECT_EQ(read_symbol(in, empty), STREAM_STATUS_GOOD);
    EXPECT_EQ(symbol, SYMBOL::intern("typed_stream_symbol"));
    EXPECT_EQ(id, vhapplication::RESOURCE_ID::from_c_string("typed_stream_resource"));
    EXPECT_TRUE(empty.is_null());
}

// A kind with no stream form.
class UNSTREAMED_TRAITS : public TYPED_TRAITS {
public:
    UNSTREAMED_TRAITS() : TYPED_TRAITS(40) {}
    bool equals_same(const TYPED_VALUE&, const TYPED_VALUE&) const override { return true; }
};

TEST(TypedStream, WritesThatCannotBeReadBackFailTheStream) {
    static const UNSTREAMED_TRAITS traits;
    TYPED_VALUE value;
    value.traits = &traits;
    BYTE_OUTPUT_STREAM out;
    EXPECT_EQ(write_typed_value(out, value), STREAM_STATUS_NOT_POSSIBLE);
    EXPECT_EQ(out.bytes, (BYTES{0x01, 40}));

    // An over-long text keeps its layout but fails the stream.
    char* bytes = nullptr;
    const STRING huge = STRING::make_block(static_cast<int32_t>(STREAM_ELEMENT_LIMIT), bytes);
    BYTE_OUTPUT_STREAM text_out;
    EXPECT_EQ(write_string(text_out, huge), STREAM_STATUS_NOT_POSSIBLE);
    EXPECT_EQ(text_out.status, STREAM_STATUS_NOT_POSSIBLE);
    EXPECT_EQ(text_out.bytes, (BYTES{0x00, 0x00, 0x00, 0x08, 0, 0, 0, 0}));
}

TEST(TypedStream, WritingStopsAtTheFirstFailure) {
    TYPED_LIST list;
    list.push_back(TYPED_VALUE(1));
    list.push_back(TYPED_VALUE(2));
    BYTE_OUTPUT_STREAM out;
    out.status = STREAM_STATUS_SHORT_WRITE;
    EXPECT_EQ(write_list(out, list), STREAM_STATUS_SHORT_WRITE);
    EXPECT_EQ(out.bytes.size(), 4u);  // the count only
}

}  // namespace
}  // namespace vhcore
