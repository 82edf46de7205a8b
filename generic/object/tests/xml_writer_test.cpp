#include <gtest/gtest.h>

#include <string>

#include "byte_streams.h"
#include "generic/core/string_builder.h"
#include "generic/object/property_record.h"
#include "generic/object/symbol_manager.h"
#include "generic/object/typed_traits.h"
#include "generic/object/typed_value.h"
#include "generic/object/xml_writer.h"
#include "generic/streams/text_encoding.h"

namespace vhxml {
namespace {

using vhcore::FOUR_CHAR_CODE;
using vhcore::RECORD;
using vhcore::STRING;
using vhcore::SYMBOL;
using vhcore::TYPED_LIST;
using vhcore::TYPED_VALUE;

// Codes with one-letter names, registered when a test first needs them.
FOUR_CHAR_CODE named_code(const char* name, const char (&code)[5]) {
    const FOUR_CHAR_CODE value = vhcore::make_four_char_code(code);
    SYMBOL::intern_with_code(name, value);
    return value;
}

// A writer whose sink collects into a builder.
struct DOCUMENT {
    vhcore::STRING_BUILDER text;
    XML_WRITER_REFERENCE writer;
    DOCUMENT() {
        vhcore::REFERENCE_COUNTER<vhcore::STRING_WRITER> sink;
        vhcore::STRING_BUILDER_STRING_WRITER_IMPLEMENTATION::create(sink, text);
        writer = XML_WRITER::create(sink);
    }
    std::string str() const { return std::string(text.view()); }
};

TEST(XmlWriter, RecordWithIdWritesTheExpectedLinesToAStream) {
    const FOUR_CHAR_CODE a = named_code("a", "tXa ");
    const FOUR_CHAR_CODE b = named_code("b", "tXb ");
    const FOUR_CHAR_CODE r = named_code("r", "tXr ");
    RECORD record;
    record.add_moved(a, TYPED_VALUE(1));
    record.add_moved(b, TYPED_VALUE("x"));

    vhcore::REFERENCE_COUNTER<vhcore::testing::BYTE_OUTPUT_STREAM> out(new vhcore::testing::BYTE_OUTPUT_STREAM);
    XML_WRITER_REFERENCE writer = XML_WRITER::create_for_stream(out.get(), vhcore::TEXT_ENCODING_UTF8);
    ASSERT_TRUE(writer);
    EXPECT_TRUE(write_typed_value(*writer, TYPED_VALUE(record), r));
    EXPECT_EQ(writer->get_state(), XML_WRITER::STATE_FINISHED);
    writer.reset();
    EXPECT_EQ(std::string(out->bytes.begin(), out->bytes.end()),
              "<record id=\"r\">\r\n"
              "\t<integer id=\"a\" value=\"1\"/>\r\n"
              "\t<string id=\"b\" value=\"x\"/>\r\n"
              "</record>\r\n");
}

TEST(XmlWriter, ScalarElements) {
    const struct {
        TYPED_VALUE value;
        const char* line;
    } cases[] = {
        {TYPED_VALUE(), "<null/>"},
        {TYPED_VALUE(true), "<boolean value=\"true\"/>"},
        {TYPED_VALUE(false), "<boolean value=\"false\"/>"},
        {TYPED_VALUE(-5), "<integer value=\"-5\"/>"},
        {TYPED_VALUE(4000000000u), "<unsigned value=\"4000000000\"/>"},
        {TYPED_VALUE(-9000000000LL), "<large value=\"-9000000000\"/>"},
        {TYPED_VALUE(18000000000000000000ULL), "<unsigned_large value=\"18000000000000000000\"/>"},
        {TYPED_VALUE(1.5f), "<float value=\"1.500000\"/>"},
        {TYPED_VALUE(2.25), "<real value=\"2.250000\"/>"},
        {TYPED_VALUE(SYMBOL::intern("some_symbol")), "<symbol value=\"some_symbol\"/>"},
        // Escaped: ampersand, angle brackets, double quotes; not apostrophes.
        {TYPED_VALUE("a&b<c>'d\""), "<string value=\"a&amp;b&lt;c&gt;'d&quot;\"/>"},
        {vhcore::RGBA_TYPED_TRAITS::make_value(0x80102030u),
         "<colour red=\"16\" green=\"32\" blue=\"48\" alpha=\"128\"/>"},
    };
    for (const auto& c : cases) {
        DOCUMENT document;
        EXPECT_TRUE(write_typed_value(*document.writer, c.value, vhcore::NULL_FOUR_CHAR_CODE));
        EXPECT_EQ(document.str(), std::string(c.line) + "\r\n");
    }
}

TEST(XmlWriter, TextWithALineBreakBecomesContent) {
    DOCUMENT document;
    EXPECT_TRUE(write_typed_value(*document.writer, TYPED_VALUE("one & \"two\"\nthree"), named_code("s", "tXs ")));
    EXPECT_EQ(document.str(), "<string id=\"s\">\r\n\tone &amp; &quot;two&quot;\nthree\r\n</string>\r\n");
}

TEST(XmlWriter, ListsAndNestedRecords) {
    const FOUR_CHAR_CODE l = named_code("l", "tXl ");
    const FOUR_CHAR_CODE n = named_code("n", "tXn ");
    {
        DOCUMENT document;
        EXPECT_TRUE(write_typed_value(*document.writer, TYPED_VALUE(TYPED_LIST()), l));
        EXPECT_EQ(document.str(), "<list id=\"l\"/>\r\n");
    }
    TYPED_LIST list;
    list.push_back_moved(TYPED_VALUE(7));
    list.push_back_moved(TYPED_VALUE(RECORD(n, TYPED_VALUE(8))));
    DOCUMENT document;
    EXPECT_TRUE(write_typed_value(*document.writer, TYPED_VALUE(list), l));
    EXPECT_EQ(document.str(),
              "<list id=\"l\">\r\n"
              "\t<integer value=\"7\"/>\r\n"
              "\t<record>\r\n"
              "\t\t<integer id=\"n\" value=\"8\"/>\r\n"
              "\t</record>\r\n"
              "</list>\r\n");
}

TEST(XmlWriter, FailuresStopTheContainerButCloseIt) {
    // An empty slot, and a kind with no XML form, fail their element.
    TYPED_LIST holes;
    holes.set_at(TYPED_VALUE(1), 1);
    RECORD with_pointer;
    with_pointer.add_moved(named_code("p", "tXp "), vhcore::POINTER_TYPED_TRAITS::make_value(&holes));
    with_pointer.add_moved(named_code("q", "tXq "), TYPED_VALUE(2));
    for (const TYPED_VALUE& value : {TYPED_VALUE(holes), TYPED_VALUE(with_pointer)}) {
        DOCUMENT document;
        EXPECT_FALSE(write_typed_value(*document.writer, value, vhcore::NULL_FOUR_CHAR_CODE));
        EXPECT_EQ(document.writer->get_state(), XML_WRITER::STATE_FINISHED);
        EXPECT_EQ(document.str().find("value=\"1\""), std::string::npos);
        EXPECT_EQ(document.str().find("value=\"2\""), std::string::npos);
    }
}

TEST(XmlWriter, RecordCommentsComeFirstAndCannotBreakTheComment) {
    TYPED_LIST comments;
    comments.push_back_moved(TYPED_VALUE("made by hand"));
    comments.push_back_moved(TYPED_VALUE("a--> b-"));
    RECORD record;
    record.add_moved(vhcore::make_four_char_code("cmnt"), TYPED_VALUE(comments));
    DOCUMENT document;
    EXPECT_TRUE(write_record(*document.writer, record, {}, STRING("settings")));
    EXPECT_EQ(document.str(),
              "<!--made by hand-->\r\n"
              "<!--a- -> b- -->\r\n"
              "<settings/>\r\n");
}

TEST(XmlWriter, RefusalsWriteNothing) {
    DOCUMENT document;
    XML_WRITER& writer = *document.writer;
    EXPECT_EQ(writer.end_element(), 1);
    EXPECT_EQ(writer.write_text(STRING("x")), 1);
    EXPECT_EQ(writer.write_attribute(STRING("a"), STRING("b")), 1);
    for (const char* bad : {"a b", "a<", "a&", "a\"", "a'", "a\tb", "a\nb", "a\rb", "a>", ""}) {
        EXPECT_EQ(writer.start_element(STRING(bad)), 1) << bad;
        EXPECT_EQ(writer.write_element(STRING(bad), {}), 1) << bad;
    }
    EXPECT_TRUE(document.text.is_empty());

    EXPECT_EQ(writer.start_element(STRING("root")), 0);
    EXPECT_EQ(writer.write_attribute(STRING("bad name"), STRING("v")), 1);
    EXPECT_EQ(writer.end_element(), 0);
    EXPECT_EQ(writer.start_element(STRING("second")), 1);
    EXPECT_EQ(writer.write_comment(STRING("late")), 1);
    EXPECT_EQ(document.str(), "<root/>\r\n");

    // A record under a refused name must not close its parent.
    DOCUMENT nested;
    EXPECT_EQ(nested.writer->start_element(STRING("parent")), 0);
    EXPECT_FALSE(write_record(*nested.writer, RECORD(), {}, STRING("bad name")));
    EXPECT_EQ(nested.writer->get_depth(), 1u);
}

TEST(XmlWriter, CommentBeforeTheRootThenNothingElse) {
    DOCUMENT document;
    EXPECT_EQ(document.writer->write_comment(STRING("only")), 0);
    EXPECT_EQ(document.writer->end_element(), 1);
    document.writer.reset();
    EXPECT_EQ(document.str(), "<!--only-->\r\n");
}

TEST(XmlWriter, ReleasingTheLastHandleClosesEverything) {
    DOCUMENT document;
    XML_WRITER& writer = *document.writer;
    EXPECT_EQ(writer.start_element(STRING("a")), 0);
    EXPECT_EQ(writer.start_element(STRING("b")), 0);
    EXPECT_EQ(writer.write_text(STRING("t")), 0);
    EXPECT_EQ(writer.start_element(STRING("c")), 0);
    EXPECT_EQ(writer.write_attribute(STRING("k"), STRING("v")), 0);
    document.writer.reset();
    EXPECT_EQ(document.str(),
              "<a>\r\n"
              "\t<b>\r\n"
              "\t\tt\r\n"
              "\t\t<c k=\"v\"/>\r\n"
              "\t</b>\r\n"
              "</a>\r\n");
}

// Accepts a number of writes, then answers an error for every later one.
class FAILING_SINK final : public vhcore::STRING_WRITER {
public:
    explicit FAILING_SINK(int good_writes) : remaining(good_writes) {}
    void write(int32_t& result, const STRING& text) override { put(result, text); }
    void write_line(int32_t& result, const STRING& text) override {
        put(result, text);
        if (result == 0) written += "\n";
    }
    void put(int32_t& result, const STRING& text) {
        if (remaining-- > 0) {
            written += text.view();
            result = 0;
        } else {
            result = 5;
        }
    }
    int remaining;
    std::string written;
};

TEST(XmlWriter, SinkErrorsArePassedOnAndTheRestIsStillWritten) {
    auto* sink = new FAILING_SINK(2);
    vhcore::REFERENCE_COUNTER<vhcore::STRING_WRITER> held(sink);
    XML_WRITER_REFERENCE writer = XML_WRITER::create(held);
    EXPECT_EQ(writer->write_element(STRING("e"), {{STRING("k"), STRING("v")}}), 5);
    EXPECT_EQ(writer->get_state(), XML_WRITER::STATE_FINISHED);
    EXPECT_EQ(sink->written, "<e");
    sink->remaining = 100;
    XML_WRITER_REFERENCE second = XML_WRITER::create(held);
    EXPECT_EQ(second->write_element(STRING("f"), {}), 0);
}

TEST(XmlWriter, NullSinkRefusesAndNullStreamGivesNoWriter) {
    XML_WRITER_REFERENCE writer = XML_WRITER::create({});
    EXPECT_EQ(writer->start_element(STRING("a")), 1);
    EXPECT_EQ(writer->write_comment(STRING("a")), 1);
    EXPECT_FALSE(XML_WRITER::create_for_stream(nullptr, vhcore::TEXT_ENCODING_UTF8));
}

TEST(XmlWriter, AttributeListReplacesByName) {
    XML_ATTRIBUTE_LIST attributes;
    set_attribute_value(attributes, STRING("a"), STRING("1"));
    set_attribute_value(attributes, SYMBOL::intern("b"), STRING("2"));
    set_attribute_value(attributes, STRING("a"), STRING("3"));
    ASSERT_EQ(attributes.size(), 2u);
    EXPECT_EQ(attributes[0].value, "3");
    EXPECT_EQ(attributes[1].name, "b");
}

}  // namespace
}  // namespace vhxml
