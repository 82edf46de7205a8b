#include <gtest/gtest.h>

#include <cstring>

#include "generic/files/data_file_streams.h"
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

}  // namespace
}  // namespace vhcore
