#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "generic/core/string_builder.h"
#include "generic/object/data_buffer.h"
#include "generic/object/property_record.h"
#include "generic/object/typed_stream.h"
#include "generic/object/xml_writer.h"
#include "generic/streams/stream_values.h"
#include "generic/xml/parser_variables.h"
#include "generic/xml/record_parser.h"

namespace vhxml {
namespace {

using vhcore::make_four_char_code;
using vhcore::RECORD;
using vhcore::STRING;
using vhcore::SYMBOL;
using vhcore::TYPED_VALUE;

VARIABLE_MANAGER& variables() { return VARIABLE_MANAGER::get_instance(); }

void set(const char* name, TYPED_VALUE value, bool saved) {
    variables().set_variable(SYMBOL::intern(name), value, saved);
}

TYPED_VALUE reference_to(const char* name) {
    TYPED_VALUE reference;
    VARIABLE_TYPED_TRAITS::make_value(VARIABLE_TYPED_TRAITS::get_instance(), reference, SYMBOL::intern(name));
    return reference;
}

RECORD parse_record(const std::string& xml) {
    RECORD_PARSER parser;
    EXPECT_TRUE(parser.parse(xml.data(), static_cast<int32_t>(xml.size()), true)) << xml;
    RECORD out;
    parser.take_result(out);
    return out;
}

// The section bytes written by write_saved_variables.
std::string saved_section() {
    vhcore::DATA_BUFFER buffer;
    EXPECT_TRUE(variables().write_saved_variables(*buffer.output));
    return std::string(reinterpret_cast<const char*>(buffer.get_data()), buffer.get_size());
}

bool read_section(const std::string& bytes) {
    vhcore::DATA_BUFFER buffer;
    buffer.output->write(bytes.data(), static_cast<int64_t>(bytes.size()));
    buffer.set_position(0);
    return variables().read_saved_variables(*buffer.input);
}

TEST(ParserVariables, SetReplaceAndRefuse) {
    const SYMBOL name = SYMBOL::intern("test.replaced");
    TYPED_VALUE first(5);
    variables().set_variable(name, first, false);
    EXPECT_TRUE(first.is_null());  // consumed
    set("test.replaced", TYPED_VALUE("text"), true);
    ASSERT_TRUE(variables().find_variable(name));
    EXPECT_STREQ(variables().find_variable(name)->get_string().c_str(), "text");

    // Unset-only setting leaves an existing variable alone.
    TYPED_VALUE other(9);
    variables().set_variable_if_unset(name, other, false);
    EXPECT_TRUE(other.is_null());
    EXPECT_STREQ(variables().find_variable(name)->get_string().c_str(), "text");
    TYPED_VALUE fresh(9);
    variables().set_variable_if_unset(SYMBOL::intern("test.if_unset"), fresh, false);
    EXPECT_EQ(variables().find_variable(SYMBOL::intern("test.if_unset"))->get_int(), 9);

    // Pointers and references to variables are refused: no variable can
    // refer to another, itself included.
    const uint32_t size = variables().size();
    set("test.replaced", vhcore::POINTER_TYPED_TRAITS::make_value(&size), true);
    set("test.replaced", reference_to("test.replaced"), true);
    set("test.refused", reference_to("test.replaced"), true);
    EXPECT_EQ(variables().size(), size);
    EXPECT_STREQ(variables().find_variable(name)->get_string().c_str(), "text");
    EXPECT_FALSE(variables().has_variable(SYMBOL::intern("test.refused")));
}

TEST(ParserVariables, ReferencesReadTheCurrentValue) {
    const TYPED_VALUE late = reference_to("test.late");
    const TYPED_VALUE other_unset = reference_to("test.other_unset");
    EXPECT_TRUE(late.is_null());
    EXPECT_EQ(late.get_traits_kind(), vhcore::TYPED_KIND_XML_VARIABLE);
    EXPECT_FALSE(late.get_bool());
    EXPECT_STREQ(late.get_string().c_str(), "");
    EXPECT_TRUE(late.get_record().is_empty());
    EXPECT_TRUE(late == reference_to("test.late"));
    EXPECT_TRUE(late == other_unset);  // both read as null

    set("test.late", TYPED_VALUE(42), false);
    EXPECT_EQ(late.get_kind(), vhcore::TYPED_KIND_INT);
    EXPECT_EQ(late.get_int(), 42);
    EXPECT_TRUE(late == TYPED_VALUE(42));
    EXPECT_TRUE(TYPED_VALUE(42) == late);
    EXPECT_FALSE(late == other_unset);

    // A copy is a reference too.
    const TYPED_VALUE copy(late);
    set("test.late", TYPED_VALUE("later"), false);
    EXPECT_STREQ(copy.get_string().c_str(), "later");
}

TEST(ParserVariables, GlobalElementsFromRecordFiles) {
    const RECORD record = parse_record(R"(<record>
        <global id="ref" name="test.from_xml"/>
        <global id="none"/>
        <set_global name="test.from_xml"><integer value="1"/><string>second</string></set_global>
        <set_global name="test.empty"/>
        <set_global name="test.chained"><global name="test.from_xml"/></set_global>
    </record>)");
    // set_global hands nothing to the record.
    ASSERT_EQ(record.size(), 2u);
    const TYPED_VALUE& reference = record.get(make_four_char_code("ref "));
    EXPECT_STREQ(reference.get_string().c_str(), "second");
    EXPECT_TRUE(record.get(make_four_char_code("none")).is_null());

    EXPECT_TRUE(variables().has_variable(SYMBOL::intern("test.empty")));
    EXPECT_TRUE(variables().find_variable(SYMBOL::intern("test.empty"))->is_null());
    EXPECT_FALSE(variables().has_variable(SYMBOL::intern("test.chained")));

    // Written back, a reference is a "global" element again.
    vhcore::STRING_BUILDER text;
    {
        vhcore::REFERENCE_COUNTER<vhcore::STRING_WRITER> sink;
        vhcore::STRING_BUILDER_STRING_WRITER_IMPLEMENTATION::create(sink, text);
        XML_WRITER_REFERENCE writer = XML_WRITER::create(sink);
        ASSERT_TRUE(write_typed_value(*writer, reference, make_four_char_code("ref ")));
    }
    const std::string written(text.view());
    EXPECT_NE(written.find("<global"), std::string::npos) << written;
    EXPECT_NE(written.find(R"(name="test.from_xml")"), std::string::npos) << written;
}

TEST(ParserVariables, SavedSectionRoundTrip) {
    variables().remove_saved_variables();
    EXPECT_EQ(saved_section(), std::string("\x02\x00\x00\x00\x00", 5));
    EXPECT_TRUE(read_section(saved_section()));

    set("test.by_code", TYPED_VALUE(true), false);
    set("test.saved_a", TYPED_VALUE(7), true);
    set("test.saved_b", reference_to("x").get_string(), true);  // the empty text
    set("test.saved_c", TYPED_VALUE("c"), true);
    const std::string section = saved_section();
    EXPECT_EQ(section[0], 2);
    EXPECT_EQ(section.substr(1, 4), std::string("\x03\x00\x00\x00", 4));

    variables().remove_saved_variables();
    EXPECT_TRUE(variables().has_variable(SYMBOL::intern("test.by_code")));
    EXPECT_FALSE(variables().has_variable(SYMBOL::intern("test.saved_a")));

    ASSERT_TRUE(read_section(section));
    EXPECT_EQ(variables().find_variable(SYMBOL::intern("test.saved_a"))->get_int(), 7);
    EXPECT_STREQ(variables().find_variable(SYMBOL::intern("test.saved_c"))->get_string().c_str(), "c");
    EXPECT_EQ(saved_section(), section);

    // Cut inside the last entry: the complete ones are set, the answer is false.
    variables().remove_saved_variables();
    EXPECT_FALSE(read_section(section.substr(0, section.size() - 2)));
    EXPECT_TRUE(variables().has_variable(SYMBOL::intern("test.saved_a")));

    // A count far beyond the data fails without reserving room for it.
    variables().remove_saved_variables();
    EXPECT_FALSE(read_section(std::string("\x02\xFF\xFF\xFF\x7F", 5)));
}

TEST(ParserVariables, ReferenceInBinaryStreams) {
    set("test.streamed", TYPED_VALUE(3), false);
    vhcore::DATA_BUFFER buffer;
    ASSERT_EQ(vhcore::write_typed_value(*buffer.output, reference_to("test.streamed")), 0);
    buffer.set_position(0);
    TYPED_VALUE read(1);
    ASSERT_EQ(vhcore::read_typed_value(*buffer.input, read), 0);
    EXPECT_EQ(read.get_traits_kind(), vhcore::TYPED_KIND_XML_VARIABLE);
    EXPECT_EQ(read.get_int(), 3);
}

}  // namespace
}  // namespace vhxml
