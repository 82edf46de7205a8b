#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "generic/object/property_record.h"
#include "generic/object/typed_value.h"
#include "generic/xml/record_parser.h"
#include "generic/xml/record_parser_context.h"

namespace vhxml {
namespace {

using vhcore::FOUR_CHAR_CODE;
using vhcore::make_four_char_code;
using vhcore::RECORD;
using vhcore::STRING;
using vhcore::TYPED_VALUE;

constexpr FOUR_CHAR_CODE code(const char (&text)[5]) { return make_four_char_code(text); }

struct PARSED {
    bool ok;
    RECORD record;
};

PARSED parse(const std::string& xml, bool comments = false) {
    RECORD_PARSER parser;
    parser.report_comments = comments;
    PARSED out;
    out.ok = parser.parse(xml.data(), static_cast<int32_t>(xml.size()), true);
    parser.take_result(out.record);
    EXPECT_TRUE(parser.result.is_empty());
    return out;
}

TEST(RecordParser, RootRecordBecomesTheResult) {
    const PARSED p = parse(
        "<record id=\"team\" size=\"11\"><string id=\"name\"> Rovers </string>"
        "<list id=\"ages\"><integer value=\"21\"/><integer value=\"30\"/></list></record>");
    ASSERT_TRUE(p.ok);
    ASSERT_EQ(p.record.size(), 4u);
    EXPECT_EQ(p.record.code_at(0), code("id  "));
    EXPECT_TRUE(p.record.get(code("id  ")).equals_unsigned(code("team")));
    EXPECT_TRUE(p.record.get(code("size")).equals_int(11));
    EXPECT_TRUE(p.record.get(code("name")).equals_c_string("Rovers"));
    const vhcore::TYPED_LIST& ages = p.record.get(code("ages")).get_list();
    ASSERT_EQ(ages.size(), 2u);
    EXPECT_TRUE(ages[1].equals_int(30));
}

TEST(RecordParser, OnlyARecordRootGivesAResult) {
    for (const char* xml : {"<list><integer value=\"1\"/></list>", "<integer value=\"1\"/>", "<foo/>",
                            "<record><integer id=\"a\" value=\"1\"/>"}) {
        SCOPED_TRACE(xml);
        EXPECT_TRUE(parse(xml).record.is_empty());
    }
}

TEST(RecordParser, UnknownElementsAreSkippedWithTheirContent) {
    const PARSED p = parse(
        "<record><foo id=\"f\"><record id=\"r\"><integer id=\"i\" value=\"1\"/></record>text</foo>"
        "<integer id=\"k\" value=\"2\"/></record>");
    ASSERT_TRUE(p.ok);
    ASSERT_EQ(p.record.size(), 1u);
    EXPECT_TRUE(p.record.get(code("k   ")).equals_int(2));
}

TEST(RecordParser, VariablesReplayInPlace) {
    const PARSED p = parse(
        "<record>"
        "<set_var name=\"v\"><integer value=\"1\"/></set_var>"
        "<var name=\"v\" id=\"x\"/><var name=\"v\" id=\"y\"/>"
        "<set_var name=\"own\"><integer id=\"a\" value=\"2\"/></set_var>"
        "<var name=\"own\" id=\"z\"/>"
        "<set_var name=\"s\"><string id=\"s\"> one <!-- c --> two </string></set_var>"
        "<var name=\"s\"><integer id=\"ignored\" value=\"9\"/>ignored text</var>"
        "<var name=\"nothing\" id=\"n\"/>"
        "</record>");
    ASSERT_TRUE(p.ok);
    EXPECT_TRUE(p.record.get(code("x   ")).equals_int(1));
    EXPECT_TRUE(p.record.get(code("y   ")).equals_int(1));
    EXPECT_TRUE(p.record.get(code("a   ")).equals_int(2));  // a recorded id wins
    EXPECT_FALSE(p.record.has(code("z   ")));
    EXPECT_TRUE(p.record.get(code("s   ")).equals_c_string("one  two"));
    EXPECT_FALSE(p.record.has(code("n   ")));
    EXPECT_FALSE(p.record.has(text_to_property_code(STRING("ignored"))));
    EXPECT_EQ(p.record.size(), 4u);
}

TEST(RecordParser, VariablesHaveLexicalScope) {
    const PARSED p = parse(
        "<record>"
        "<set_var name=\"v\"><integer value=\"1\"/></set_var>"
        "<record id=\"in\">"
        "<set_var name=\"v\"><integer value=\"2\"/></set_var>"
        "<var name=\"v\" id=\"a\"/>"
        "<set_var name=\"w\"><integer value=\"3\"/></set_var>"
        "</record>"
        "<var name=\"v\" id=\"b\"/><var name=\"w\" id=\"c\"/>"
        "<set_var name=\"v\"><integer value=\"4\"/></set_var>"
        "<var name=\"v\" id=\"d\"/>"
        "</record>");
    ASSERT_TRUE(p.ok);
    EXPECT_TRUE(p.record.get(code("in  ")).get_record().get(code("a   ")).equals_int(2));
    EXPECT_TRUE(p.record.get(code("b   ")).equals_int(1));  // the inner one ended with its record
    EXPECT_FALSE(p.record.has(code("c   ")));
    EXPECT_TRUE(p.record.get(code("d   ")).equals_int(4));
}

// Two recordings of one name inside one element both end with it; the older
// one must not come back into scope for the element's next sibling.
TEST(RecordParser, EveryRecordingEndsWithItsElement) {
    const PARSED p = parse(
        "<record>"
        "<set_var name=\"v\"><integer value=\"1\"/></set_var>"
        "<record id=\"in\">"
        "<set_var name=\"v\"><integer value=\"2\"/></set_var>"
        "<set_var name=\"v\"><integer value=\"3\"/></set_var>"
        "<var name=\"v\" id=\"a\"/>"
        "</record>"
        "<var name=\"v\" id=\"b\"/>"
        "</record>");
    ASSERT_TRUE(p.ok);
    EXPECT_TRUE(p.record.get(code("in  ")).get_record().get(code("a   ")).equals_int(3));
    EXPECT_TRUE(p.record.get(code("b   ")).equals_int(1));
}

// A record of many children: a code seen before, as an attribute or an
// earlier child, still replaces its first entry in place.
TEST(RecordParser, LargeRecordsReplaceTheFirstEntryOfACode) {
    std::string xml = "<record k0=\"attribute\">";
    for (int i = 0; i < 100; ++i) xml += "<integer id=\"k" + std::to_string(i) + "\" value=\"" + std::to_string(i) + "\"/>";
    for (int i = 0; i < 100; i += 7) xml += "<integer id=\"k" + std::to_string(i) + "\" value=\"" + std::to_string(-i) + "\"/>";
    xml += "</record>";
    const PARSED p = parse(xml);
    ASSERT_TRUE(p.ok);
    ASSERT_EQ(p.record.size(), 100u);
    for (uint32_t i = 0; i < 100; ++i) {
        EXPECT_EQ(p.record.code_at(i), text_to_property_code(STRING(("k" + std::to_string(i)).c_str())));
        EXPECT_TRUE(p.record.value_at(i).equals_int(i % 7 == 0 ? -static_cast<int>(i) : static_cast<int>(i))) << i;
    }
}

// Text broken up by child elements, comments, entities and the chunks it
// arrives in is joined in document order.
TEST(RecordParser, TextInManyPiecesIsJoined) {
    std::string body;
    for (int i = 0; i < 2000; ++i) body += "line " + std::to_string(i) + " &amp;\n";
    const std::string expected = [&] {
        std::string out;
        for (int i = 0; i < 2000; ++i) out += "line " + std::to_string(i) + " &\n";
        return out;
    }();
    const std::string xml = "<record><string id=\"s\" value=\"v:\">" + body + "<x/>" + body + "<!--c-->" + body +
                            "</string><data id=\"d\">QUJD\nREVG</data></record>";
    std::string joined = "v:" + expected + expected + expected;
    joined.pop_back();  // trimmed

    const PARSED whole = parse(xml, true);
    ASSERT_TRUE(whole.ok);
    EXPECT_EQ(whole.record.get(code("s   ")).get_string().view(), joined);

    RECORD_PARSER bytes;
    for (const char c : xml) ASSERT_TRUE(bytes.parse(&c, 1, false));
    ASSERT_TRUE(bytes.parse(nullptr, 0, true));
    EXPECT_EQ(bytes.result.get(code("s   ")).get_string().view(), joined);
    EXPECT_TRUE(TYPED_VALUE::equals(bytes.result.get(code("d   ")), whole.record.get(code("d   "))));
}

TEST(RecordParser, ReplaysNestAndExpandOtherVariables) {
    const PARSED p = parse(
        "<record>"
        "<set_var name=\"leaf\"><integer value=\"7\"/></set_var>"
        "<set_var name=\"pair\"><list><var name=\"leaf\"/><var name=\"leaf\"/></list></set_var>"
        "<var name=\"pair\" id=\"p\"/>"
        "</record>");
    ASSERT_TRUE(p.ok);
    const vhcore::TYPED_LIST& pair = p.record.get(code("p   ")).get_list();
    ASSERT_EQ(pair.size(), 2u);
    EXPECT_TRUE(pair[0].equals_int(7));
}

TEST(RecordParser, SelfReferenceAndRunawayExpansionAreRefused) {
    std::string bomb = "<record><set_var name=\"v0\"><integer value=\"1\"/></set_var>";
    for (int i = 1; i <= 12; ++i) {
        bomb += "<set_var name=\"v" + std::to_string(i) + "\"><list>";
        for (int j = 0; j < 10; ++j) bomb += "<var name=\"v" + std::to_string(i - 1) + "\"/>";
        bomb += "</list></set_var>";
    }
    bomb += "<var name=\"v12\" id=\"b\"/></record>";
    const char* cycles[] = {
        "<record><set_var name=\"a\"><var name=\"a\"/></set_var><var name=\"a\" id=\"x\"/></record>",
        "<record><set_var name=\"a\"><var name=\"b\"/></set_var><set_var name=\"b\"><list><var name=\"a\"/>"
        "</list></set_var><var name=\"a\"/></record>",
        bomb.c_str(),
    };
    for (const char* xml : cycles) {
        RECORD_PARSER parser;
        EXPECT_FALSE(parser.parse(xml, static_cast<int32_t>(std::strlen(xml)), true));
        EXPECT_EQ(parser.get_last_error(), XML_PARSER::ERROR_STOPPED);
        EXPECT_TRUE(parser.result.is_empty());
    }
}

TEST(RecordParser, SetVarWithoutNameOpensAndClosesNothing) {
    const PARSED p = parse(
        "<record><record id=\"in\"><set_var><integer id=\"a\" value=\"1\"/></set_var>"
        "<integer id=\"b\" value=\"2\"/></record><integer id=\"c\" value=\"3\"/></record>");
    ASSERT_TRUE(p.ok);
    const RECORD& inner = p.record.get(code("in  ")).get_record();
    EXPECT_TRUE(inner.get(code("a   ")).equals_int(1));
    EXPECT_TRUE(inner.get(code("b   ")).equals_int(2));
    EXPECT_TRUE(p.record.get(code("c   ")).equals_int(3));
}

TEST(RecordParser, CommentsGoToTheNextRecord) {
    const PARSED p = parse(
        "<!--first--><!--second--><record><!--kept--><string id=\"s\" value=\"x\"/>"
        "<record id=\"in\"/></record>",
        true);
    ASSERT_TRUE(p.ok);
    const vhcore::TYPED_LIST& comments = p.record.get(code("cmnt")).get_list();
    ASSERT_EQ(comments.size(), 2u);
    EXPECT_TRUE(comments[0].equals_c_string("first"));
    EXPECT_TRUE(comments[1].equals_c_string("second"));
    const vhcore::TYPED_LIST& inner = p.record.get(code("in  ")).get_record().get(code("cmnt")).get_list();
    ASSERT_EQ(inner.size(), 1u);
    EXPECT_TRUE(inner[0].equals_c_string("kept"));

    EXPECT_FALSE(parse("<!--c--><record/>").record.has(code("cmnt")));  // not delivered
}

TEST(RecordParser, SubclassesReplaceFactories) {
    struct SEVEN final : RECORD_PARSER_CONTEXT {
        using RECORD_PARSER_CONTEXT::RECORD_PARSER_CONTEXT;
        void end_element(RECORD_PARSER_CONTEXT& parent) override {
            TYPED_VALUE seven(7);
            parent.child_value(code, seven);
        }
    };
    RECORD_PARSER parser;
    parser.element_handlers[STRING("integer")] = [](const STRING& s, const STRING& e, const ATTRIBUTES& a,
                                                    vhcore::GLOBAL_STRING_CACHE* c) -> RECORD_PARSER_CONTEXT* {
        return new SEVEN(s, e, a, c);
    };
    const std::string xml = "<record><integer id=\"a\" value=\"1\"/></record>";
    ASSERT_TRUE(parser.parse(xml.data(), static_cast<int32_t>(xml.size()), true));
    EXPECT_TRUE(parser.result.get(code("a   ")).equals_int(7));
}

TEST(RecordParser, TooDeepAfterReplayFails) {
    // Each replay adds a level under the document's own nesting.
    std::string xml = "<record><set_var name=\"r\"><record id=\"r\">";
    for (int i = 0; i < 600; ++i) xml += "<record id=\"r\">";
    for (int i = 0; i < 600; ++i) xml += "</record>";
    xml += "</record></set_var>";
    for (int i = 0; i < 600; ++i) xml += "<record id=\"o\">";
    xml += "<var name=\"r\"/>";
    for (int i = 0; i < 600; ++i) xml += "</record>";
    xml += "</record>";
    RECORD_PARSER parser;
    EXPECT_FALSE(parser.parse(xml.data(), static_cast<int32_t>(xml.size()), true));
    EXPECT_EQ(parser.get_last_error(), XML_PARSER::ERROR_STOPPED);
}

}  // namespace
}  // namespace vhxml
