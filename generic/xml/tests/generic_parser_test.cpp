#include <gtest/gtest.h>

#include <string>

#include "generic/object/property_record.h"
#include "generic/object/symbol.h"
#include "generic/object/typed_value.h"
#include "generic/xml/generic_parser.h"

namespace vhxml {
namespace {

using vhcore::make_four_char_code;
using vhcore::RECORD;
using vhcore::STRING;
using vhcore::SYMBOL;

constexpr auto NAME = GENERIC_ELEMENT_NODE::NAME_CODE;
constexpr auto ATTRIBUTES_CODE = GENERIC_ELEMENT_NODE::ATTRIBUTES_CODE;
constexpr auto ELEMENTS = GENERIC_ELEMENT_NODE::ELEMENTS_CODE;
constexpr auto TEXT = GENERIC_ELEMENT_NODE::TEXT_CODE;

bool parse(GENERIC_PARSER& parser, const std::string& xml) {
    return parser.parse(xml.data(), static_cast<int32_t>(xml.size()), true);
}

TEST(GenericParser, ElementsBecomeNestedRecords) {
    GENERIC_PARSER parser;
    ASSERT_TRUE(parse(parser,
                      "<config version=\"2\" id=\"c\"><item> a </item><item>b</item>"
                      "<mixed>x<child/>y</mixed><blank>  \n\t</blank></config>"));
    const RECORD& root = parser.result;
    ASSERT_EQ(root.size(), 3u);
    EXPECT_EQ(root.code_at(0), NAME);
    EXPECT_TRUE(root.get(NAME).equals_c_string("config"));
    const RECORD& attributes = root.get(ATTRIBUTES_CODE).get_record();
    EXPECT_TRUE(attributes.get(SYMBOL::intern("version").get_code()).equals_c_string("2"));
    EXPECT_TRUE(attributes.get(make_four_char_code("id  ")).equals_c_string("c"));
    EXPECT_FALSE(root.has(TEXT));

    const vhcore::TYPED_LIST& items = root.get(ELEMENTS).get_list();
    ASSERT_EQ(items.size(), 4u);
    const RECORD& first = items[0].get_record();
    EXPECT_TRUE(first.get(TEXT).equals_c_string("a"));
    EXPECT_TRUE(first.get(ATTRIBUTES_CODE).get_record().is_empty());
    EXPECT_FALSE(first.has(ELEMENTS));

    const RECORD& mixed = items[2].get_record();
    EXPECT_EQ(mixed.code_at(2), ELEMENTS);
    EXPECT_EQ(mixed.code_at(3), TEXT);
    EXPECT_TRUE(mixed.get(TEXT).equals_c_string("xy"));

    EXPECT_FALSE(items[3].get_record().has(TEXT));
}

// An element's text is every piece between its children joined, then
// trimmed of all white space (beyond ASCII too), the same in one chunk or
// byte by byte.
TEST(GenericParser, TextBetweenManyChildrenIsJoinedAndTrimmed) {
    std::string xml = "<list>\xC2\xA0 \n";
    std::string expected;
    for (int i = 0; i < 3000; ++i) {
        xml += "\n\t<item/>part " + std::to_string(i) + " &lt;";
        expected += "\n\tpart " + std::to_string(i) + " <";
    }
    xml += "\n\xE2\x80\x83</list>";
    expected = expected.substr(2);  // leading "\n\t" trimmed

    GENERIC_PARSER whole;
    ASSERT_TRUE(parse(whole, xml));
    GENERIC_PARSER bytes;
    for (const char c : xml) ASSERT_TRUE(bytes.parse(&c, 1, false));
    ASSERT_TRUE(bytes.parse(nullptr, 0, true));
    for (const RECORD* root : {&whole.result, &bytes.result}) {
        EXPECT_EQ(root->get(ELEMENTS).get_list().size(), 3000u);
        EXPECT_EQ(root->get(TEXT).get_string().view(), expected);
    }
}

TEST(GenericParser, UnregisteredAttributeNamesKeyByTheirHash) {
    GENERIC_PARSER parser;
    ASSERT_TRUE(parse(parser, "<a unusual_attribute_name=\"1\"><b unusual_attribute_name=\"2\"/></a>"));
    const vhcore::FOUR_CHAR_CODE key = SYMBOL::intern("unusual_attribute_name").get_code();
    EXPECT_TRUE(parser.result.get(ATTRIBUTES_CODE).get_record().get(key).equals_c_string("1"));
    const RECORD& b = parser.result.get(ELEMENTS).get_list()[0].get_record();
    EXPECT_TRUE(b.get(ATTRIBUTES_CODE).get_record().get(key).equals_c_string("2"));
}

TEST(GenericParser, FailuresLeaveNoResult) {
    for (const char* xml : {"", "<a><b></b>", "<a></b>"}) {
        GENERIC_PARSER parser;
        EXPECT_FALSE(parse(parser, xml));
        EXPECT_TRUE(parser.result.is_empty());
    }
}

TEST(GenericParser, AnEndTagOfAnotherNameStillEndsTheElement) {
    GENERIC_PARSER parser;
    parser.start_element(STRING("a"), ATTRIBUTES());
    parser.end_element(STRING("b"));
    EXPECT_TRUE(parser.result.get(NAME).equals_c_string("a"));
    parser.end_element(STRING("c"));  // nothing open
}

}  // namespace
}  // namespace vhxml
