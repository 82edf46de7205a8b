#include "database/match_shared/squad_rule_types.h"

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>

#include "generic/dates/four_char_code.h"
#include "generic/object/tests/byte_streams.h"

namespace vhmatchshared {
namespace {

using vhcore::make_four_char_code;
using vhcore::testing::BYTE_INPUT_STREAM;
using vhcore::testing::BYTE_OUTPUT_STREAM;
using vhcore::testing::BYTES;

constexpr uint32_t DINS = make_four_char_code("dins");

int count_members(const std::function<bool(int16_t)>& test) {
    int count = 0;
    for (int type = -5; type <= 600; ++type) count += test(static_cast<int16_t>(type)) ? 1 : 0;
    return count;
}

TEST(SquadRuleTypes, SetsHoldExactlyTheirMembers) {
    EXPECT_EQ(count_members(is_player_squad_rule_type), 219);
    EXPECT_EQ(count_members(is_eleven_squad_rule_type), 71);
    EXPECT_EQ(count_members(is_starting_eleven_squad_rule_type), 16);
    EXPECT_EQ(count_members(is_foreign_squad_rule_type), 43);
    EXPECT_EQ(count_members(is_national_squad_rule_type), 58);
    EXPECT_EQ(count_members(is_non_eec_squad_rule_type), 9);
    EXPECT_TRUE(is_player_squad_rule_type(465));
    EXPECT_FALSE(is_player_squad_rule_type(466));
    EXPECT_FALSE(is_player_squad_rule_type(1));
    EXPECT_TRUE(is_player_squad_rule_type(2));
    EXPECT_FALSE(is_player_squad_rule_type(-1));
    // Sets that reach beyond the player types.
    EXPECT_TRUE(is_foreign_squad_rule_type(21));
    EXPECT_TRUE(is_foreign_squad_rule_type(93));
    EXPECT_TRUE(is_national_squad_rule_type(10));
    EXPECT_TRUE(is_non_eec_squad_rule_type(18));
    for (int type = 0; type <= LAST_SQUAD_RULE_TYPE; ++type) {
        const auto t = static_cast<int16_t>(type);
        if (is_eleven_squad_rule_type(t) || is_starting_eleven_squad_rule_type(t)) {
            EXPECT_TRUE(is_player_squad_rule_type(t)) << type;
        }
    }
}

TEST(SquadRuleTypes, AgeBounds) {
    struct CASE {
        int16_t type;
        bool has;
        uint8_t lower;
        uint8_t upper;
    };
    for (const CASE& c : {CASE{58, true, 19, 24}, CASE{16, true, 255, 21}, CASE{17, true, 21, 255},
                          CASE{308, true, 18, 19}, CASE{354, true, 35, 255}, CASE{429, true, 255, 30},
                          CASE{0, false, 255, 255}, CASE{-3, false, 255, 255}, CASE{466, false, 255, 255}}) {
        uint8_t lower = 0;
        uint8_t upper = 0;
        EXPECT_EQ(get_squad_rule_type_ages(c.type, lower, upper), c.has) << c.type;
        EXPECT_EQ(lower, c.lower) << c.type;
        EXPECT_EQ(upper, c.upper) << c.type;
    }
    int bounded = 0;
    for (int type = 0; type <= LAST_SQUAD_RULE_TYPE; ++type) {
        uint8_t lower = 0;
        uint8_t upper = 0;
        bounded += get_squad_rule_type_ages(static_cast<int16_t>(type), lower, upper) ? 1 : 0;
    }
    EXPECT_EQ(bounded, 243);
}

SQUAD_SELECTION_RULE rule_of(int8_t comparison, int32_t value, int16_t type = 2) {
    SQUAD_SELECTION_RULE rule;
    init_squad_selection_rule(rule);
    rule.comparison = comparison;
    rule.value = value;
    rule.type = type;
    return rule;
}

TEST(SquadRuleTypes, CountCheck) {
    SQUAD_SELECTION_RULE at_least = rule_of(1, 5);
    EXPECT_TRUE(squad_rule_count_passes(at_least, 4, 1, false));
    EXPECT_FALSE(squad_rule_count_passes(at_least, 4, -1, false));
    for (size_t pair = 0; pair < 3; ++pair) {
        SQUAD_SELECTION_RULE with_dins = at_least;
        with_dins.conditions[pair] = {DINS, 1};
        EXPECT_FALSE(squad_rule_count_passes(with_dins, 4, 1, false)) << pair;
    }
    struct CASE {
        int8_t comparison;
        int32_t count;
        int8_t spare;
        bool strict;
        bool passes;
    };
    for (const CASE& c : {CASE{0, 5, 0, false, true}, CASE{0, 6, 0, false, false}, CASE{0, 4, 1, false, true},
                          CASE{0, 3, 1, false, false}, CASE{-1, 5, 0, false, true}, CASE{-1, 6, 0, false, false},
                          CASE{2, 0, 0, false, true}, CASE{2, 0, 0, true, false}, CASE{2, 5, 0, true, true},
                          CASE{-2, 9, 0, false, true}, CASE{-2, 9, 0, true, false}, CASE{3, 9, 0, true, false},
                          CASE{4, 99, 0, true, true}, CASE{5, 99, 0, false, true}, CASE{6, 5, 0, false, false},
                          CASE{6, 5, 0, true, false}}) {
        EXPECT_EQ(squad_rule_count_passes(rule_of(c.comparison, 5), c.count, c.spare, c.strict), c.passes)
            << int(c.comparison) << " " << c.count << " " << int(c.spare) << " " << c.strict;
    }
    EXPECT_TRUE(squad_rule_count_passes(rule_of(6, 5, 355), 50, 0, true));
    EXPECT_TRUE(is_maximum_squad_rule(rule_of(-2, 1)));
    EXPECT_FALSE(is_maximum_squad_rule(rule_of(0, 1)));
    EXPECT_TRUE(is_nation_homegrown_squad_rule(rule_of(0, 1, 146)));
}

struct RULE_LIST {
    explicit RULE_LIST(std::initializer_list<std::pair<int16_t, int32_t>> rules) {
        for (const auto& [type, value] : rules) {
            SQUAD_SELECTION_RULE* rule = vhcomps::create_squad_selection_rule();
            rule->type = type;
            rule->value = value;
            list.push_back(rule);
        }
    }
    ~RULE_LIST() { vhcomps::clear_squad_selection_rules(list); }
    SQUAD_SELECTION_RULES list;
};

TEST(SquadRuleTypes, ListSearches) {
    RULE_LIST rules({{16, 3}, {110, 50000}, {0, 70000}, {16, 4}});
    EXPECT_EQ(get_wage_cap_rule_value(rules.list), 50000);
    uint8_t index = 0;
    EXPECT_EQ(find_squad_rule_by_type(rules.list, 16, &index), rules.list[0]);
    EXPECT_EQ(index, 0);
    EXPECT_EQ(find_squad_rule_by_type(rules.list, 99, &index), nullptr);
    EXPECT_EQ(index, 255);
    RULE_LIST empty({});
    EXPECT_EQ(get_wage_cap_rule_value(empty.list), -1);
}

TEST(SquadRuleTypes, Reduction) {
    RULE_LIST one({{18, 15}});
    reduce_squad_selection_rules(one.list);
    ASSERT_EQ(one.list.size(), 1u);
    EXPECT_EQ(one.list[0]->type, 7);
    EXPECT_EQ(one.list[0]->value, 10);

    RULE_LIST with_match_squad_limit({{18, 15}, {5, 3}});
    reduce_squad_selection_rules(with_match_squad_limit.list);
    ASSERT_EQ(with_match_squad_limit.list.size(), 1u);
    EXPECT_EQ(with_match_squad_limit.list[0]->type, 5);

    RULE_LIST foreign({{160, 2}, {21, 8}, {16, 3}, {2, 4}, {180, 12}});
    reduce_squad_selection_rules(foreign.list);
    // Type 2 is present: the squad-wide foreign limits are not converted.
    ASSERT_EQ(foreign.list.size(), 2u);
    EXPECT_EQ(foreign.list[0]->type, 160);
    EXPECT_EQ(foreign.list[1]->type, 2);

    RULE_LIST wages({{0, 1}, {70, 2}, {93, 3}, {110, 4}, {399, 5}});
    reduce_squad_selection_rules(wages.list);
    EXPECT_TRUE(wages.list.empty());
}

TEST(SquadRuleTypes, ConditionBlock) {
    SQUAD_SELECTION_RULE rule = rule_of(0, 1);
    rule.conditions[1] = {DINS, 1};
    BYTE_OUTPUT_STREAM out;
    ASSERT_TRUE(write_squad_rule_conditions(rule, out));
    EXPECT_EQ(out.bytes, (BYTES{0x02, 0x73, 0x6E, 0x69, 0x64, 0x01, 0, 0, 0, 0, 0, 0, 0}));
    SQUAD_SELECTION_RULE back = rule_of(0, 1);
    back.conditions[2] = {7, 7};
    BYTE_INPUT_STREAM in(out.bytes);
    ASSERT_TRUE(read_squad_rule_conditions(back, in));
    EXPECT_EQ(back.conditions[0].code, DINS);
    EXPECT_EQ(back.conditions[0].value, 1);
    EXPECT_EQ(back.conditions[1].code, 0u);
    EXPECT_EQ(back.conditions[2].code, 0u);

    BYTE_INPUT_STREAM old_form(BYTES{0x01, 0, 0, 0, 0, 0, 0, 0, 0});
    EXPECT_TRUE(read_squad_rule_conditions(back, old_form));
    EXPECT_EQ(back.conditions[0].code, 0u);

    BYTES four{0x02};
    for (int pair = 0; pair < 4; ++pair) four.insert(four.end(), {1, 0, 0, 0, 2, 0, 0, 0});
    BYTE_INPUT_STREAM fourth(four);
    EXPECT_FALSE(read_squad_rule_conditions(back, fourth));
    BYTE_INPUT_STREAM short_block(BYTES{0x02, 0x73, 0x6E});
    EXPECT_FALSE(read_squad_rule_conditions(back, short_block));
}

}  // namespace
}  // namespace vhmatchshared
