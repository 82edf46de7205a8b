#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "generic/core/string_builder.h"
#include "generic/streams/text_reader.h"
#include "test_streams.h"

namespace vhcore {
namespace {

using testing::BYTES_INPUT_STREAM;

std::vector<uint8_t> bytes_of(const std::string& text) { return {text.begin(), text.end()}; }

STRING_READER_REFERENCE make_reader(const std::string& bytes, int32_t encoding, bool knows_size = true) {
    auto* in = new BYTES_INPUT_STREAM(bytes_of(bytes));
    in->knows_size = knows_size;
    STRING_READER_REFERENCE reader;
    EXPECT_TRUE(STRING_READER::create(reader, INPUT_STREAM_REFERENCE(in), encoding));
    return reader;
}

std::string read_all_text(STRING_READER& reader, int32_t* result_out = nullptr) {
    int32_t result = -1;
    STRING text;
    reader.read_all(result, text);
    if (result_out) *result_out = result;
    return std::string(text.view());
}

std::vector<std::string> read_lines(STRING_READER& reader, int32_t& final_result) {
    std::vector<std::string> lines;
    for (;;) {
        STRING line;
        reader.read_line(final_result, line);
        if (final_result != 0) {
            EXPECT_TRUE(line.is_empty());
            return lines;
        }
        lines.emplace_back(line.view());
    }
}

TEST(StringReader, DetectionFromTheByteOrderMark) {
    struct CASE {
        std::string bytes;
        int32_t encoding;
        std::string text;
        bool swapped_flag;
    };
    const CASE cases[] = {
        {"\xEF\xBB\xBF" "a", TEXT_ENCODING_DETECT, "a", false},
        {std::string("\xFF\xFE" "a\0", 4), TEXT_ENCODING_DETECT, "a", false},
        {std::string("\xFE\xFF\0" "a", 4), TEXT_ENCODING_DETECT, "a", true},
        {"ab", TEXT_ENCODING_DETECT, "ab", false},
        // A mark that breaks off is text.
        {"\xEF\xBB" "a", TEXT_ENCODING_DETECT, "\xEF\xBB" "a", false},
        {"\xEF" "a", TEXT_ENCODING_DETECT, "\xEF" "a", false},
        {"\xEF", TEXT_ENCODING_DETECT, "\xEF", false},
        {"\xFE" "a", TEXT_ENCODING_DETECT, "\xFE" "a", false},
        {"\xFF\xFF", TEXT_ENCODING_DETECT, "\xFF\xFF", false},
        // What the UTF-8-with-mark writer wrote reads back without the mark.
        {"\xEF\xBB\xBF" "a", TEXT_ENCODING_UTF8_WITH_MARK, "a", false},
        // Told encodings read what they are told, marks included.
        {"\xEF\xBB\xBF" "a", TEXT_ENCODING_UTF8, "\xEF\xBB\xBF" "a", false},
        {std::string("a\0b\0", 4), TEXT_ENCODING_UTF16, "ab", false},
        {std::string("a\0b\0", 4), 9, "ab", false},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.bytes));
        auto reader = make_reader(c.bytes, c.encoding);
        const bool swapped = reader->get_stream()->flags & STREAM_FLAG_BYTE_SWAPPED;
        int32_t result = -1;
        EXPECT_EQ(read_all_text(*reader, &result), c.text);
        EXPECT_EQ(result, 0);
        EXPECT_EQ(swapped, c.swapped_flag);
    }
}

TEST(StringReader, LittleEndianMarkClearsAnInheritedSwappedFlag) {
    auto* in = new BYTES_INPUT_STREAM(bytes_of(std::string("\xFF\xFE" "a\0", 4)), STREAM_FLAG_BYTE_SWAPPED);
    STRING_READER_REFERENCE reader;
    ASSERT_TRUE(STRING_READER::create(reader, INPUT_STREAM_REFERENCE(in), TEXT_ENCODING_DETECT));
    EXPECT_EQ(reader->get_stream()->flags & STREAM_FLAG_BYTE_SWAPPED, 0u);
    EXPECT_EQ(read_all_text(*reader), "a");
}

TEST(StringReader, NullStreamGivesNoReader) {
    STRING_READER_REFERENCE reader;
    EXPECT_FALSE(STRING_READER::create(reader, INPUT_STREAM_REFERENCE(), TEXT_ENCODING_UTF8));
    EXPECT_FALSE(reader);
}

TEST(StringReader, EmptyStreamAnswersEndOfStream) {
    auto reader = make_reader("", TEXT_ENCODING_DETECT);
    int32_t result = 0;
    STRING line("x");
    reader->read_line(result, line);
    EXPECT_EQ(result, STREAM_STATUS_SHORT_READ);
    EXPECT_TRUE(line.is_empty());

    auto again = make_reader("", TEXT_ENCODING_UTF8);
    STRING text("x");
    again->read_all(result, text);
    EXPECT_EQ(result, STREAM_STATUS_SHORT_READ);
    EXPECT_TRUE(text.is_empty());
}

TEST(StringReader, LineEndsOfEveryKind) {
    struct CASE {
        std::string bytes;
        std::vector<std::string> lines;
        std::string whole;
    };
    const CASE cases[] = {
        {"a\r\nb\rc\n", {"a", "b", "c"}, "a\nb\nc\n"},
        {"a", {"a"}, "a"},
        {"a\r\rb", {"a", "", "b"}, "a\n\nb"},
        {"\n", {""}, "\n"},
        {"\n\r\n", {"", ""}, "\n\n"},
        // A final CR is a line end like any other.
        {"a\r", {"a"}, "a\n"},
        {std::string("a\0b\n", 4), {std::string("a\0b", 3)}, std::string("a\0b\n", 4)},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.bytes));
        int32_t result = 0;
        auto by_line = make_reader(c.bytes, TEXT_ENCODING_UTF8);
        EXPECT_EQ(read_lines(*by_line, result), c.lines);
        EXPECT_EQ(result, STREAM_STATUS_SHORT_READ);

        auto whole = make_reader(c.bytes, TEXT_ENCODING_UTF8);
        EXPECT_EQ(read_all_text(*whole, &result), c.whole);
        EXPECT_EQ(result, 0);
    }
}

std::string utf16le(const std::u16string& units) {
    std::string bytes;
    for (char16_t u : units) {
        bytes.push_back(static_cast<char>(u & 0xFF));
        bytes.push_back(static_cast<char>(u >> 8));
    }
    return bytes;
}

TEST(StringReader, Utf16UnitsSurrogatePairsAndLineEnds) {
    struct CASE {
        std::u16string units;
        std::string whole;
    };
    const CASE cases[] = {
        {u"a\r\nb\rc", "a\nb\nc"},
        // Text beyond the Basic Multilingual Plane survives as one code point.
        {u"x\U0001F600y", "x\xF0\x9F\x98\x80y"},
        // Halves without a partner become U+FFFD; what follows is kept.
        {std::u16string{0xD83D, u'a'}, "\xEF\xBF\xBD" "a"},
        {std::u16string{0xD83D, u'\r', u'b'}, "\xEF\xBF\xBD\nb"},
        {std::u16string{0xDE00, u'a'}, "\xEF\xBF\xBD" "a"},
        {std::u16string{u'a', 0xD83D}, "a\xEF\xBF\xBD"},
        // A zero unit adds nothing.
        {std::u16string{u'a', 0, u'b'}, "ab"},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.whole);
        auto reader = make_reader(utf16le(c.units), TEXT_ENCODING_UTF16);
        EXPECT_EQ(read_all_text(*reader), c.whole);
    }
}

TEST(StringReader, SwappedUtf16ReadsBigEndianUnits) {
    // FE FF mark, then U+00E9 and a pair, big-endian.
    const std::string bytes("\xFE\xFF\x00\xE9\xD8\x3D\xDE\x00\x00\n\x00z", 12);
    auto reader = make_reader(bytes, TEXT_ENCODING_DETECT);
    int32_t result = 0;
    EXPECT_EQ(read_lines(*reader, result), (std::vector<std::string>{"\xC3\xA9\xF0\x9F\x98\x80", "z"}));
}

TEST(StringReader, TextLongerThanTheBufferWithLineEndsAcrossItsEdge) {
    // CR LF pairs and long lines fall on every buffer boundary.
    std::string bytes;
    std::string expected;
    for (int i = 0; bytes.size() < 3 * STRING_READER::BUFFER_SIZE; ++i) {
        const std::string line(static_cast<size_t>(i % 997), static_cast<char>('a' + i % 26));
        bytes += line + "\r\n";
        expected += line + "\n";
    }
    bytes[STRING_READER::BUFFER_SIZE - 1] = '\r';
    bytes[STRING_READER::BUFFER_SIZE] = '\n';
    bytes[2 * STRING_READER::BUFFER_SIZE - 1] = '\r';
    bytes[2 * STRING_READER::BUFFER_SIZE] = 'x';
    expected.clear();
    for (size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\r') {
            expected += '\n';
            if (i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
        } else {
            expected += bytes[i];
        }
    }
    for (bool knows_size : {true, false}) {
        auto reader = make_reader(bytes, TEXT_ENCODING_DETECT, knows_size);
        EXPECT_EQ(read_all_text(*reader), expected);
    }
}

TEST(StringReader, ReadAllKeepsWhatTheBuilderHeld) {
    auto reader = make_reader("second", TEXT_ENCODING_UTF8);
    STRING_BUILDER builder(STRING(std::string(3000, 'f')));
    int32_t result = -1;
    reader->read_all_into_builder(result, builder);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(builder.view(), std::string(3000, 'f') + "second");
}

}  // namespace
}  // namespace vhcore
