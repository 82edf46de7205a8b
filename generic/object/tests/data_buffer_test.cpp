#include <gtest/gtest.h>

#include <cstring>
#include <random>

#include "byte_streams.h"
#include "generic/object/data_buffer.h"
#include "generic/object/persistent_class.h"
#include "generic/object/typed_stream.h"
#include "generic/object/xml_writer.h"
#include "generic/core/string_builder.h"
#include "generic/streams/stream_values.h"

namespace vhcore {
namespace {

using testing::BYTE_INPUT_STREAM;
using testing::BYTE_OUTPUT_STREAM;
using testing::BYTES;

BYTES contents(const DATA_BUFFER& buffer) { return BYTES(buffer.get_data(), buffer.get_data() + buffer.get_size()); }

void fill(DATA_BUFFER& buffer, const BYTES& bytes) {
    buffer.output->write(bytes.data(), static_cast<int64_t>(bytes.size()));
}

BYTES random_bytes(size_t n, uint32_t seed) {
    std::mt19937 generator(seed);
    BYTES out(n);
    for (auto& b : out) b = static_cast<uint8_t>(generator());
    return out;
}

BYTES saved_form(const DATA_BUFFER& buffer) {
    BYTE_OUTPUT_STREAM out;
    EXPECT_TRUE(buffer.save(out));
    return out.bytes;
}

int32_t size_field(const BYTES& saved) {
    int32_t size = 0;
    std::memcpy(&size, saved.data() + 6, 4);
    return size;
}

TEST(DataBuffer, StreamsShareOneStoreAndPosition) {
    DATA_BUFFER buffer;
    fill(buffer, {1, 2});
    ASSERT_TRUE(buffer.set_position(1));
    fill(buffer, {7, 8, 9});
    EXPECT_EQ(contents(buffer), BYTES({1, 7, 8, 9}));
    EXPECT_EQ(buffer.input->get_position(), 4);
    EXPECT_EQ(buffer.store->bytes.capacity(), 256u);

    EXPECT_EQ(buffer.input->seek(0), 0);
    uint8_t out[10] = {};
    EXPECT_EQ(buffer.input->read(out, 10), 4);
    EXPECT_EQ(buffer.input->status, STREAM_STATUS_SHORT_READ);
    EXPECT_EQ(buffer.input->read(out, 0), 0);
    EXPECT_EQ(buffer.input->status, 0);

    fill(buffer, {5});
    EXPECT_TRUE(buffer.set_position(5));
    EXPECT_FALSE(buffer.set_position(6));
    EXPECT_EQ(buffer.output->seek(6), 1);
    EXPECT_EQ(buffer.output->status, 0);
    EXPECT_EQ(buffer.get_position(), 5u);
    EXPECT_EQ(buffer.input->get_physical_position(), -2);
}

TEST(DataBuffer, SavesEmptyRawAndCompressedForms) {
    DATA_BUFFER empty;
    EXPECT_EQ(saved_form(empty), BYTES({1, 0, 0, 0, 0, 0, 0, 0, 0, 0}));

    struct CASE {
        BYTES content;
        bool compressed;
    } cases[] = {
        {BYTES(100, 0), false},           // never compressed up to 100 bytes
        {BYTES(101, 0), true},            //
        {random_bytes(101, 1), false},    // compression would not save space
        {random_bytes(5000, 2), false},   //
        {BYTES(70000, 'x'), true},
    };
    for (const CASE& c : cases) {
        DATA_BUFFER buffer;
        fill(buffer, c.content);
        const BYTES saved = saved_form(buffer);
        EXPECT_EQ(saved[0], 1);
        EXPECT_EQ(saved[2], static_cast<uint8_t>(c.content.size()));  // position: at the end
        if (c.compressed) {
            EXPECT_LT(size_field(saved), 0) << c.content.size();
            EXPECT_EQ(saved.size(), 14u - size_field(saved));
        } else {
            EXPECT_EQ(size_field(saved), static_cast<int32_t>(c.content.size()));
            EXPECT_EQ(saved.size(), 10 + c.content.size());
        }
        DATA_BUFFER loaded;
        BYTE_INPUT_STREAM in(saved);
        ASSERT_TRUE(loaded.load(in)) << c.content.size();
        EXPECT_EQ(contents(loaded), c.content);
        EXPECT_EQ(loaded.get_position(), c.content.size());
    }
}

TEST(DataBuffer, LoadRestoresFlagsKeepsALongerTailAndClampsThePosition) {
    DATA_BUFFER source;
    fill(source, {1, 2, 3});
    source.set_storage_flag(true);
    source.input->flags |= STREAM_FLAG_BYTE_SWAPPED;
    source.set_position(1);
    BYTES saved = saved_form(source);
    EXPECT_EQ(BYTES(saved.begin(), saved.begin() + 6), BYTES({0, 1, 1, 0, 0, 0}));

    DATA_BUFFER target;
    fill(target, {9, 9, 9, 9, 9});
    BYTE_INPUT_STREAM in(saved);
    ASSERT_TRUE(target.load(in));
    EXPECT_EQ(contents(target), BYTES({1, 2, 3, 9, 9}));
    EXPECT_EQ(target.get_position(), 1u);
    EXPECT_TRUE(target.has_storage_flag());
    EXPECT_TRUE(target.is_byte_swapped());
    EXPECT_TRUE(target.output->flags & STREAM_FLAG_BYTE_SWAPPED);

    // A saved position beyond the content.
    saved[2] = 200;
    DATA_BUFFER clamped;
    BYTE_INPUT_STREAM again(saved);
    ASSERT_TRUE(clamped.load(again));
    EXPECT_EQ(clamped.get_position(), 3u);
    uint8_t byte = 0;
    EXPECT_EQ(clamped.input->read(&byte, 1), 0);
}

TEST(DataBuffer, DamagedFormsFailAndLeaveTheBufferAlone) {
    DATA_BUFFER big;
    fill(big, BYTES(300, 'a'));
    const BYTES compressed = saved_form(big);
    ASSERT_LT(size_field(compressed), 0);

    BYTES announces_less = compressed;  // the block holds more than the unpacked size says
    announces_less[10] = 200;
    announces_less[11] = 0;
    BYTES announces_more = compressed;  // and fewer
    announces_more[10] = 0x2D;
    announces_more[11] = 0x01;
    BYTES cut_block(compressed.begin(), compressed.end() - 1);
    BYTES hostile_raw = {1, 0, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0x7F, 1, 2, 3};
    BYTES hostile_block = {1, 0, 0, 0, 0, 0, 0x01, 0x00, 0x00, 0x80, 0xFF, 0xFF, 0xFF, 0x7F, 1, 2};
    BYTES header_only = {1, 0, 0, 0};
    for (const BYTES* form : {&announces_less, &announces_more, &cut_block, &hostile_raw, &hostile_block, &header_only}) {
        DATA_BUFFER target;
        fill(target, {4, 5});
        target.set_position(1);
        BYTE_INPUT_STREAM in(*form);
        EXPECT_FALSE(target.load(in));
        EXPECT_EQ(contents(target), BYTES({4, 5}));
        EXPECT_EQ(target.get_position(), 1u);
        EXPECT_FALSE(target.is_byte_swapped());
    }
}

TEST(DataBuffer, CopyTakeAndBase64) {
    DATA_BUFFER a;
    fill(a, {1, 2, 3});
    a.set_storage_flag(true);
    a.input->flags |= STREAM_FLAG_BYTE_SWAPPED;
    DATA_BUFFER copy(a);
    EXPECT_EQ(contents(copy), BYTES({1, 2, 3}));
    EXPECT_EQ(copy.get_position(), 3u);
    EXPECT_TRUE(copy.has_storage_flag());
    EXPECT_FALSE(copy.is_byte_swapped());

    DATA_BUFFER b;
    fill(b, {9});
    b.take_bytes(a);
    EXPECT_EQ(contents(b), BYTES({1, 2, 3}));
    EXPECT_EQ(b.get_position(), 3u);
    EXPECT_EQ(a.get_size(), 0u);
    EXPECT_EQ(a.get_position(), 0u);
    EXPECT_TRUE(a.is_byte_swapped());
    EXPECT_FALSE(b.has_storage_flag());

    DATA_BUFFER text;
    fill(text, {'>'});
    text.set_from_base64(STRING(" YW\r\nJj "));
    EXPECT_EQ(contents(text), BYTES({'>', 'a', 'b', 'c'}));
}

TEST(DataValue, CarriesACopyOfTheBytesAndFlags) {
    DATA_BUFFER buffer;
    fill(buffer, {'a', 'b', 'c'});
    buffer.set_storage_flag(true);
    const TYPED_VALUE value = DATA_TYPED_TRAITS::make_value(buffer);
    EXPECT_EQ(value.get_kind(), TYPED_KIND_DATA);
    fill(buffer, {'d'});  // the value keeps its own copy

    DATA_BUFFER other;
    fill(other, {'a', 'b', 'c'});
    other.input->flags |= STREAM_FLAG_BYTE_SWAPPED;
    EXPECT_TRUE(value == DATA_TYPED_TRAITS::make_value(other));  // flags do not count
    EXPECT_FALSE(value == DATA_TYPED_TRAITS::make_value(buffer));
    const TYPED_VALUE copy = value;
    EXPECT_TRUE(copy == value);

    DATA_BUFFER out;
    out.set_storage_flag(false);
    fill(out, {1, 2, 3, 4, 5});
    ASSERT_TRUE(DATA_TYPED_TRAITS::get_data_buffer(value, out));
    EXPECT_EQ(contents(out), BYTES({'a', 'b', 'c'}));
    EXPECT_EQ(out.get_position(), 0u);
    EXPECT_FALSE(out.has_storage_flag());
    EXPECT_FALSE(DATA_TYPED_TRAITS::get_data_buffer(TYPED_VALUE(5), out));
    EXPECT_EQ(contents(out), BYTES({'a', 'b', 'c'}));

    INPUT_STREAM_REFERENCE stream = DATA_TYPED_TRAITS::open_input_stream(DATA_TYPED_TRAITS::make_value(other));
    ASSERT_TRUE(stream);
    EXPECT_TRUE(stream->flags & STREAM_FLAG_BYTE_SWAPPED);
    uint8_t read_back[3] = {};
    EXPECT_EQ(stream->read(read_back, 3), 3);
    EXPECT_EQ(std::memcmp(read_back, "abc", 3), 0);
    EXPECT_FALSE(DATA_TYPED_TRAITS::open_input_stream(TYPED_VALUE("text")));
}

TEST(DataValue, StreamFormRoundTripsAndBoundsItsLength) {
    DATA_BUFFER buffer;
    fill(buffer, {0xDE, 0xAD});
    buffer.set_storage_flag(true);
    BYTE_OUTPUT_STREAM out;
    ASSERT_EQ(write_typed_value(out, DATA_TYPED_TRAITS::make_value(buffer)), 0);
    EXPECT_EQ(out.bytes, BYTES({1, 16, 1, 1, 2, 0, 0, 0, 0xDE, 0xAD}));

    BYTE_INPUT_STREAM in(out.bytes);
    TYPED_VALUE value;
    ASSERT_EQ(read_typed_value(in, value), 0);
    DATA_BUFFER back;
    ASSERT_TRUE(DATA_TYPED_TRAITS::get_data_buffer(value, back));
    EXPECT_EQ(contents(back), BYTES({0xDE, 0xAD}));
    INPUT_STREAM_REFERENCE stream = DATA_TYPED_TRAITS::open_input_stream(value);
    EXPECT_TRUE(stream->flags & STREAM_FLAG_STORAGE);

    // A length far beyond the data: no block of that size, a short read.
    BYTE_INPUT_STREAM hostile(BYTES({1, 16, 1, 0, 0xFF, 0xFF, 0xFF, 0xFF, 7}));
    TYPED_VALUE damaged;
    EXPECT_EQ(read_typed_value(hostile, damaged), STREAM_STATUS_SHORT_READ);
}

TEST(DataValue, XmlFormIsBase64Text) {
    DATA_BUFFER buffer;
    fill(buffer, {'a', 'b', 'c'});
    STRING_BUILDER text;
    {
        REFERENCE_COUNTER<STRING_WRITER> sink;
        STRING_BUILDER_STRING_WRITER_IMPLEMENTATION::create(sink, text);
        vhxml::XML_WRITER_REFERENCE writer = vhxml::XML_WRITER::create(sink);
        EXPECT_TRUE(vhxml::write_typed_value(*writer, DATA_TYPED_TRAITS::make_value(buffer), NULL_FOUR_CHAR_CODE));
    }
    EXPECT_EQ(text.view(), "<data>\r\n\tYWJj\r\n</data>\r\n");

    DATA_BUFFER back;
    back.set_from_base64(STRING("YWJj"));
    EXPECT_EQ(contents(back), BYTES({'a', 'b', 'c'}));
}

class SAVED_COUNTER final : public PERSISTENT {
public:
    static const CLASS_INFO_TEMPLATE<SAVED_COUNTER>& class_info() {
        static const CLASS_INFO_TEMPLATE<SAVED_COUNTER> info(make_four_char_code("tCNT"), make_four_char_code("test"),
                                                             "SAVED_COUNTER");
        return info;
    }
    const PERSISTENT_CLASS_INFO& get_class_info() const override { return class_info(); }
    bool save(OUTPUT_STREAM& stream) const override { return write_uint32(stream, count) == 0; }
    bool load(INPUT_STREAM& stream) override { return read_uint32(stream, count) == 0; }
    uint32_t count = 0;
};

TEST(DataValue, HoldsAPersistentObject) {
    PERSISTENT_CLASS_INFO::register_class(SAVED_COUNTER::class_info());
    SAVED_COUNTER counter;
    counter.count = 41;
    const TYPED_VALUE value = DATA_TYPED_TRAITS::make_value_from_object(counter);
    ASSERT_EQ(value.get_kind(), TYPED_KIND_DATA);
    PERSISTENT* made = DATA_TYPED_TRAITS::create_object(value);
    ASSERT_NE(made, nullptr);
    ASSERT_TRUE(made->is_of_class(&SAVED_COUNTER::class_info()));
    EXPECT_EQ(static_cast<SAVED_COUNTER*>(made)->count, 41u);
    delete made;
    EXPECT_EQ(DATA_TYPED_TRAITS::create_object(TYPED_VALUE(1)), nullptr);
}

}  // namespace
}  // namespace vhcore
