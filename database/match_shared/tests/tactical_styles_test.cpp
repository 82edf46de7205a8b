#include "database/match_shared/tactical_styles.h"

#include <gtest/gtest.h>

#include "generic/core/unicode.h"
#include "generic/object/typed_value.h"

namespace vhmatchshared {
namespace {

using vhcore::make_four_char_code;
using vhcore::RECORD;
using vhcore::STRING;
using vhcore::TYPED_LIST;
using vhcore::TYPED_VALUE;

RECORD triple(int id, int minimum, int maximum) {
    RECORD entry;
    entry.add(make_four_char_code("id  "), TYPED_VALUE(id));
    entry.add(make_four_char_code("min "), TYPED_VALUE(minimum));
    entry.add(make_four_char_code("max "), TYPED_VALUE(maximum));
    return entry;
}

TEST(TacticalStyles, ReadingARecord) {
    RECORD record;
    TYPED_LIST attributes;
    attributes.push_back(TYPED_VALUE(triple(22, 40, 90)));
    attributes.push_back(TYPED_VALUE(triple(22, 10, 300)));  // kept twice; 300 cut to a byte
    RECORD no_max;
    no_max.add(make_four_char_code("id  "), TYPED_VALUE(5));
    attributes.push_back(TYPED_VALUE(no_max));
    TYPED_LIST roles;
    roles.push_back(TYPED_VALUE(70));
    roles.push_back(TYPED_VALUE(9));
    TYPED_LIST features;
    features.push_back(TYPED_VALUE("pressing"));
    record.add(make_four_char_code("stID"), TYPED_VALUE(7u));
    record.add(make_four_char_code("fold"), TYPED_VALUE("gegenpress"));
    record.add(make_four_char_code("text"), TYPED_VALUE("Gegenpress"));
    record.add(make_four_char_code("fold"), TYPED_VALUE("second folder"));  // only the first counts
    record.add(make_four_char_code("AttT"), TYPED_VALUE(attributes));
    record.add(make_four_char_code("PrRo"), TYPED_VALUE(roles));
    record.add(make_four_char_code("FtOP"), TYPED_VALUE(features));

    const TACTICAL_STYLE_REFERENCE style = make_tactical_style(record);
    // Without 'id  ' the id is 0, not the 255 of an unread style.
    EXPECT_EQ(style->id, 0);
    EXPECT_EQ(TACTICAL_STYLE().id, 255);
    EXPECT_EQ(style->tactical_style_id, 7u);
    EXPECT_EQ(style->folder, "gegenpress");
    EXPECT_EQ(style->text, "Gegenpress");
    EXPECT_EQ(style->hint, "");
    ASSERT_EQ(style->attribute_template.size(), 3u);
    EXPECT_EQ(style->attribute_template[0].maximum, 90);
    EXPECT_EQ(style->attribute_template[1].minimum, 10);
    EXPECT_EQ(style->attribute_template[1].maximum, 300 & 0xFF);
    EXPECT_EQ(style->attribute_template[2].id, 5);
    EXPECT_EQ(style->attribute_template[2].maximum, 0);
    EXPECT_TRUE(style->tendency_template.empty());
    ASSERT_EQ(style->preferred_roles.size(), 2u);
    EXPECT_EQ(style->preferred_roles[0], role_bit(6));
    EXPECT_EQ(style->preferred_roles[1], role_bit(9));
    EXPECT_EQ(style->features_of_play.size(), 1u);
    EXPECT_TRUE(style->description.is_empty());
}

TEST(TacticalStyles, TacticsSortByCollation) {
    ASSERT_LE(vhcore::init_text_services(), 0);
    std::vector<STYLE_TACTIC_ENTRY> tactics(4);
    const char* names[] = {"beta", "Alpha", "alpha", "Beta"};
    for (size_t i = 0; i < tactics.size(); ++i) tactics[i].tactic_name = STRING(names[i]);
    sort_style_tactics(tactics.begin(), tactics.end());
    // Letter case does not outrank the letters, as byte order would.
    EXPECT_EQ(STRING::equals(tactics[0].tactic_name, STRING("alpha")), true);
    EXPECT_EQ(STRING::equals(tactics[1].tactic_name, STRING("alpha")), true);
    EXPECT_EQ(STRING::equals(tactics[2].tactic_name, STRING("beta")), true);
    EXPECT_EQ(STRING::equals(tactics[3].tactic_name, STRING("beta")), true);
}

}  // namespace
}  // namespace vhmatchshared
