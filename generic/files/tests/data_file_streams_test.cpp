#include <gtest/gtest.h>

#include <cstring>

#include "generic/files/data_file_streams.h"
#include "generic/files/path_text.h"
#include "generic/files/stream_block.h"
#include "generic/files/tests/temp_tree.h"
#include "generic/streams/tests/test_streams.h"

namespace vhcore {
namespace {

using testing::BYTES_INPUT_STREAM;
using testing::BYTES_OUTPUT_STREAM;

constexpr uint32_t TYPE_RULE = 0x52554C45;  // 'RULE'

TEST(DataFileHeader, DefaultRecordBytes) {
    DATA_FILE_HEADER record{};
    default_data_file_header(record);
    const uint8_t expected[8] = {0x4C, 0x4C, 0x55, 0x4E, 0x00, 0x00, 0x01, 0x08};
    EXPECT_EQ(std::memcmp(&record, expected, 8), 0);
    uint64_t word = 0;
    std::memcpy(&word, &record, 8);
    EXPECT_EQ(word, 0x080100004E554C4Cull);
}

std::vector<uint8_t> write_file(uint32_t type, uint16_t version, const char* payload, uint32_t stream_flags = 0) {
    auto* file = new BYTES_OUTPUT_STREAM(stream_flags);
    OUTPUT_STREAM_REFERENCE keep(file);
    DATA_FILE_HEADER record{};
    default_data_file_header(record);
    {
        OUTPUT_STREAM_REFERENCE data = write_data_file_header(record, keep, type, version, false, false);
        EXPECT_TRUE(data);
        EXPECT_EQ(data->get_position(), 0);
        data->write(payload, static_cast<int64_t>(std::strlen(payload)));
        EXPECT_EQ(data->get_position(), static_cast<int64_t>(std::strlen(payload)));
    }
    EXPECT_EQ(record.header_length, 8);
    return file->data;
}

TEST(DataFileHeader, WrittenThenReadBack) {
    const auto bytes = write_file(TYPE_RULE, 7, "payload");
    const std::vector<uint8_t> header = {3, 1, 0x45, 0x4C, 0x55, 0x52, 7, 0};
    ASSERT_EQ(bytes.size(), 15u);
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.begin() + 8), header);

    DATA_FILE_HEADER record{};
    default_data_file_header(record);
    INPUT_STREAM_REFERENCE in = read_data_file_header(record, INPUT_STREAM_REFERENCE(new BYTES_INPUT_STREAM(bytes)),
                                                      TYPE_RULE, 7);
    ASSERT_TRUE(in);
    EXPECT_EQ(record.type_code, TYPE_RULE);
    EXPECT_EQ(record.version, 7);
    EXPECT_EQ(record.flag_byte, 1);
    EXPECT_EQ(in->get_size(), 7);
    char text[16] = {};
    EXPECT_EQ(in->read(text, 16), 7);
    EXPECT_STREQ(text, "payload");
    EXPECT_EQ(in->status, STREAM_STATUS_SHORT_READ);
}

TEST(DataFileHeader, ReaderChecksTypeVersionAndHeaderVersion) {
    const auto bytes = write_file(TYPE_RULE, 7, "x");
    auto open = [](std::vector<uint8_t> b, uint32_t type, uint16_t version) {
        DATA_FILE_HEADER record{};
        default_data_file_header(record);
        return bool(read_data_file_header(record, INPUT_STREAM_REFERENCE(new BYTES_INPUT_STREAM(std::move(b))), type,
                                          version));
    };
    EXPECT_TRUE(open(bytes, DATA_FILE_TYPE_ANY, 0));
    EXPECT_FALSE(open(bytes, 0x41424344, 0));
    EXPECT_FALSE(open(bytes, TYPE_RULE, 8));
    for (uint8_t old_version : {0, 1}) {
        auto old = bytes;
        old[0] = old_version;
        EXPECT_FALSE(open(old, DATA_FILE_TYPE_ANY, 0));
    }
    EXPECT_FALSE(open({3, 1, 0x45}, DATA_FILE_TYPE_ANY, 0));  // cut short
}

TEST(DataFileHeader, VersionTwoHeaderCarriesOneMoreByte) {
    const std::vector<uint8_t> bytes = {2, 1, 0x45, 0x4C, 0x55, 0x52, 1, 0, 0xAA, 'd', 'a', 't', 'a'};
    DATA_FILE_HEADER record{};
    default_data_file_header(record);
    record.header_length = 9;  // left over from an earlier file: must not add up
    INPUT_STREAM_REFERENCE in = read_data_file_header(record, INPUT_STREAM_REFERENCE(new BYTES_INPUT_STREAM(bytes)),
                                                      TYPE_RULE, 1);
    ASSERT_TRUE(in);
    EXPECT_EQ(record.header_length, 9);
    char text[5] = {};
    EXPECT_EQ(in->read(text, 4), 4);
    EXPECT_STREQ(text, "data");
}

TEST(DataFileHeader, FlagByteFollowsTheByteSwappedBit) {
    const auto bytes = write_file(TYPE_RULE, 1, "", STREAM_FLAG_BYTE_SWAPPED);
    EXPECT_EQ(bytes[1], 0);
    auto* file = new BYTES_INPUT_STREAM(bytes);
    INPUT_STREAM_REFERENCE keep(file);
    DATA_FILE_HEADER record{};
    default_data_file_header(record);
    INPUT_STREAM_REFERENCE in = read_data_file_header(record, keep, DATA_FILE_TYPE_ANY, 0);
    ASSERT_TRUE(in);
    EXPECT_EQ(record.flag_byte, 0);
    EXPECT_TRUE(file->flags & STREAM_FLAG_BYTE_SWAPPED);
    EXPECT_TRUE(in->flags & STREAM_FLAG_BYTE_SWAPPED);  // handed up the stack
}

TEST(DataFileHeader, AppendingToExistingDataWritesNoHeader) {
    auto* file = new BYTES_OUTPUT_STREAM();
    OUTPUT_STREAM_REFERENCE keep(file);
    keep->write("12345678old", 11);
    DATA_FILE_HEADER record{};
    default_data_file_header(record);
    OUTPUT_STREAM_REFERENCE data = write_data_file_header(record, keep, TYPE_RULE, 1, true, true);
    ASSERT_TRUE(data);
    EXPECT_EQ(record.type_code, DATA_FILE_TYPE_ANY);  // the record is used as it is
    EXPECT_EQ(data->get_position(), 3);
    data->write("new", 3);
    EXPECT_EQ(std::string(file->data.begin(), file->data.end()), "12345678oldnew");
}

TEST(DataFileHeader, FailedHeaderWriteGivesNoStream) {
    auto* file = new BYTES_OUTPUT_STREAM();
    file->accept_per_call = 0;
    DATA_FILE_HEADER record{};
    default_data_file_header(record);
    EXPECT_FALSE(write_data_file_header(record, OUTPUT_STREAM_REFERENCE(file), TYPE_RULE, 1, false, false));
}

std::string read_payload(const INPUT_STREAM_REFERENCE& in) {
    std::string out(static_cast<size_t>(in->get_size()), '\0');
    in->read(out.data(), static_cast<int64_t>(out.size()));
    return out;
}

void write_text(const OUTPUT_STREAM_REFERENCE& out, const std::string& text) {
    out->write(text.data(), static_cast<int64_t>(text.size()));
}

class DataFileTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(tree.ok()); }
    FILE_ITEM_REFERENCE folder() const { return tree.item(); }
    const SYMBOL dat = SYMBOL::intern(".dat");
    testing::TEMP_TREE tree;
};

TEST_F(DataFileTest, TypeCodesComeFromTheExtension) {
    EXPECT_EQ(data_file_type_code(dat), make_four_char_code(".dat"));
    EXPECT_EQ(data_file_type_code(SYMBOL::intern(".json")), make_four_char_code(".jso"));
    EXPECT_EQ(data_file_type_code(SYMBOL::intern(".x")), make_four_char_code(".x  "));
}

TEST_F(DataFileTest, CreatedFileBeginsWithTheHeaderAndReadsBack) {
    {
        OUTPUT_STREAM_REFERENCE out = create_data_file_for_writing(folder().get(), STRING("summary"), dat, 5, 0);
        ASSERT_TRUE(out);
        write_text(out, "payload");
    }
    EXPECT_EQ(tree.read("summary.dat"), std::string("\x03\x01\x74\x61\x64\x2E\x05\x00payload", 15));

    INPUT_STREAM_REFERENCE in = open_input_data_file(folder().get(), STRING("summary"), dat, 5);
    ASSERT_TRUE(in);
    EXPECT_EQ(in->get_position(), 0);
    EXPECT_EQ(read_payload(in), "payload");
    EXPECT_FALSE(open_input_data_file(folder().get(), STRING("summary"), dat, 6));
    EXPECT_FALSE(open_input_data_file(folder().get(), STRING("missing"), dat, 5));
    EXPECT_TRUE(open_input_data_file(folder().get(), STRING("summary"), dat, 0));
}

TEST_F(DataFileTest, AppendingKeepsTheHeaderAndRefusesForeignContents) {
    OUTPUT_STREAM_REFERENCE out = create_data_file_for_writing(folder().get(), STRING("log"), dat, 2, OPEN_MODE_KEEP);
    ASSERT_TRUE(out);  // missing: made new
    write_text(out, "one");
    out.reset();
    out = create_data_file_for_writing(folder().get(), STRING("log"), dat, 2, OPEN_MODE_KEEP);
    ASSERT_TRUE(out);
    EXPECT_EQ(out->get_position(), 3);
    write_text(out, "two");
    out.reset();
    EXPECT_EQ(tree.read("log.dat").substr(8), "onetwo");
    EXPECT_EQ(tree.read("log.dat").size(), 14u);

    // Another version, another type or no header at all: never wiped.
    const std::string before = tree.read("log.dat");
    EXPECT_FALSE(create_data_file_for_writing(folder().get(), STRING("log"), dat, 3, OPEN_MODE_KEEP));
    EXPECT_EQ(tree.read("log.dat"), before);
    tree.write("plain.dat", "just text");
    EXPECT_FALSE(create_data_file_for_writing(folder().get(), STRING("plain"), dat, 1, OPEN_MODE_KEEP));
    EXPECT_EQ(tree.read("plain.dat"), "just text");
    // An empty file gets its header.
    tree.write("empty.dat", "");
    EXPECT_TRUE(create_data_file_for_writing(folder().get(), STRING("empty"), dat, 1, OPEN_MODE_KEEP));
    EXPECT_EQ(tree.read("empty.dat").size(), 8u);
    // Replacing is what mode 0 is for.
    EXPECT_TRUE(create_data_file_for_writing(folder().get(), STRING("plain"), dat, 1, OPEN_MODE_REPLACE));
    EXPECT_EQ(tree.read("plain.dat").size(), 8u);
}

TEST_F(DataFileTest, ReadWriteFilesShareOnePayload) {
    INPUT_STREAM_REFERENCE in;
    OUTPUT_STREAM_REFERENCE out;
    ASSERT_EQ(open_read_write_data_file(in, out, folder().get(), STRING("index"), dat, 1, OPEN_MODE_KEEP), 0);
    write_text(out, "abcd");
    ASSERT_EQ(out->flush(), 0);
    ASSERT_EQ(in->seek(1), 0);
    char two[2] = {};
    EXPECT_EQ(in->read(two, 2), 2);
    EXPECT_EQ(std::string(two, 2), "bc");
    in.reset();
    out.reset();
    EXPECT_EQ(tree.read("index.dat").substr(8), "abcd");

    // Kept with the same version; made anew with another.
    ASSERT_EQ(open_read_write_data_file(in, out, folder().get(), STRING("index"), dat, 1, OPEN_MODE_KEEP), 0);
    EXPECT_EQ(out->get_position(), 4);
    write_text(out, "e");
    in.reset();
    out.reset();
    EXPECT_EQ(tree.read("index.dat").substr(8), "abcde");
    ASSERT_EQ(open_read_write_data_file(in, out, folder().get(), STRING("index"), dat, 2, OPEN_MODE_KEEP), 0);
    in.reset();
    out.reset();
    EXPECT_EQ(tree.read("index.dat").size(), 8u);

    EXPECT_EQ(open_read_write_data_file(in, out, tree.item("no_folder/").get(), STRING("x"), dat, 1, 0), 1);
    EXPECT_FALSE(in);
    EXPECT_FALSE(out);
}

TEST(StreamBlockTest, AdjacentValuesTravelTogether) {
    auto* file = new BYTES_OUTPUT_STREAM();
    OUTPUT_STREAM_REFERENCE keep(file);
    struct {
        uint32_t a = 0x04030201;
        uint16_t b = 0x0605;
    } values;
    uint8_t apart = 7;
    {
        STREAM_BLOCK_WRITER writer(keep);
        writer.write_value(values.a);
        writer.write_value(values.b);
        EXPECT_EQ(file->writes, 0);
        writer.write_value(apart);  // not adjacent: the first range goes
        EXPECT_EQ(file->writes, 1);
        EXPECT_EQ(file->data.size(), 6u);
    }
    EXPECT_EQ(file->writes, 2);
    EXPECT_EQ(file->data, (std::vector<uint8_t>{1, 2, 3, 4, 5, 6, 7}));

    auto* source = new BYTES_INPUT_STREAM(file->data);
    INPUT_STREAM_REFERENCE in(source);
    uint8_t into[7] = {};
    STREAM_BLOCK_READER reader(in);
    for (uint8_t& byte : into) reader.read_value(byte);
    EXPECT_EQ(source->reads, 0);
    reader.finish_and_release();
    EXPECT_EQ(source->reads, 1);
    EXPECT_EQ(into[6], 7);
}

}  // namespace
}  // namespace vhcore
