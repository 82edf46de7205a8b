#include <gtest/gtest.h>

#include <string>

#include "generic/core/string_builder.h"
#include "generic/files/tests/temp_tree.h"
#include "generic/object/property_record.h"
#include "generic/object/typed_value.h"
#include "generic/streams/text_encoding.h"
#include "generic/xml/record_parser.h"
#include "generic/xml/record_xml_writer.h"

namespace vhxml {
namespace {

using vhcore::make_four_char_code;
using vhcore::RECORD;
using vhcore::STRING;
using vhcore::TYPED_LIST;
using vhcore::TYPED_VALUE;

constexpr auto COMMENTS = make_four_char_code("cmnt");

std::string to_text(const RECORD& record, bool* ok = nullptr) {
    vhcore::STRING_BUILDER text;
    vhcore::REFERENCE_COUNTER<vhcore::STRING_WRITER> sink;
    vhcore::STRING_BUILDER_STRING_WRITER_IMPLEMENTATION::create(sink, text);
    const bool written = write_record_to_text(record, sink);
    if (ok) *ok = written;
    sink.reset();
    return std::string(text.view());
}

RECORD sample() {
    RECORD record;
    TYPED_LIST comments;
    comments.push_back_moved(TYPED_VALUE("first"));
    comments.push_back_moved(TYPED_VALUE("second"));
    record.add_moved(COMMENTS, TYPED_VALUE(std::move(comments)));
    record.add_moved(make_four_char_code("size"), TYPED_VALUE(11));
    record.add_moved(make_four_char_code("name"), TYPED_VALUE("A & B <c>"));
    TYPED_LIST ages;
    ages.push_back_moved(TYPED_VALUE(21));
    ages.push_back_moved(TYPED_VALUE(2.5));
    record.add_moved(make_four_char_code("ages"), TYPED_VALUE(std::move(ages)));
    RECORD inner;
    inner.add_moved(make_four_char_code("id  "), TYPED_VALUE(unsigned{make_four_char_code("in  ")}));
    inner.add_moved(make_four_char_code("flag"), TYPED_VALUE(true));
    record.add_moved(make_four_char_code("in  "), TYPED_VALUE(std::move(inner)));
    return record;
}

TEST(RecordXmlWriter, EmptyRecordIsOneEmptyElement) {
    bool ok = false;
    const std::string text = to_text(RECORD(), &ok);
    EXPECT_TRUE(ok);
    EXPECT_EQ(text.substr(0, 9), "<record/>");
}

TEST(RecordXmlWriter, CommentsPrecedeTheElementAndNeverBecomeOne) {
    const std::string text = to_text(sample());
    const size_t first = text.find("<!--first-->");
    const size_t second = text.find("<!--second-->");
    const size_t start = text.find("<record>");
    ASSERT_NE(first, std::string::npos);
    ASSERT_NE(second, std::string::npos);
    EXPECT_LT(first, second);
    EXPECT_LT(second, start);
    EXPECT_EQ(text.find("cmnt"), std::string::npos);
    EXPECT_LT(text.find("size"), text.find("name"));  // entry order
}

TEST(RecordXmlWriter, WrittenRecordsReadBack) {
    const RECORD original = sample();
    const std::string text = to_text(original);
    RECORD_PARSER parser;
    parser.report_comments = true;
    ASSERT_TRUE(parser.parse(text.data(), static_cast<int32_t>(text.size()), true)) << text;
    EXPECT_TRUE(parser.result.equals(original)) << text;
}

TEST(RecordXmlWriter, ExtraAttributesAndElementName) {
    vhcore::STRING_BUILDER text;
    vhcore::REFERENCE_COUNTER<vhcore::STRING_WRITER> sink;
    vhcore::STRING_BUILDER_STRING_WRITER_IMPLEMENTATION::create(sink, text);
    const XML_WRITER_REFERENCE writer = XML_WRITER::create(sink);
    ATTRIBUTES attributes;
    attributes.set_attribute_value(STRING("version"), STRING("2"));
    EXPECT_TRUE(write_record_element(writer, RECORD(), attributes, STRING("settings")));
    EXPECT_EQ(std::string(text.view()).substr(0, 25), "<settings version=\"2\"/>\r\n");

    ATTRIBUTES bad;
    bad.set_attribute_value(STRING("a b"), STRING("x"));
    EXPECT_FALSE(write_record_element(XML_WRITER::create(sink), RECORD(), bad, STRING()));
    EXPECT_FALSE(write_record(RECORD(), XML_WRITER_REFERENCE()));
}

TEST(RecordXmlWriter, FilesAreWrittenWholeOrNotAtAll) {
    vhcore::testing::TEMP_TREE tree;
    ASSERT_TRUE(tree.ok());
    const vhcore::FILE_ITEM_REFERENCE folder = tree.item("");
    ASSERT_TRUE(write_record_to_file(sample(), folder.get(), STRING("saved"), vhcore::TEXT_ENCODING_UTF8_WITH_MARK));
    EXPECT_EQ(tree.read("saved.xml").substr(0, 3), "\xEF\xBB\xBF");

    RECORD_PARSER parser;
    ASSERT_TRUE(parser.parse_folder_child(folder.get(), STRING("saved")));
    EXPECT_TRUE(parser.result.get(make_four_char_code("name")).equals_c_string("A & B <c>"));

    const vhcore::FILE_ITEM_REFERENCE missing = tree.item("no/such/folder/");
    EXPECT_FALSE(write_record_to_file(sample(), missing.get(), STRING("x"), vhcore::TEXT_ENCODING_UTF8));
    EXPECT_FALSE(tree.exists("no"));
    EXPECT_FALSE(write_record_to_file(sample(), nullptr, STRING("x"), vhcore::TEXT_ENCODING_UTF8));
}

}  // namespace
}  // namespace vhxml
