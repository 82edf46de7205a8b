#include "database/match_shared/position_mask.h"

#include <gtest/gtest.h>

#include "database/match_shared/formation_names.h"
#include "database/match_shared/position_codes.h"
#include "database/match_shared/position_set.h"
#include "generic/object/property_record.h"
#include "generic/object/typed_value.h"
#include "database/match_shared/tests/match_test_support.h"
#include "generic/object/tests/byte_streams.h"
#include "generic/translation/variant.h"

namespace vhmatchshared {
namespace {

using match_test::MATCH_TEXT_FIXTURE;
namespace bits = position_bits;

class PositionMaskTest : public MATCH_TEXT_FIXTURE {
protected:
    void SetUp() override {
        MATCH_TEXT_FIXTURE::SetUp();
        load({229432, 229415, 228161, 229435, 228165, 259410, 230084, 259411, 229437, 229427, 228167, 229440, 229441,
              228168, 229438, 229439, 228169, 248769, 229445, 228295, 229446, 229447, 229448, 229449, 229418, 229419,
              255128, 255129, 298267, 228160},
             {{229436, "defender"}});
    }
    void TearDown() override {
        set_position_text_hooks({});
        MATCH_TEXT_FIXTURE::TearDown();
    }
    static std::string print(const char* placeholder, POSITION_MASK mask) {
        return render(placeholder, make_position_mask_translatable(mask));
    }
};

TEST_F(PositionMaskTest, GroupWordsSideListsAndMerges) {
    struct CASE {
        const char* placeholder;
        POSITION_MASK mask;
        const char* text;
    };
    const POSITION_MASK d_sides = bits::DEFENDER_RIGHT | bits::DEFENDER_LEFT;
    const CASE cases[] = {
        // The goalkeeper hides every other position.
        {"[%position#1-short]", bits::GOALKEEPER | d_sides | bits::STRIKER_CENTRE, "<229432>"},
        // Sides in the order right, left, centre.
        {"[%position#1-short]", d_sides | bits::DEFENDER_CENTRE, "<229435> (<229446><229447><229448>)"},
        // Defenders and midfielders on the same sides share one list.
        {"[%position#1-short]", d_sides | bits::MIDFIELDER_RIGHT | bits::MIDFIELDER_LEFT,
         "<229435>/<229440> (<229446><229447>)"},
        {"[%position#1-long]", d_sides | bits::MIDFIELDER_RIGHT | bits::MIDFIELDER_LEFT,
         "defender, <229441> (<229419>, <229418>)"},
        {"[%position#1]", bits::MIDFIELDER_LEFT | bits::MIDFIELDER_RIGHT | bits::ATTACKING_MIDFIELDER_LEFT |
                              bits::ATTACKING_MIDFIELDER_RIGHT,
         "<229441>/<229439> (<229419>, <229418>)"},
        {"[%position#1-short]", d_sides | bits::WING_BACK_RIGHT | bits::WING_BACK_LEFT,
         "<229435>/<259410> (<229446><229447>)"},
        // A centre back stops the wing-backs sharing the defenders' list.
        {"[%position#1-short]", d_sides | bits::DEFENDER_CENTRE | bits::WING_BACK_RIGHT | bits::WING_BACK_LEFT,
         "<229435> (<229446><229447><229448>), <259410> (<229446><229447>)"},
        {"[%position#1-short]", bits::SWEEPER, ""},
        {"[%position#1-short]", 0, ""},
        // The defensive midfielder names a side only with "accuratecentre".
        {"[%position#1-short]", bits::DEFENSIVE_MIDFIELDER | bits::CENTRE_LEFT, "<229437>"},
        {"[%position#1-short-accuratecentre]", bits::DEFENSIVE_MIDFIELDER | bits::CENTRE_LEFT,
         "<229437> (<229448><229447>)"},
        {"[%position#1-short-accuratecentre]", bits::DEFENSIVE_MIDFIELDER, "<229437> (<229448>)"},
        {"[%position#1-long-accuratecentre]", bits::DEFENSIVE_MIDFIELDER | bits::CENTRE_LEFT,
         "<229427> (<229449> <229418>)"},
        // Without "accuratecentre" a centre pair is just the centre.
        {"[%position#1-short]", bits::DEFENDER_CENTRE | bits::CENTRE_RIGHT, "<229435> (<229448>)"},
        {"[%position#1-short-nobrackets]", d_sides, "<229435><229446><229447>"},
        {"[%position#1-nobrackets]", d_sides, "defender <229419>, <229418>"},
        {"[%position#1-alpha]", d_sides | bits::DEFENDER_CENTRE | bits::STRIKER_LEFT, "C (ABC)I (B)"},
        // Inside a sentence the side list comes first.
        {"[%position#1-long-lowercase]", d_sides, "<255128>, <255129> <228165>"},
        {"[%position#1-nosides]", bits::DEFENDER_CENTRE, "Defender"},
        {"[%position#1-nosides]", d_sides, "defender"},
    };
    for (const CASE& c : cases) EXPECT_EQ(print(c.placeholder, c.mask), c.text) << c.placeholder << " " << c.mask;
}

TEST_F(PositionMaskTest, LowercaseFormatterSubstitutesAndLowers) {
    load({228160}, {{229436, "Defender"}, {228165, "DEFENDER"}, {255128, "Right"}});
    EXPECT_EQ(print("[%position#1-lowercase]", 0), "<228160>");
    EXPECT_EQ(print("[%position#1-lowercase]", bits::DEFENDER_RIGHT), "right defender");
    // German keeps its capitals.
    load({}, {{228165, "Verteidiger"}, {255128, "Rechts"}}, "german");
    EXPECT_EQ(print("[%position#1-lowercase]", bits::DEFENDER_RIGHT), "Rechts Verteidiger");
}

TEST_F(PositionMaskTest, HooksAnswerForTheirFormatters) {
    POSITION_TEXT_HOOKS hooks;
    hooks.text = [](vhcore::STRING& out, POSITION_MASK mask, const vhtranslation::VARIABLE&,
                    const vhcore::SYMBOL& word) {
        out = vhcore::STRING::format("hook:%s:%u", word.c_str(), mask);
    };
    hooks.form = [](POSITION_MASK, const vhcore::SYMBOL& word) -> uint32_t { return word.is_null() ? 3 : 7; };
    hooks.sentence_text = [](vhcore::STRING& out, POSITION_MASK mask, int32_t, vhcore::STRING_BUILDER&) {
        out = vhcore::STRING::format("sentence:%u", mask);
    };
    set_position_text_hooks(hooks);
    EXPECT_EQ(print("[%position#1-general]", 4), "hook:general:4");
    EXPECT_EQ(print("[%position#1-sentence]", 4), "sentence:4");
    EXPECT_EQ(print("[%position#1-lowercase]", 4), "hook::4");
    // A single position without sides takes the hook's text, title-cased.
    EXPECT_EQ(print("[%position#1-nosides]", 4), "Hook:Nosides:4");

    auto* position = new POSITION_MASK_TRANSLATABLE(bits::DEFENDER_CENTRE);
    const vhtranslation::TRANSLATABLE_REFERENCE held(position);
    render("[%position#1-nosides]", held);
    EXPECT_EQ(position->get_grammar_form(), 7);
    render("[%position#1-short]", held);
    EXPECT_EQ(position->get_grammar_form(), 0);
    const vhtranslation::FORMATTER_REFERENCE lowercase = manager->find_formatter(
        vhtranslation::make_formatter_key(vhcore::STRING("position"), vhcore::STRING("lowercase")));
    ASSERT_TRUE(lowercase);
    EXPECT_EQ(lowercase->get_grammar_form(held), 3);
}

TEST(PositionCodes, MasksAndCodes) {
    for (int code = -15; code <= 11; ++code) {
        if (code == -14) continue;
        EXPECT_EQ(position_code_from_mask(position_mask_from_code(code)), code) << code;
    }
    EXPECT_EQ(position_mask_from_code(-16), 0u);
    EXPECT_EQ(position_mask_from_code(12), 0u);
    const std::pair<POSITION_MASK, int> cases[] = {{0x1, -15},      {0x0, -16},      {0x4, -13},
                                                   {0x100400, 0},   {0x400000, -15}, {0x10000, 11},
                                                   {0x400400, -1},  {0x100000, -15}};
    for (const auto& [mask, code] : cases) EXPECT_EQ(position_code_from_mask(mask), code) << mask;
    EXPECT_EQ(position_mask_for_line_and_lane(0, 7), 0x1u);
    EXPECT_EQ(position_mask_for_line_and_lane(3, 1), 0x100080u);
    EXPECT_EQ(position_mask_for_line_and_lane(6, 4), 0x8000u);
    EXPECT_EQ(position_mask_for_line_and_lane(1, 2), 0u);
    EXPECT_EQ(position_mask_for_line_and_lane(2, 5), 0u);
}

TEST(PositionCodes, SortKeys) {
    EXPECT_EQ(position_sort_key(0x10, -1, false), 3003);
    EXPECT_EQ(position_sort_key(0x10, -1, true), 3001);
    EXPECT_EQ(position_sort_key(0x1, -1, false), 0);
    EXPECT_EQ(position_sort_key(0x8, -1, true), 3005);
    EXPECT_EQ(position_sort_key(0x4 | 0x20, 0, false), 3101);
    EXPECT_EQ(position_sort_key(0x100400, 0, false), 5004);
    EXPECT_EQ(position_sort_key(0x100400, 0, true), 5003);
    EXPECT_EQ(position_sort_key(0, 3, false), 10'000'003);
    EXPECT_EQ(position_sort_key(0x4, 11, false), 10'000'011);
    // A layout made from masks is ordered by these keys.
    const POSITION_MASK masks[11] = {0x4000, 0x8, 0x1, 0x10, 0x4, 0x400, 0x200, 0x100, 0x2000, 0x100010, 0x200010};
    FORMATION_LAYOUT layout;
    formation_layout_from_masks(layout, masks);
    EXPECT_EQ(layout, (FORMATION_LAYOUT{-15, -13, -12, -11, -10, -9, -3, -1, 1, 4, 9}));
}

TEST(PositionCodes, RoleAndDutyCodes) {
    static constexpr int ROLE_BITS[] = {0,  1,  2,  3,  4,  35, 5,  6,  7,  27, 9,  10, 11, 12, 14,
                                        24, 51, 15, 28, 16, 47, 50, 17, 18, 19, 20, 29, 30, 31, 32,
                                        33, 39, 36, 38, 42, 37, 40, 41, 44, 43, 45, 46, 48, 49};
    for (const int bit : ROLE_BITS) {
        const int8_t code = role_code_from_flags(role_bit(bit));
        EXPECT_EQ(role_flags_from_code(code), role_bit(bit)) << bit;
    }
    EXPECT_EQ(role_code_from_flags(role_bit(5) | role_bit(35)), -3);
    EXPECT_EQ(role_code_from_flags(0), 14);
    EXPECT_EQ(role_code_from_flags(role_bit(8)), -31);
    EXPECT_EQ(role_code_from_flags(role_bit(48)), 11);
    EXPECT_EQ(role_code_from_flags(role_bit(49)), 10);
    EXPECT_EQ(role_flags_from_code(-19), 0u);
    EXPECT_EQ(role_flags_from_code(14), 0u);
    EXPECT_EQ(duty_code_from_flags(role_bit(21) | role_bit(34)), 2);
    EXPECT_EQ(duty_code_from_flags(role_bit(26)), 1);
    EXPECT_EQ(duty_code_from_flags(0), -3);
    EXPECT_EQ(duty_flags_from_code(-2), role_bit(22));
    EXPECT_EQ(duty_flags_from_code(3), 0u);
    EXPECT_EQ(duty_flags_from_code(-4), 0u);
}

TEST(PositionCodes, LayoutChecks) {
    const FORMATION_LAYOUT layout{-15, -13, -11, -9, -8, -6, -1, 4, 2, 6, 9};
    const FORMATION_LINE_COUNTS counts = count_formation_lines(layout);
    EXPECT_EQ(counts.defence, 4);
    EXPECT_EQ(counts.defensive_midfield, 1);
    EXPECT_EQ(counts.midfield, 1);
    EXPECT_EQ(counts.attacking_midfield, 3);
    EXPECT_EQ(counts.attack, 1);
    EXPECT_TRUE(is_describable_formation_layout(layout));
    FORMATION_LAYOUT no_keeper = layout;
    no_keeper[0] = 9;
    EXPECT_TRUE(is_valid_formation_layout(no_keeper));
    EXPECT_FALSE(is_describable_formation_layout(no_keeper));
    FORMATION_LAYOUT with_gap = layout;
    with_gap[3] = -14;
    EXPECT_FALSE(is_valid_formation_layout(with_gap));

    FORMATION_LAYOUT reversed = layout;
    std::reverse(reversed.begin(), reversed.end());
    EXPECT_TRUE(formation_layouts_match(layout, reversed));
    FORMATION_LAYOUT twice = layout;
    twice[1] = -11;  // two DC, no DR
    EXPECT_FALSE(formation_layouts_match(layout, twice));
    FORMATION_LAYOUT empty;
    empty_formation_layout(empty);
    EXPECT_EQ(empty[10], -16);
}

TEST(PositionCodes, FormationFlags) {
    clear_formation_flags();
    set_formation_flag(200, 0, true);
    EXPECT_EQ(formation_flag_count(), 0u);
    set_formation_flag(5, 2, true);
    set_formation_flag(5, 3, true);
    set_formation_flag(5, 7, true);  // no such use: the byte stays
    EXPECT_EQ(formation_flag_count(), 6u);
    EXPECT_EQ(get_formation_flags(5), 0x8 | 0x4);
    set_formation_flag(5, 2, false);
    EXPECT_EQ(get_formation_flags(5), 0x4);
    EXPECT_EQ(get_formation_flags(99), 0);

    vhcore::testing::BYTE_INPUT_STREAM good({3, 0, 0, 0, 1, 0, 2});
    EXPECT_TRUE(read_formation_flags(good));
    EXPECT_EQ(formation_flag_count(), 3u);
    EXPECT_EQ(get_formation_flags(2), 2);
    // A count past the bytes there, and a count at the limit, fail without
    // a huge allocation; the list is empty afterwards.
    vhcore::testing::BYTE_INPUT_STREAM short_stream({0xFF, 0xFF, 0xFF, 0x07, 1});
    EXPECT_FALSE(read_formation_flags(short_stream));
    EXPECT_EQ(formation_flag_count(), 0u);
    vhcore::testing::BYTE_INPUT_STREAM limit({0, 0, 0, 8});
    EXPECT_FALSE(read_formation_flags(limit));
    clear_formation_flags();
}

TEST(PositionCodes, LanesAndCover) {
    EXPECT_TRUE(positions_share_lane(0x8, 0x10000));         // both on the other flank
    EXPECT_TRUE(positions_share_lane(0x4, 0x800));           // both on the first flank
    EXPECT_TRUE(positions_share_lane(0x10, 0x400000));       // lone centre and bit 22
    EXPECT_FALSE(positions_share_lane(0x10, 0x100010));      // a centre pair is not the centre
    EXPECT_TRUE(positions_share_lane(0x100010, 0x100400));   // the same side of the pairs
    EXPECT_FALSE(positions_share_lane(0x100010, 0x200400));
    EXPECT_FALSE(positions_share_lane(0x4, 0x8));

    struct CASE {
        POSITION_MASK target, source;
        bool dm_to_m, m_to_am, covers;
    };
    const CASE cases[] = {
        {0x12345, 0x12345, false, false, true},  // the same mask
        {0x40, 0x8, false, false, true},         // left back to left wing-back
        {0x200, 0x40, false, false, true},       // left wing-back to left midfield
        {0x200, 0x8, false, false, false},       // two steps up the flank
        {0x400, 0x80, false, false, false},      // defensive midfield to midfield, not allowed
        {0x400, 0x80, true, false, true},
        {0x2000, 0x400, false, false, false},
        {0x2000, 0x400, false, true, true},
        {0x80, 0x400, true, false, true},
        {0x1000, 0x10000, false, false, true},   // left striker back to left attacking midfield
        {0x4000, 0x8000, false, false, false},
    };
    for (const CASE& c : cases)
        EXPECT_EQ(position_can_cover(c.target, c.source, c.dm_to_m, c.m_to_am), c.covers) << c.target << " " << c.source;
}

TEST(PositionCodes, PackedPositionRoleAndDuty) {
    uint16_t value = 0;
    EXPECT_TRUE(set_prd_property(value, PRD_POSITION, vhcore::TYPED_VALUE(0x100400u)));
    EXPECT_TRUE(set_prd_property(value, PRD_ROLE, vhcore::TYPED_VALUE(static_cast<unsigned long long>(role_bit(35)))));
    EXPECT_TRUE(set_prd_property(value, PRD_DUTY, vhcore::TYPED_VALUE(static_cast<unsigned long long>(role_bit(34)))));
    EXPECT_FALSE(set_prd_property(value, vhcore::make_four_char_code("PRDx"), vhcore::TYPED_VALUE(1)));
    vhcore::TYPED_VALUE out;
    ASSERT_TRUE(get_prd_property(value, PRD_POSITION, out));
    EXPECT_EQ(out.get_unsigned(), 0x100400u);
    ASSERT_TRUE(get_prd_property(value, PRD_ROLE, out));
    EXPECT_EQ(out.get_unsigned(), role_bit(35));
    ASSERT_TRUE(get_prd_property(value, PRD_DUTY, out));
    EXPECT_EQ(out.get_unsigned(), role_bit(34));
    EXPECT_FALSE(get_prd_property(value, vhcore::make_four_char_code("PRDx"), out));

    // Kept as they are: a duty-only set as the role gives code -31 (role bit
    // 0), and a set without a duty bit gives duty -3.
    EXPECT_TRUE(set_prd_property(value, PRD_ROLE, vhcore::TYPED_VALUE(static_cast<unsigned long long>(role_bit(21)))));
    get_prd_property(value, PRD_ROLE, out);
    EXPECT_EQ(out.get_unsigned(), role_bit(0));
    EXPECT_TRUE(set_prd_property(value, PRD_DUTY, vhcore::TYPED_VALUE(static_cast<unsigned long long>(role_bit(5)))));
    get_prd_property(value, PRD_DUTY, out);
    EXPECT_EQ(out.get_unsigned(), role_bit(21));
    // Duty bits holding 3 name no duty.
    get_prd_property(static_cast<uint16_t>(3u << 13), PRD_DUTY, out);
    EXPECT_EQ(out.get_unsigned(), 0u);

    vhcore::TYPED_LIST list;
    list_prd_properties(list);
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list.at(2).get_unsigned(), PRD_DUTY);
}

TEST(PositionCodes, LayoutOfATeamAndItsStreamForm) {
    const POSITION_MASK team[11] = {0x4000, 0x1, 0x10, 0, 0x8, 0x4, 0x400, 0x100400, 0x200, 0x100, 0x2000};
    FORMATION_LAYOUT layout;
    formation_layout_from_team(layout, team);
    EXPECT_EQ(layout, (FORMATION_LAYOUT{9, -15, -11, -16, -9, -13, -1, 0, 1, -3, 4}));

    vhcore::testing::BYTE_OUTPUT_STREAM out;
    ASSERT_TRUE(write_formation_layout(layout, out));
    ASSERT_EQ(out.bytes.size(), 12u);
    EXPECT_EQ(out.bytes[0], 1);
    out.bytes[0] = 7;  // the version byte is not checked
    vhcore::testing::BYTE_INPUT_STREAM in(out.bytes);
    FORMATION_LAYOUT back;
    ASSERT_TRUE(read_formation_layout(back, in));
    EXPECT_EQ(back, layout);
    vhcore::testing::BYTE_INPUT_STREAM cut({1, 9, 9});
    EXPECT_FALSE(read_formation_layout(back, cut));
}

TEST_F(PositionMaskTest, FormationLayoutTranslatable) {
    load({450847}, {{515873, "[%string#1] ([%string#2])"}});
    // A built-in formation prints its name, a layout without a goalkeeper
    // the fixed text.
    FORMATION_SETUP setup;
    get_formation_setup(setup, 3);
    FORMATION_LAYOUT layout;
    get_formation_position_codes(setup, layout);
    vhcore::STRING name;
    get_formation_name(3, name);
    EXPECT_EQ(render("[%formation#1]", vhtranslation::TRANSLATABLE_REFERENCE(new FORMATION_LAYOUT_TRANSLATABLE(layout))),
              std::string(name.view()));
    FORMATION_LAYOUT no_keeper = layout;
    no_keeper[0] = -16;
    EXPECT_EQ(render("[%formation#1]",
                     vhtranslation::TRANSLATABLE_REFERENCE(new FORMATION_LAYOUT_TRANSLATABLE(no_keeper))),
              "<450847>");
}

// The stored position set: numbering byte, form byte, words, flag byte.
vhcore::testing::BYTES position_set_bytes(uint8_t numbering, std::initializer_list<uint32_t> words, uint8_t flag) {
    vhcore::testing::BYTES bytes{numbering, 2, static_cast<uint8_t>(words.size())};
    for (const uint32_t word : words) {
        for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<uint8_t>(word >> (8 * i)));
    }
    bytes.push_back(flag);
    return bytes;
}

TEST(PositionSets, CountedForms) {
    POSITION_SET set;
    set.words[1] = ~uint64_t{0};
    uint8_t flag = 0;
    vhcore::testing::BYTE_INPUT_STREAM three(position_set_bytes(2, {~0u, ~0u, ~0u}, 9));
    ASSERT_TRUE(read_position_set(set, flag, three));
    EXPECT_EQ(flag, 9);
    for (uint32_t i = 0; i <= 80; ++i) EXPECT_TRUE(set.test(i)) << i;
    for (uint32_t i = 81; i < 128; ++i) EXPECT_TRUE(set.test(i)) << i;  // kept, not cleared

    // A fourth word is read and ignored.
    POSITION_SET four;
    vhcore::testing::BYTE_INPUT_STREAM four_words(position_set_bytes(2, {0, 0, 0, ~0u}, 4));
    ASSERT_TRUE(read_position_set(four, flag, four_words));
    EXPECT_EQ(flag, 4);
    EXPECT_EQ(four, POSITION_SET());

    // Old numbering: old index 59 (bit 27 of the second word) is index 60;
    // index 59 keeps its value.
    POSITION_SET old;
    old.set(59, true);
    old.set(3, true);
    vhcore::testing::BYTE_INPUT_STREAM old_words(position_set_bytes(1, {0, 1u << 27, 0}, 0));
    ASSERT_TRUE(read_position_set(old, flag, old_words));
    EXPECT_TRUE(old.test(60));
    EXPECT_TRUE(old.test(59));
    EXPECT_FALSE(old.test(3));
    POSITION_SET all_old;
    vhcore::testing::BYTE_INPUT_STREAM all_old_words(position_set_bytes(0, {~0u, ~0u, ~0u}, 0));
    ASSERT_TRUE(read_position_set(all_old, flag, all_old_words));
    for (uint32_t i = 0; i <= 80; ++i) EXPECT_EQ(all_old.test(i), i != 59 && i != 73 && i != 74) << i;

    // No words: the set stays, the flag byte is still read.
    vhcore::testing::BYTE_INPUT_STREAM none(position_set_bytes(2, {}, 6));
    ASSERT_TRUE(read_position_set(old, flag, none));
    EXPECT_TRUE(old.test(60));
    EXPECT_EQ(flag, 6);
}

TEST(PositionSets, PlainFormErrorsAndWriter) {
    POSITION_SET set;
    set.words[1] = 5;
    uint8_t flag = 0;
    vhcore::testing::BYTE_INPUT_STREAM plain({1, 0, 1, 2, 3, 4, 5, 6, 7, 0x88, 3});
    ASSERT_TRUE(read_position_set(set, flag, plain));
    EXPECT_EQ(set.words[0], 0x8807060504030201ull);
    EXPECT_EQ(set.words[1], 0u);
    EXPECT_EQ(flag, 3);
    vhcore::testing::BYTE_INPUT_STREAM no_flag({2, 2, 0});
    EXPECT_FALSE(read_position_set(set, flag, no_flag));

    POSITION_SET written;
    for (const uint32_t i : {0u, 31u, 32u, 63u, 64u, 80u}) written.set(i, true);
    vhcore::testing::BYTE_OUTPUT_STREAM out;
    ASSERT_TRUE(write_position_set(written, 200, out));
    EXPECT_EQ(out.bytes.size(), 3u + 12u + 1u);
    POSITION_SET back;
    vhcore::testing::BYTE_INPUT_STREAM in(out.bytes);
    ASSERT_TRUE(read_position_set(back, flag, in));
    EXPECT_EQ(back, written);
    EXPECT_EQ(flag, 200);
}

}  // namespace
}  // namespace vhmatchshared
