#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

#include "generic/core/farmhash.h"
#include "generic/core/string_cache.h"
#include "generic/files/file_item_typed_traits.h"
#include "generic/files/file_manager.h"
#include "generic/object/data_buffer.h"
#include "generic/object/property_record.h"
#include "generic/object/symbol_manager.h"
#include "generic/object/xml_writer.h"
#include "generic/xml/record_parser.h"
#include "generic/xml/record_parser_context.h"

namespace vhxml {
namespace {

using vhcore::FOUR_CHAR_CODE;
using vhcore::make_four_char_code;
using vhcore::RECORD;
using vhcore::STRING;
using vhcore::TYPED_VALUE;

RECORD parse_record(const std::string& xml) {
    RECORD_PARSER parser;
    EXPECT_TRUE(parser.parse(xml.data(), static_cast<int32_t>(xml.size()), true)) << xml;
    RECORD out;
    parser.take_result(out);
    return out;
}

// The value a one-element record document gives under 'v   '.
TYPED_VALUE parse_value(const std::string& element) {
    const RECORD record = parse_record("<record>" + element + "</record>");
    EXPECT_TRUE(record.has(make_four_char_code("v   "))) << element;
    return record.get(make_four_char_code("v   "));
}

TEST(RecordParserContext, TextForms) {
    for (const char* text : {"5", "-5", "007", "0"}) EXPECT_TRUE(is_integer_form(text)) << text;
    for (const char* text : {"", "-", "+5", " 5", "5 ", "0x1F", "5.0", "--5"}) {
        EXPECT_FALSE(is_integer_form(text)) << text;
    }
    for (const char* text : {"5", "5.", ".5", "-0.25", "-.5"}) EXPECT_TRUE(is_real_form(text)) << text;
    for (const char* text : {"", ".", "-.", "-", "1e3", "1.2.3", "5-"}) EXPECT_FALSE(is_real_form(text)) << text;
}

TEST(RecordParserContext, PropertyCodes) {
    EXPECT_EQ(text_to_property_code(STRING("abcd")), make_four_char_code("abcd"));
    EXPECT_EQ(text_to_property_code(STRING("ab")), make_four_char_code("ab  "));
    EXPECT_EQ(text_to_property_code(STRING("1234")), 1234u);
    EXPECT_EQ(text_to_property_code(STRING("0x41424344")), make_four_char_code("ABCD"));
    EXPECT_EQ(text_to_property_code(STRING("value")), make_four_char_code("valu"));
    EXPECT_EQ(text_to_property_code(STRING()), 0u);
    // Four characters, not four bytes.
    EXPECT_EQ(text_to_property_code(STRING("\xC3\xA9t\xC3\xA9s")), vhcore::string_to_four_char_code("\xC3\xA9t\xC3\xA9s"));

    // An unregistered long name gets its hash, the same every time, and the
    // code then finds the name.
    const STRING name("team_names_extra");
    const FOUR_CHAR_CODE code = text_to_property_code(name);
    EXPECT_EQ(code, vhcore::SYMBOL::intern("team_names_extra").get_hash());
    EXPECT_EQ(text_to_property_code(name), code);
    EXPECT_STREQ(get_code_name(code).c_str(), "team_names_extra");

    // The same text asked again after its name was given a code: the new code.
    const STRING short_name("wxq");
    EXPECT_EQ(text_to_property_code(short_name), make_four_char_code("wxq "));
    vhcore::get_symbol_manager().register_code(vhcore::SYMBOL::intern("wxq"), make_four_char_code("WXQ!"));
    EXPECT_EQ(text_to_property_code(short_name), make_four_char_code("WXQ!"));
}

TEST(RecordParserContext, ValueElements) {
    const struct {
        const char* element;
        uint8_t kind;
        const char* text;  // the value's text form
    } cases[] = {
        {R"(<integer id="v" value="5"/>)", vhcore::TYPED_KIND_INT, "5"},
        {R"(<integer id="v" value="3000000000"/>)", vhcore::TYPED_KIND_INT64, "3000000000"},
        {R"(<integer id="v" value="-5"/>)", vhcore::TYPED_KIND_INT, "-5"},
        {R"(<integer id="v" value="99999999999999999999"/>)", vhcore::TYPED_KIND_INT64, "9223372036854775807"},
        {R"(<integer id="v" value="0x10"/>)", vhcore::TYPED_KIND_STRING, "0x10"},
        {R"(<integer id="v" value="5.0"/>)", vhcore::TYPED_KIND_STRING, "5.0"},
        {R"(<integer id="v" value=" 5"/>)", vhcore::TYPED_KIND_STRING, " 5"},
        {R"(<integer id="v">5</integer>)", vhcore::TYPED_KIND_STRING, ""},
        {R"(<unsigned id="v" value="4294967295"/>)", vhcore::TYPED_KIND_UNSIGNED, "4294967295"},
        {R"(<unsigned id="v" value="4294967296"/>)", vhcore::TYPED_KIND_UINT64, "4294967296"},
        {R"(<unsigned id="v" value="-1"/>)", vhcore::TYPED_KIND_UINT64, "18446744073709551615"},
        {R"(<large id="v" value="5"/>)", vhcore::TYPED_KIND_INT64, "5"},
        {R"(<unsigned_large id="v" value="5"/>)", vhcore::TYPED_KIND_UINT64, "5"},
        {R"(<real id="v" value="5"/>)", vhcore::TYPED_KIND_STRING, "5"},
        {R"(<real id="v" value="1e3"/>)", vhcore::TYPED_KIND_STRING, "1e3"},
        {R"(<float id="v" value="abc"/>)", vhcore::TYPED_KIND_STRING, "abc"},
        {R"(<boolean id="v"/>)", vhcore::TYPED_KIND_BOOL, nullptr},
    };
    for (const auto& c : cases) {
        const TYPED_VALUE value = parse_value(c.element);
        EXPECT_EQ(value.get_kind(), c.kind) << c.element;
        if (c.text) {
            EXPECT_STREQ(value.get_string().c_str(), c.text) << c.element;
        }
    }

    EXPECT_EQ(parse_value(R"(<real id="v" value="5."/>)").get_double(), 5.0);
    EXPECT_EQ(parse_value(R"(<real id="v" value="5.0"/>)").get_double(), 5.0);
    EXPECT_EQ(parse_value(R"(<real id="v" value=".5"/>)").get_double(), 0.5);
    const TYPED_VALUE single = parse_value(R"(<float id="v" value="0.1"/>)");
    EXPECT_EQ(single.get_kind(), vhcore::TYPED_KIND_FLOAT);
    EXPECT_EQ(single.get_float(), static_cast<float>(0.1));

    const struct {
        const char* text;
        bool expected;
    } booleans[] = {{"YES", true}, {"2", true}, {"on", true}, {"0x1", true}, {"no", false}, {"", false}, {"maybe", false}};
    for (const auto& b : booleans) {
        const TYPED_VALUE value = parse_value(std::string(R"(<boolean id="v" value=")") + b.text + R"("/>)");
        EXPECT_EQ(value.get_kind(), vhcore::TYPED_KIND_BOOL) << b.text;
        EXPECT_EQ(value.get_bool(), b.expected) << b.text;
    }
}

TEST(RecordParserContext, RecordGathersAttributesAndChildrenInOrder) {
    const RECORD team = parse_record(R"(<record>
        <record id="team" size="11" rt="1.5" lbl="  x " emp="" big="3000000000">
            <string id="name"> Corvane Town </string>
            <list id="ages"><integer value="21"/><integer value="30"/></list>
        </record></record>)").get(make_four_char_code("team")).get_record();

    const FOUR_CHAR_CODE expected_codes[] = {make_four_char_code("id  "), make_four_char_code("size"),
                                             make_four_char_code("rt  "), make_four_char_code("lbl "),
                                             make_four_char_code("emp "), make_four_char_code("big "),
                                             make_four_char_code("name"), make_four_char_code("ages")};
    ASSERT_EQ(team.size(), std::size(expected_codes));
    for (uint32_t i = 0; i < team.size(); ++i) EXPECT_EQ(team.code_at(i), expected_codes[i]) << i;

    EXPECT_EQ(team.value_at(0).get_kind(), vhcore::TYPED_KIND_UNSIGNED);
    EXPECT_EQ(team.value_at(0).get_unsigned(), make_four_char_code("team"));
    EXPECT_EQ(team.value_at(1).get_kind(), vhcore::TYPED_KIND_INT);
    EXPECT_EQ(team.value_at(2).get_kind(), vhcore::TYPED_KIND_DOUBLE);
    EXPECT_STREQ(team.value_at(3).get_string().c_str(), "  x ");  // attributes are not trimmed
    EXPECT_EQ(team.value_at(4).get_kind(), vhcore::TYPED_KIND_STRING);
    EXPECT_EQ(team.value_at(5).get_kind(), vhcore::TYPED_KIND_INT64);
    EXPECT_STREQ(team.value_at(6).get_string().c_str(), "Corvane Town");
    const vhcore::TYPED_LIST& ages = team.value_at(7).get_list();
    ASSERT_EQ(ages.size(), 2u);
    EXPECT_EQ(ages[0].get_int(), 21);
    EXPECT_EQ(ages[1].get_int(), 30);
}

TEST(RecordParserContext, ChildReplacesFirstEntryOfItsCodeInPlace) {
    RECORD record = parse_record(R"(<record size="1" value="a" valu="b" tail="t"><integer id="size" value="7"/></record>)");
    ASSERT_EQ(record.size(), 4u);
    EXPECT_EQ(record.code_at(0), make_four_char_code("size"));
    EXPECT_EQ(record.value_at(0).get_int(), 7);

    // "value" and valu share a code: both entries stay, a child replaces the first.
    record = parse_record(R"(<record value="a" valu="b"><string id="valu">c</string></record>)");
    ASSERT_EQ(record.size(), 2u);
    EXPECT_STREQ(record.value_at(0).get_string().c_str(), "c");
    EXPECT_STREQ(record.value_at(1).get_string().c_str(), "b");

    // Children without id share 'NULL': the last one stays.
    record = parse_record(R"(<record><integer value="1"/><integer value="2"/></record>)");
    ASSERT_EQ(record.size(), 1u);
    EXPECT_EQ(record.get(vhcore::NULL_FOUR_CHAR_CODE).get_int(), 2);
}

TEST(RecordParserContext, StringsSymbolsDataAndNull) {
    EXPECT_STREQ(parse_value(R"(<string id="v" value="a"> b </string>)").get_string().c_str(), "a b");
    EXPECT_STREQ(parse_value(R"(<string id="v">   </string>)").get_string().c_str(), "");
    EXPECT_STREQ(parse_value(R"(<flags id="v">x&amp;y</flags>)").get_string().c_str(), "x&y");

    const TYPED_VALUE named = parse_value(R"(<symbol id="v" value="some_symbol">ignored</symbol>)");
    EXPECT_EQ(named.get_kind(), vhcore::TYPED_KIND_SYMBOL);
    EXPECT_EQ(named.get_symbol(), vhcore::SYMBOL::intern("some_symbol"));
    EXPECT_TRUE(parse_value(R"(<symbol id="v">text</symbol>)").get_symbol().is_null());

    // Base64 of 01 02 03 04 05 split over lines.
    const TYPED_VALUE data = parse_value("<data id=\"v\">\n  AQID\nBAU=\n</data>");
    EXPECT_EQ(data.get_kind(), vhcore::TYPED_KIND_DATA);
    vhcore::DATA_BUFFER buffer;
    ASSERT_TRUE(vhcore::DATA_TYPED_TRAITS::get_data_buffer(data, buffer));
    ASSERT_EQ(buffer.get_size(), 5u);
    EXPECT_EQ(std::memcmp(buffer.get_data(), "\x01\x02\x03\x04\x05", 5), 0);

    const RECORD record = parse_record(R"(<record><null id="v"/></record>)");
    EXPECT_TRUE(record.has(make_four_char_code("v   ")));
    EXPECT_TRUE(record.get(make_four_char_code("v   ")).is_null());

    // An element without a context hands nothing on, nor does anything in it.
    EXPECT_EQ(parse_record(R"(<record><foo id="v"><record id="w"/></foo></record>)").size(), 0u);
}

TEST(RecordParserContext, StringCacheSharesRepeatedTexts) {
    vhcore::GLOBAL_STRING_CACHE& cache = vhcore::GLOBAL_STRING_CACHE::get_instance();
    const bool was_enabled = cache.is_enabled();
    cache.enable();
    RECORD_PARSER parser(&cache);
    const std::string xml = R"(<record a1="same text" ><string id="b">same text</string></record>)";
    ASSERT_TRUE(parser.parse(xml.data(), static_cast<int32_t>(xml.size()), true));
    const RECORD& record = parser.result;
    EXPECT_EQ(record.get(make_four_char_code("a1  ")).get_string().c_str(),
              record.get(make_four_char_code("b   ")).get_string().c_str());
    if (!was_enabled) cache.clear_and_disable();
}

TEST(RecordParserContext, FolderPathsStayInsideKnownFolders) {
    const auto item_of = [](const std::string& path) {
        return vhcore::FILE_ITEM_TYPED_TRAITS::get_file_item(parse_value(R"(<folder id="v" path=")" + path + R"("/>)"));
    };
    const vhcore::FILE_ITEM_REFERENCE relative = item_of("data/skins/");
    ASSERT_TRUE(relative);
    EXPECT_STREQ(relative->get_path().c_str(), "data\\skins\\");
    EXPECT_FALSE(item_of("../../etc/"));
    EXPECT_FALSE(item_of("data/../../etc/"));
    EXPECT_FALSE(item_of("/etc/"));

    // A folder the file manager knows admits the paths below it (nothing is
    // made on disk: only the path texts are compared).
    const bool made_manager = !vhcore::FILE_MANAGER::exists();
    if (made_manager) vhcore::FILE_MANAGER::create_instance();
    vhcore::FILE_MANAGER& manager = *vhcore::FILE_MANAGER::get_instance_pointer();
    manager.set_special_path("user_folder", STRING("\\corvane_user\\"));
    EXPECT_TRUE(item_of("/corvane_user/games/"));
    EXPECT_TRUE(item_of("/CORVANE_USER/games/"));
    EXPECT_FALSE(item_of("/corvane_user/../etc/"));
    EXPECT_FALSE(item_of("/corvane_user_other/"));
    manager.set_special_path("user_folder", STRING());
    if (made_manager) vhcore::FILE_MANAGER::destroy_instance();
}

// A "set_var" inside another ends the recording early; the end tag of the
// outer one must then close nothing, or the root would end before its time.
TEST(RecordParserContext, LongUnregisteredNameLeavesARegisteredCodeAlone) {
    vhcore::SYMBOL_MANAGER& symbols = vhcore::get_symbol_manager();
    const char* long_name = "a_long_name_that_no_table_registers";
    const FOUR_CHAR_CODE hash = vhcore::farmhash_hash32(long_name, std::strlen(long_name));
    symbols.register_code(symbols.find_or_add("registered_first"), hash);

    EXPECT_EQ(text_to_property_code(STRING(long_name)), hash);
    vhcore::SYMBOL holder;
    ASSERT_TRUE(symbols.find_by_code(hash, holder));
    EXPECT_STREQ(holder.c_str(), "registered_first");
}

TEST(RecordParserContext, NestedSetVarIsAnError) {
    const std::string xml =
        R"(<record><record id="in"><set_var name="a"><set_var name="b"><integer value="1"/></set_var>)"
        R"(<integer id="x" value="2"/></set_var><integer id="y" value="3"/></record>)"
        R"(<integer id="z" value="4"/></record>)";
    RECORD_PARSER parser;
    EXPECT_FALSE(parser.parse(xml.data(), static_cast<int32_t>(xml.size()), true));
    EXPECT_NE(parser.get_last_error(), XML_PARSER::ERROR_NONE);
}

}  // namespace
}  // namespace vhxml
