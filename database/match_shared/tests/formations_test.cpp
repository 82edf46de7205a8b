#include "database/match_shared/formations.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "database/match_shared/formation_names.h"
#include "database/match_shared/role_ability_services.h"
#include "database/match_shared/tests/match_test_support.h"

namespace vhmatchshared {
namespace {

using match_test::str;
using vhcore::STRING;

bool same_setup(const FORMATION_SETUP& a, const FORMATION_SETUP& b) {
    return std::equal(std::begin(a.slots), std::end(a.slots), std::begin(b.slots)) && a.mentality == b.mentality &&
           a.second_value == b.second_value;
}

FORMATION_LAYOUT codes_of(FORMATION_CODE code) {
    FORMATION_SETUP setup;
    get_formation_setup(setup, code);
    FORMATION_LAYOUT codes;
    get_formation_position_codes(setup, codes);
    return codes;
}

TEST(Formations, SlotsPackThreeSignedFields) {
    EXPECT_EQ(pack_formation_slot(12, 14, 3), EMPTY_FORMATION_SLOT);
    const FORMATION_SLOT slot = pack_formation_slot(-15, -31, -3);
    EXPECT_EQ(slot_position_code(slot), -15);
    EXPECT_EQ(slot_role_code(slot), -31);
    EXPECT_EQ(slot_duty_code(slot), -3);
    EXPECT_EQ(slot_duty_code(pack_formation_slot(11, 13, 2)), 2);
}

TEST(Formations, BuiltInSetups) {
    FORMATION_SETUP three, other;
    get_formation_setup(three, 3);
    for (const FORMATION_CODE code : {13, 17, 48, 49, 0, 200, 65}) {
        get_formation_setup(other, code);
        EXPECT_TRUE(same_setup(other, three)) << int(code);
    }
    get_formation_setup(other, 44);
    EXPECT_FALSE(same_setup(other, three));
    EXPECT_EQ(three.mentality, 4u);
    EXPECT_EQ(three.second_value, 2u);
    // GK 0.21 and STCL 11.23 of code 3, as packed codes.
    EXPECT_EQ(three.slots[0], pack_formation_slot(-15, -31, -3));
    EXPECT_EQ(three.slots[10], pack_formation_slot(10, -21, -1));

    // Every built-in formation is held sorted with one goalkeeper first.
    for (int code = 2; code <= 64; ++code) {
        FORMATION_SETUP setup;
        get_formation_setup(setup, static_cast<FORMATION_CODE>(code));
        EXPECT_EQ(slot_position_code(setup.slots[0]), -15) << code;
        for (int i = 1; i < 11; ++i) {
            EXPECT_LE(slot_position_code(setup.slots[i - 1]), slot_position_code(setup.slots[i])) << code;
            EXPECT_NE(slot_position_code(setup.slots[i]), -15) << code;
        }
        // A setup holding STR or STL cannot be listed.
        const FORMATION_LAYOUT codes = codes_of(static_cast<FORMATION_CODE>(code));
        const bool has_wide_striker = std::count(codes.begin(), codes.end(), 7) + std::count(codes.begin(), codes.end(), 11);
        EXPECT_EQ(is_listable_formation(setup), !has_wide_striker) << code;
    }
    for (const FORMATION_CODE code : {37, 43, 44, 45, 46}) {
        FORMATION_SETUP setup;
        get_formation_setup(setup, code);
        EXPECT_FALSE(is_listable_formation(setup)) << int(code);
    }
}

TEST(Formations, Availability) {
    clear_formation_flags();
    for (uint32_t use = 0; use <= 5; ++use) EXPECT_FALSE(is_formation_available_for(13, use)) << use;
    EXPECT_FALSE(is_formation_available(13));
    EXPECT_FALSE(is_formation_available(1));
    EXPECT_TRUE(is_formation_available(64));
    EXPECT_FALSE(is_formation_available(65));
    for (const uint32_t use : {0u, 1u, 3u}) EXPECT_FALSE(is_formation_available_for(5, use)) << use;
    for (const uint32_t use : {2u, 4u, 9u}) EXPECT_TRUE(is_formation_available_for(5, use)) << use;
    EXPECT_TRUE(is_formation_available_for(2, 3));
    EXPECT_TRUE(is_formation_available_for(16, 0));
    EXPECT_FALSE(is_formation_available_for(16, 3));

    // Loaded flags decide alone: bit 0 use 0, bit 1 use 1, bit 3 use 2, bit 2 use 3.
    set_formation_flag(13, 2, true);
    EXPECT_TRUE(is_formation_available(13));
    EXPECT_TRUE(is_formation_available_for(13, 2));
    EXPECT_FALSE(is_formation_available_for(13, 3));
    EXPECT_FALSE(is_formation_available_for(13, 4));
    EXPECT_FALSE(is_formation_available(3));
    EXPECT_FALSE(is_formation_available(200));
    clear_formation_flags();

    EXPECT_TRUE(is_top_level_formation(62));
    EXPECT_FALSE(is_top_level_formation(5));
    for (const FORMATION_CODE code : {1, 62, 3, 13, 45, 50, 53}) EXPECT_TRUE(is_menu_formation(code)) << int(code);
    for (const FORMATION_CODE code : {2, 5, 51, 61}) EXPECT_FALSE(is_menu_formation(code)) << int(code);
}

TEST(Formations, ClassesAndWeights) {
    EXPECT_EQ(get_formation_class(2), 1);
    EXPECT_EQ(get_formation_class(3), 2);
    EXPECT_EQ(get_formation_class(14), 4);
    EXPECT_EQ(get_formation_class(5), 6);
    EXPECT_EQ(get_formation_class(70), 1);
    const FORMATION_LAYOUT three_backs{-15, -12, -11, -10, -3, -2, -1, 0, 1, 8, 10};
    EXPECT_EQ(get_formation_class(0, &three_backs), 6);
    const FORMATION_LAYOUT four_backs{-15, -13, -12, -10, -9, -3, -2, 0, 1, 8, 10};
    EXPECT_EQ(get_formation_class(0, &four_backs), 1);
    const FORMATION_LAYOUT attacking{-15, -13, -12, -10, -9, -2, 0, 2, 6, 8, 10};
    EXPECT_EQ(get_formation_class(0, &attacking), 6);
    const FORMATION_LAYOUT five_backs{-15, -13, -12, -11, -10, -9, -2, 0, 4, 8, 10};
    EXPECT_EQ(get_formation_class(0, &five_backs), 2);

    clear_formation_flags();
    EXPECT_EQ(get_formation_class_weight(13), -1);
    EXPECT_EQ(get_formation_class_weight(5), 18);
    EXPECT_EQ(get_formation_class_weight(2), 8);
    EXPECT_EQ(get_formation_class_weight(13, &four_backs), 8);
}

TEST(Formations, FindingTheFormationOfALayout) {
    clear_formation_flags();
    FORMATION_LAYOUT layout = codes_of(3);
    std::reverse(layout.begin(), layout.end());
    EXPECT_EQ(find_formation_for_layout(layout), 3);
    // Code 13's setup is code 3's, and 13 is never the answer.
    EXPECT_EQ(find_formation_for_layout(codes_of(13)), 3);
    EXPECT_EQ(find_formation_for_layout(codes_of(44)), 0);  // not available
    set_formation_flag(44, 0, true);
    EXPECT_EQ(find_formation_for_layout(codes_of(44)), 44);
    EXPECT_EQ(find_formation_for_layout(codes_of(3)), 0);
    clear_formation_flags();
}

// Roles from a small table: every position offers role bit 5 and bit 9,
// whose lowest duty is 22.
class FAKE_ROLES final : public ROLE_ABILITY_SERVICES {
public:
    ROLE_SET get_position_roles(POSITION_MASK mask, bool formation_mode, int32_t) const override {
        if (!mask || !formation_mode) return 0;
        return mask == position_bits::GOALKEEPER ? role_bit(0) : role_bit(9) | role_bit(5);
    }
    ROLE_SET get_role_duties(ROLE_SET role) const override {
        return role == role_bit(0) ? role_bit(21) : role_bit(23) | role_bit(22) | role_bit(3);
    }
    int32_t compute_attribute_ability(const PLAYER_ATTRIBUTE_BLOCK&, int32_t, uint8_t) const override { return 1; }
    void get_position_attribute_weights(const PLAYER_ATTRIBUTE_BLOCK&, POSITION_ATTRIBUTE_WEIGHTS&,
                                        uint8_t) const override {}
    int32_t get_position_flexibility(int32_t, POSITION_MASK, int32_t&, int32_t&) const override { return 0; }
};

TEST(Formations, BuildingASetupFromCodes) {
    const FORMATION_LAYOUT codes{9, -15, -13, -12, -10, -9, -3, -2, 0, 1, 20};
    FORMATION_SETUP setup;
    setup.mentality = 7;
    build_formation_setup(setup, codes);
    EXPECT_EQ(setup.mentality, 4u);
    // Without role services: no role and the first duty; an unknown code is
    // no position (-16) and sorts first.
    EXPECT_EQ(setup.slots[0], pack_formation_slot(-16, 14, -3));
    EXPECT_EQ(slot_position_code(setup.slots[1]), -15);

    FAKE_ROLES roles;
    install_role_ability_services(&roles);
    build_formation_setup(setup, codes);
    install_role_ability_services(nullptr);
    EXPECT_EQ(setup.slots[1], pack_formation_slot(-15, -31, -3));
    EXPECT_EQ(setup.slots[2], pack_formation_slot(-13, role_code_from_flags(role_bit(5)), -2));
    EXPECT_EQ(setup.slots[10], pack_formation_slot(9, role_code_from_flags(role_bit(5)), -2));
}

TACTIC_PLAYER_SLOT slot(POSITION_MASK mask, ROLE_SET roles = 0) {
    TACTIC_PLAYER_SLOT s;
    s.position_flags = mask;
    s.role_flags = roles;
    return s;
}

TEST(Formations, DutyDistribution) {
    namespace bits = position_bits;
    // GK, three centre backs, two wing-backs, one DM, two centre midfielders, two strikers.
    const TACTIC_PLAYER_SLOT five_three_two[11] = {
        slot(bits::GOALKEEPER),           slot(bits::DEFENDER_CENTRE | bits::CENTRE_RIGHT),
        slot(bits::DEFENDER_CENTRE),      slot(bits::DEFENDER_CENTRE | bits::CENTRE_LEFT),
        slot(bits::WING_BACK_RIGHT),      slot(bits::WING_BACK_LEFT),
        slot(bits::DEFENSIVE_MIDFIELDER), slot(bits::MIDFIELDER_CENTRE | bits::CENTRE_RIGHT),
        slot(bits::MIDFIELDER_CENTRE | bits::CENTRE_LEFT),
        slot(bits::STRIKER_CENTRE | bits::CENTRE_RIGHT, role_bit(10)),
        slot(bits::STRIKER_CENTRE | bits::CENTRE_LEFT),
    };
    DUTY_DISTRIBUTION out;
    get_duty_distribution(five_three_two, 0, 0, out);
    EXPECT_EQ(out.with_sub_duty, 4);
    EXPECT_EQ(out.defend, 3);
    EXPECT_EQ(out.support, 2);
    EXPECT_EQ(out.attack, 1);
    EXPECT_EQ(out.centre_forwards, 2);
    // The second centre forward clears the single-forward flag the first set.
    EXPECT_FALSE(out.single_forward);

    // Two centre backs, three central midfielders and one centre forward.
    const TACTIC_PLAYER_SLOT four_three_three[11] = {
        slot(bits::GOALKEEPER),           slot(bits::DEFENDER_RIGHT),
        slot(bits::DEFENDER_CENTRE | bits::CENTRE_RIGHT), slot(bits::DEFENDER_CENTRE | bits::CENTRE_LEFT),
        slot(bits::DEFENDER_LEFT),        slot(bits::DEFENSIVE_MIDFIELDER),
        slot(bits::MIDFIELDER_CENTRE | bits::CENTRE_RIGHT), slot(bits::MIDFIELDER_CENTRE | bits::CENTRE_LEFT),
        slot(bits::ATTACKING_MIDFIELDER_RIGHT), slot(bits::ATTACKING_MIDFIELDER_LEFT),
        slot(bits::STRIKER_CENTRE),
    };
    struct CASE {
        const TACTIC_PLAYER_SLOT (&side)[11];
        int32_t mentality, setting, defend, support, attack;
    };
    const CASE cases[] = {
        {five_three_two, 1, 0, 7, 0, 3},   {four_three_three, 1, 0, 6, 2, 2}, {five_three_two, 1, 2, 5, 4, 1},
        {five_three_two, 2, 4, 3, 6, 1},   {four_three_three, 2, 4, 2, 8, 0}, {five_three_two, 3, 3, 3, 5, 2},
        {four_three_three, 3, 9, 2, 7, 1}, {five_three_two, 3, 9, 3, 5, 2},   {five_three_two, 4, 2, 3, 4, 3},
        {four_three_three, 4, 9, 2, 6, 2}, {five_three_two, 4, -1, 3, 4, 3},  {five_three_two, 5, 2, 3, 3, 4},
        {five_three_two, 6, 9, 3, 2, 5},   {four_three_three, 6, 9, 1, 5, 4}, {five_three_two, 7, 0, 3, 0, 7},
        {four_three_three, 7, 0, 2, 2, 6}, {five_three_two, 7, 4, 3, 0, 7},   {four_three_three, 7, 4, 2, 2, 6},
    };
    for (const CASE& c : cases) {
        get_duty_distribution(c.side, c.mentality, c.setting, out);
        EXPECT_EQ(out.with_sub_duty, 0);
        EXPECT_EQ(out.defend, c.defend) << c.mentality << "/" << c.setting;
        EXPECT_EQ(out.support, c.support) << c.mentality << "/" << c.setting;
        EXPECT_EQ(out.attack, c.attack) << c.mentality << "/" << c.setting;
    }

    // Every distribution hands out ten outfield duties.
    const POSITION_MASK pool[] = {bits::DEFENDER_CENTRE, bits::DEFENSIVE_MIDFIELDER, bits::STRIKER_CENTRE,
                                  bits::MIDFIELDER_RIGHT};
    for (int cb = 0; cb <= 4; ++cb) {
        for (int cm = 0; cm <= 4; ++cm) {
            for (int cf = 0; cf <= 2; ++cf) {
                TACTIC_PLAYER_SLOT side[11];
                int next = 0;
                for (int i = 0; i < cb; ++i) side[next++] = slot(pool[0]);
                for (int i = 0; i < cm; ++i) side[next++] = slot(pool[1]);
                for (int i = 0; i < cf; ++i) side[next++] = slot(pool[2]);
                while (next < 11) side[next++] = slot(pool[3]);
                for (int mentality = 1; mentality <= 7; ++mentality) {
                    for (int setting = -1; setting <= 5; ++setting) {
                        get_duty_distribution(side, mentality, setting, out);
                        EXPECT_EQ(out.defend + out.support + out.attack, 10)
                            << mentality << "/" << setting << " cb " << cb << " cm " << cm << " cf " << cf;
                    }
                }
            }
        }
    }
    // One centre forward with role bit 10 sets the flag.
    TACTIC_PLAYER_SLOT lone[11];
    lone[0] = slot(bits::STRIKER_CENTRE, role_bit(10));
    DUTY_DISTRIBUTION flagged;
    get_duty_distribution(lone, 4, 0, flagged);
    EXPECT_TRUE(flagged.single_forward);
    EXPECT_EQ(flagged.centre_forwards, 1);
}

// ---------------------------------------------------------------- names

class FormationNames : public match_test::MATCH_TEXT_FIXTURE {
protected:
    void SetUp() override {
        MATCH_TEXT_FIXTURE::SetUp();
        clear_formation_flags();
        load({359446, 317881, 317886, 259410, 359764, 359635, 359403, 254477, 450847, 229438, 229447},
             {{493802, "[%string#1] ([%formation_mentality#1])"}, {465561, "attacking"}});
    }
    static std::string name_of(const FORMATION_LAYOUT& codes, uint32_t mentality = 4) {
        FORMATION_SETUP setup;
        build_formation_setup(setup, codes);
        setup.mentality = mentality;
        return str(get_setup_name(setup));
    }
};

TEST_F(FormationNames, LinesAndShapeWords) {
    STRING name;
    EXPECT_TRUE(get_formation_name(3, name));
    EXPECT_EQ(name, "4-4-2");
    // The diamond: MCR, MCL, DMC and AMC.
    EXPECT_TRUE(get_formation_name(7, name));
    EXPECT_EQ(name, "4-4-2 <359446> <359635>");
    // Three centre backs, wing-backs and a DMC.
    EXPECT_TRUE(get_formation_name(30, name));
    EXPECT_EQ(name, "5-3-2 <317881> <259410>");
    // A wide attacking pair as far from the midfield as from the striker
    // joins the attack.
    EXPECT_TRUE(get_formation_name(4, name));
    EXPECT_EQ(str(name), "4-3-3 <317881> <359764>");
    EXPECT_FALSE(get_formation_name(0, name));
    EXPECT_EQ(name, "<254477>");
    EXPECT_FALSE(get_formation_name(65, name));

    // A lone AML is asymmetric and named with the position's short text.
    EXPECT_EQ(name_of({-15, -13, -12, -10, -9, -3, -2, 0, 1, 6, 9}), "4-4-1-1 <359403> <229438> (<229447>)");
    EXPECT_EQ(name_of({-15, -13, -12, -10, -9, -3, -2, 0, 1, 8, 10}, 7), "4-4-2 (attacking)");
}

TEST_F(FormationNames, NamesOfPositions) {
    EXPECT_EQ(str(get_positions_name(codes_of(3))), "4-4-2");
    const FORMATION_LAYOUT lopsided{-15, -13, -12, -11, -10, -9, -3, -2, 0, 1, 9};
    EXPECT_EQ(str(get_positions_name(lopsided)), "5-4-1");
    FORMATION_LAYOUT keeperless = lopsided;
    keeperless[0] = 4;
    EXPECT_EQ(str(get_positions_name(keeperless)), "<450847>");
}

TEST(FormationNamesWithoutTexts, OnlyTheNumbers) {
    clear_formation_flags();
    STRING name;
    EXPECT_TRUE(get_formation_name(7, name));
    EXPECT_EQ(name, "4-4-2");
    FORMATION_SETUP setup;
    get_formation_setup(setup, 3);
    setup.mentality = 7;
    EXPECT_EQ(get_setup_name(setup), "4-4-2");
}

}  // namespace
}  // namespace vhmatchshared
