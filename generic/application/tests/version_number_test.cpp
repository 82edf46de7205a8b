#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "generic/application/version_number.h"
#include "generic/application/version_tags.h"
#include "generic/streams/stream.h"
#include "generic/streams/tests/test_streams.h"

using vhapplication::VERSION_NUMBER;
using vhcore::STRING;

namespace {

using BYTES_IN = vhcore::testing::BYTES_INPUT_STREAM;
using BYTES_OUT = vhcore::testing::BYTES_OUTPUT_STREAM;

struct PARSE_CASE {
    const char* text;
    int32_t major, minor, patch, build, stage, kind;
};

}  // namespace

TEST(VersionNumber, ParsesTextForms) {
    const PARSE_CASE cases[] = {
        {"5.2.0.b12", 5, 2, 0, 12, 2, 0},
        {"5.2.0.b12 beta", 5, 2, 0, 12, 2, 0},
        {"5.2.0.815", 5, 2, 0, 815, 5, 0},
        {"5.2", 5, 2, 0, 0, 5, 2},
        {"5.2.0-b+12", 5, 2, 0, 0, 5, 2},  // the printed form is not read back
        {"1..2", 1, 2, 0, 0, 5, 2},
        {"0x17.2", 23, 2, 0, 0, 5, 2},
        {"1.2.3.e5", 1, 2, 3, 0, 5, 0},
        {"1.2.3.B5", 1, 2, 3, 0, 5, 0},
        {"1.2.3.c", 1, 2, 3, 0, 3, 0},  // a lone letter keeps the build
        {"", 0, 0, 0, 0, 5, 2},
    };
    for (const PARSE_CASE& c : cases) {
        const VERSION_NUMBER v{STRING(c.text)};
        EXPECT_EQ(v.major, c.major) << c.text;
        EXPECT_EQ(v.minor, c.minor) << c.text;
        EXPECT_EQ(v.patch, c.patch) << c.text;
        EXPECT_EQ(v.build, c.build) << c.text;
        EXPECT_EQ(v.stage, c.stage) << c.text;
        EXPECT_EQ(v.kind, c.kind) << c.text;
    }
}

TEST(VersionNumber, PrintsEachStyle) {
    const VERSION_NUMBER beta{STRING("5.2.0.b12")};
    const VERSION_NUMBER release{STRING("5.2.0.815")};
    EXPECT_EQ(beta.to_string(0).view(), "5.2.0-b+12");
    EXPECT_EQ(release.to_string(0).view(), "5.2.0+815");
    EXPECT_EQ(release.to_string(3).view(), "5.2.0+815");
    EXPECT_EQ(release.to_string(2).view(), "5.2.0");
    EXPECT_EQ(VERSION_NUMBER(STRING("5.2")).to_string(1).view(), "5.2");
    EXPECT_EQ(VERSION_NUMBER(1, 2, 3, 4, -1, 2).to_string(0).view(), "1.2.3+4");
}

TEST(VersionNumber, ComparesWithoutKind) {
    EXPECT_EQ(VERSION_NUMBER(5, 2, 0, 1, 5, 0), VERSION_NUMBER(5, 2, 0, 1, 5, 2));
    EXPECT_TRUE(VERSION_NUMBER(4, 9, 9, 0, 5, 2) < VERSION_NUMBER(5, 1, 5, 0, 5, 2));
    EXPECT_TRUE(VERSION_NUMBER(5, 2, 0, 5, 5, 2) < VERSION_NUMBER(5, 2, 0, 12, 5, 2));
}

TEST(VersionNumber, StreamFormRoundTrips) {
    const VERSION_NUMBER v(5, 2, 0, 815, 2, 0);
    BYTES_OUT out;
    EXPECT_EQ(v.write(out), 0);
    ASSERT_EQ(out.data.size(), 19u);
    EXPECT_EQ(out.data[0], 1);
    EXPECT_EQ(out.data[13], 0x2F);  // 815 little-endian
    EXPECT_EQ(out.data[14], 0x03);
    BYTES_IN in(out.data);
    VERSION_NUMBER back;
    EXPECT_EQ(back.read(in), 0);
    EXPECT_EQ(back, v);
    EXPECT_EQ(back.kind, 0);
    BYTES_IN short_in(std::vector<uint8_t>(out.data.begin(), out.data.begin() + 10));
    EXPECT_NE(back.read(short_in), 0);
}

TEST(VersionTags, TagsAndCodes) {
    using namespace vhapplication;
    const FOUR_CHAR_TAG tag = make_four_char_tag('v', 'e', 'r', 's');
    EXPECT_EQ(four_char_tag_to_code(tag), vhcore::make_four_char_code("vers"));
    EXPECT_TRUE(four_char_tags_equal(byte_swap_32(vhcore::make_four_char_code("vers")), tag));
    BYTES_IN in({'a', 'b', 'c', 'd'});
    FOUR_CHAR_TAG read_tag = 0;
    EXPECT_TRUE(read_four_char_tag(read_tag, in));
    EXPECT_TRUE(four_char_tags_equal(read_tag, make_four_char_tag('a', 'b', 'c', 'd')));
    EXPECT_FALSE(read_four_char_tag(read_tag, in));
}

TEST(VersionTags, FormatsPastTheBuffer) {
    for (size_t length : {size_t{1023}, size_t{1024}, size_t{5000}}) {
        const std::string text(length, 'x');
        EXPECT_EQ(vhapplication::format_std_string("%s", text.c_str()), text);
    }
    EXPECT_EQ(vhapplication::format_std_string("%d-%s", 7, "a"), "7-a");
    EXPECT_EQ(vhapplication::format_std_string("%s", ""), "");
}

TEST(VersionTags, ComparesIgnoringAsciiCase) {
    using vhapplication::c_string_equals_ignore_case;
    EXPECT_TRUE(c_string_equals_ignore_case("intermediate", "Intermediate"));
    EXPECT_FALSE(c_string_equals_ignore_case("inter", "intermediate"));
    EXPECT_FALSE(c_string_equals_ignore_case("\xC3\xA9", "\xC3\x89"));
    EXPECT_TRUE(c_string_equals_ignore_case("", ""));
}
