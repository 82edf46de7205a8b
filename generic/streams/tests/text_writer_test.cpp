#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "generic/streams/text_reader.h"
#include "generic/streams/text_writer.h"
#include "test_streams.h"

namespace vhcore {
namespace {

using testing::BYTES_INPUT_STREAM;
using testing::BYTES_OUTPUT_STREAM;

std::string text_of(const std::vector<uint8_t>& bytes) { return {bytes.begin(), bytes.end()}; }

TEST(StringWriter, WriteLineInBothForms) {
    for (int32_t encoding : {TEXT_ENCODING_UTF8, TEXT_ENCODING_UTF16}) {
        REFERENCE_COUNTER<BYTES_OUTPUT_STREAM> out(new BYTES_OUTPUT_STREAM);
        out->write("", 1);  // past the start: no mark
        REFERENCE_COUNTER<STRING_WRITER> writer;
        ASSERT_TRUE(STRING_WRITER::create(writer, out.get(), encoding));
        int32_t result = -1;
        writer->write_line(result, STRING("ab"));
        EXPECT_EQ(result, 0);
        const std::string expected = encoding == TEXT_ENCODING_UTF8 ? std::string("\0ab\r\n", 5)
                                                                    : std::string("\0a\0b\0\r\0\n\0", 9);
        EXPECT_EQ(text_of(out->data), expected);
    }
}

TEST(StringWriter, MarksAndFlagsByEncoding) {
    struct CASE {
        int32_t encoding;
        std::string bytes;   // after writing "a"
        uint32_t flag_after;  // bit 0, starting from set
    };
    const CASE cases[] = {
        {TEXT_ENCODING_UTF8, "a", 1},
        {TEXT_ENCODING_UTF16, std::string("\xFF\xFE" "a\0", 4), 0},
        {TEXT_ENCODING_UTF16_SWAPPED, std::string("\xFF\xFE" "a\0", 4), 1},
        {TEXT_ENCODING_DETECT, "a", 1},
        {TEXT_ENCODING_UTF8_WITH_MARK, "\xEF\xBB\xBF" "a", 1},
        {7, std::string("\xFF\xFE" "a\0", 4), 1},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.encoding);
        for (uint32_t initial_flag : {0u, 1u}) {
            REFERENCE_COUNTER<BYTES_OUTPUT_STREAM> out(new BYTES_OUTPUT_STREAM(initial_flag));
            REFERENCE_COUNTER<STRING_WRITER> writer;
            ASSERT_TRUE(STRING_WRITER::create(writer, out.get(), c.encoding));
            int32_t result = -1;
            writer->write(result, STRING("a"));
            EXPECT_EQ(result, 0);
            EXPECT_EQ(text_of(out->data), c.bytes);
            const bool flag_changes = c.encoding == TEXT_ENCODING_UTF16 || c.encoding == TEXT_ENCODING_UTF16_SWAPPED;
            EXPECT_EQ(out->flags & STREAM_FLAG_BYTE_SWAPPED, flag_changes ? c.flag_after : initial_flag);
        }
    }
}

TEST(StringWriter, NoMarkAfterExistingBytesOrAtAnUnknownPosition) {
    REFERENCE_COUNTER<BYTES_OUTPUT_STREAM> after(new BYTES_OUTPUT_STREAM);
    after->write("xy", 2);
    REFERENCE_COUNTER<BYTES_OUTPUT_STREAM> unknown(new BYTES_OUTPUT_STREAM);
    unknown->knows_position = false;
    for (BYTES_OUTPUT_STREAM* out : {after.get(), unknown.get()}) {
        const size_t before = out->data.size();
        REFERENCE_COUNTER<STRING_WRITER> writer;
        ASSERT_TRUE(STRING_WRITER::create(writer, out, TEXT_ENCODING_UTF8_WITH_MARK));
        EXPECT_EQ(out->data.size(), before);
    }
}

TEST(StringWriter, SixteenBitTextIsLittleEndianEvenWhenTheStreamIsSwapped) {
    REFERENCE_COUNTER<BYTES_OUTPUT_STREAM> out(new BYTES_OUTPUT_STREAM);
    REFERENCE_COUNTER<STRING_WRITER> writer;
    ASSERT_TRUE(STRING_WRITER::create(writer, out.get(), TEXT_ENCODING_UTF16_SWAPPED));
    int32_t result = -1;
    writer->write(result, STRING("\xC3\xA9\xF0\x9F\x98\x80"));  // U+00E9, U+1F600
    EXPECT_EQ(text_of(out->data), std::string("\xFF\xFE\xE9\x00\x3D\xD8\x00\xDE", 8));
}

TEST(StringWriter, WrittenTextReadsBackInEveryEncoding) {
    const STRING lines[] = {STRING("first \xC3\xA9"), STRING(""), STRING("\xF0\x9F\x98\x80 last")};
    for (int32_t encoding : {0, 1, 2, 3, 4, 7}) {
        SCOPED_TRACE(encoding);
        REFERENCE_COUNTER<BYTES_OUTPUT_STREAM> out(new BYTES_OUTPUT_STREAM);
        REFERENCE_COUNTER<STRING_WRITER> writer;
        ASSERT_TRUE(STRING_WRITER::create(writer, out.get(), encoding));
        int32_t result = -1;
        for (const STRING& line : lines) writer->write_line(result, line);
        writer->flush(result);
        EXPECT_EQ(result, 0);

        STRING_READER_REFERENCE reader;
        ASSERT_TRUE(STRING_READER::create(reader, INPUT_STREAM_REFERENCE(new BYTES_INPUT_STREAM(out->data)),
                                          TEXT_ENCODING_DETECT));
        STRING text;
        reader->read_all(result, text);
        EXPECT_EQ(text, "first \xC3\xA9\n\n\xF0\x9F\x98\x80 last\n");
    }
}

TEST(StringWriter, ShortWriteIsTheResult) {
    REFERENCE_COUNTER<BYTES_OUTPUT_STREAM> out(new BYTES_OUTPUT_STREAM);
    out->accept_per_call = 1;
    REFERENCE_COUNTER<STRING_WRITER> writer;
    ASSERT_TRUE(STRING_WRITER::create(writer, out.get(), TEXT_ENCODING_UTF8));
    int32_t result = 0;
    writer->write(result, STRING("abc"));
    EXPECT_EQ(result, STREAM_STATUS_SHORT_WRITE);
}

TEST(StringWriter, NullStreamGivesNoWriter) {
    REFERENCE_COUNTER<STRING_WRITER> writer;
    EXPECT_FALSE(STRING_WRITER::create(writer, nullptr, TEXT_ENCODING_UTF8));
    EXPECT_FALSE(writer);
}

}  // namespace
}  // namespace vhcore
