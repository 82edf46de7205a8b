#include <gtest/gtest.h>

#include <cctype>
#include <map>
#include <set>
#include <string>

#include "generic/object/symbol_manager.h"
#include "generic/object/xml_writer.h"
#include "generic/xml/record_parser.h"
#include "generic/xml/xml_name_registry.h"

namespace vhxml {
namespace {

using vhcore::make_four_char_code;

TEST(XmlNameRegistry, TableHoldsEveryPairOnce) {
    const auto table = get_xml_name_table();
    ASSERT_EQ(table.size(), 1171u);

    std::set<std::string> names;
    std::set<vhcore::FOUR_CHAR_CODE> codes;
    std::map<std::string, int> codes_ignoring_case;
    for (const XML_NAME& pair : table) {
        EXPECT_TRUE(names.insert(pair.name).second) << pair.name;
        EXPECT_TRUE(codes.insert(pair.code).second) << pair.name;
        std::string folded = vhcore::make_code_string(pair.code).c_str();
        for (char& c : folded) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        ++codes_ignoring_case[folded];
    }
    int case_only_pairs = 0;
    for (const auto& [folded, count] : codes_ignoring_case) case_only_pairs += count - 1;
    EXPECT_EQ(case_only_pairs, 12);

    EXPECT_STREQ(table.front().name, "database_table_type");
    EXPECT_EQ(table.front().code, make_four_char_code("dtty"));
    EXPECT_STREQ(table.back().name, "first_year_backup_teams");
    EXPECT_EQ(table.back().code, make_four_char_code("FBkt"));
}

TEST(XmlNameRegistry, RegisteredNamesMapBothWays) {
    register_xml_symbols();
    register_xml_symbols();  // a second run changes nothing

    // Short registered names beat the packing of their own characters; some
    // codes hold punctuation or a space, some names are misspelt on disk.
    const struct {
        const char* name;
        vhcore::FOUR_CHAR_CODE code;
    } cases[] = {
        {"high", make_four_char_code("hgrk")},
        {"low", make_four_char_code("lwrk")},
        {"cvc", make_four_char_code("cvcd")},
        {"cvm", make_four_char_code("cvmd")},
        {"current", make_four_char_code("crk ")},
        {"number_teams", make_four_char_code("ntms")},
        {"database_table_type", make_four_char_code("dtty")},
        {"schedule_fixtures", make_four_char_code("sch?")},
        {"alternate_home_and_away", make_four_char_code("ah&a")},
        {"lowest_income_minus_expenditure", make_four_char_code("li-e")},
        {"ransomise_teams_slighty", make_four_char_code("rats")},
        {"rodaduzo_colours", make_four_char_code("ftcl")},
        {"is_first_year", make_four_char_code("1syr")},
        {"competition_2", make_four_char_code("Cmp2")},
        {"comp_2", make_four_char_code("cmp2")},
    };
    for (const auto& c : cases) {
        const vhcore::FOUR_CHAR_CODE code = c.code;
        EXPECT_EQ(text_to_property_code(vhcore::STRING(c.name)), code) << c.name;
        vhcore::SYMBOL found;
        ASSERT_TRUE(vhcore::get_symbol_manager().find_by_code(code, found)) << c.name;
        EXPECT_STREQ(found.c_str(), c.name);
        EXPECT_STREQ(get_code_name(code).c_str(), c.name);
    }
}

}  // namespace
}  // namespace vhxml
