#include "database/match_shared/attribute_classifiers.h"

#include <gtest/gtest.h>

namespace vhmatchshared {
namespace {

constexpr int CLASSIFIED_ROLES[] = {7,  9,  10, 11, 15, 16, 17, 18, 19, 20, 27, 28, 30, 31, 32,
                                    33, 37, 39, 40, 41, 42, 43, 44, 45, 46, 47, 48, 49, 50};

ATTRIBUTE_CLASS classify(int role, uint8_t attribute, int duty = -1, int32_t sub_duty = 0) {
    const ROLE_ATTRIBUTE_CLASSIFIER classifier = get_attribute_classifier_for_role_bit(role);
    return classifier(attribute, role_bit(role) | (duty >= 0 ? role_bit(duty) : 0), sub_duty);
}

TEST(AttributeClassifiers, OneClassifierPerListedRole) {
    for (const int role : CLASSIFIED_ROLES) {
        ASSERT_NE(get_attribute_classifier_for_role_bit(role), nullptr) << role;
        // Indices outside the attributes are never rated.
        for (const uint8_t index : {0, 14, 69, 200}) EXPECT_EQ(classify(role, index), NOT_RATED) << role;
    }
    for (const int role : {0, 6, 8, 12, 21, 35, 51, 63, 64, -1})
        EXPECT_EQ(get_attribute_classifier_for_role_bit(role), nullptr) << role;
}

TEST(AttributeClassifiers, ClassesByRoleAndDuty) {
    struct CASE {
        int role;
        int duty;
        uint8_t attribute;
        ATTRIBUTE_CLASS expected;
    };
    const CASE cases[] = {
        {7, -1, CROSSING, KEY},          {7, -1, PASSING, PREFERABLE},   {7, -1, WORK_RATE, NOT_RATED},
        {7, 22, WORK_RATE, PREFERABLE},  {7, 23, FLAIR, PREFERABLE},     {7, 21, WORK_RATE, NOT_RATED},
        {18, -1, FLAIR, LOW_IS_BETTER},  {18, 23, FINISHING, KEY},       {18, 22, TEAM_WORK, KEY},
        {31, 21, DRIBBLING, LOW_IS_BETTER}, {31, 23, DRIBBLING, NOT_RATED}, {31, 23, MOVEMENT, KEY},
        {47, -1, TACKLING, PREFERABLE},  {47, 23, TACKLING, NOT_RATED},  {47, 23, DRIBBLING, KEY},
        {50, 23, MARKING, PREFERABLE},   {50, 22, MARKING, KEY},         {42, 22, FINISHING, LOW_IS_BETTER},
        {11, 23, STAMINA, PREFERABLE},   {20, -1, LONG_SHOTS, NOT_RATED}, {20, 22, LONG_SHOTS, KEY},
        {45, -1, CONCENTRATION, KEY},    {49, 23, AGILITY, KEY},         {16, -1, HANDLING, NOT_RATED},
    };
    for (const CASE& c : cases)
        EXPECT_EQ(classify(c.role, c.attribute, c.duty), c.expected)
            << "role " << c.role << " duty " << c.duty << " attribute " << int(c.attribute);

    // Role 33 rates the same attributes as key with or without its duty.
    for (const uint8_t attribute : {MARKING, TACKLING, ANTICIPATION, DECISIONS, POSITIONING, CONCENTRATION}) {
        EXPECT_EQ(classify(33, attribute), KEY) << int(attribute);
        EXPECT_EQ(classify(33, attribute, 21), KEY) << int(attribute);
    }
}

TEST(AttributeClassifiers, DutyWithSubDutyActsAsItsDuty) {
    for (uint8_t attribute = CROSSING; attribute <= CONCENTRATION; ++attribute) {
        EXPECT_EQ(classify(44, attribute, 34, 1), classify(44, attribute, 21)) << int(attribute);
        EXPECT_EQ(classify(44, attribute, 34, 2), classify(44, attribute, 21)) << int(attribute);
        EXPECT_EQ(classify(44, attribute, 34, 7), classify(44, attribute, 23)) << int(attribute);
        EXPECT_EQ(classify(44, attribute, 34, 0), classify(44, attribute, 22)) << int(attribute);
        EXPECT_EQ(classify(44, attribute, 34, 4), classify(44, attribute, 22)) << int(attribute);
    }
    EXPECT_EQ(classify(44, DRIBBLING, 34, 7), KEY);
    EXPECT_EQ(classify(44, DRIBBLING, 34, 1), PREFERABLE);
}

// An ability that is twice the crossing value, forced positions aside; the
// position weights favour the first six attributes.
class FAKE_ABILITY final : public ROLE_ABILITY_SERVICES {
public:
    ROLE_SET get_position_roles(POSITION_MASK, bool, int32_t) const override { return 0; }
    ROLE_SET get_role_duties(ROLE_SET) const override { return 0; }
    int32_t compute_attribute_ability(const PLAYER_ATTRIBUTE_BLOCK& block, int32_t, uint8_t position) const override {
        ++ability_calls;
        return position == NO_POSITION_INDEX ? block.values[CROSSING] * 2 : 100 + position;
    }
    void get_position_attribute_weights(const PLAYER_ATTRIBUTE_BLOCK&, POSITION_ATTRIBUTE_WEIGHTS& out,
                                        uint8_t) const override {
        for (int i = CROSSING; i <= MARKING; ++i) out.weights[i] = 1.0f;
    }
    int32_t get_position_flexibility(int32_t, POSITION_MASK, int32_t&, int32_t&) const override { return 0; }
    mutable int ability_calls = 0;
};

class AbilityTest : public ::testing::Test {
protected:
    void SetUp() override { install_role_ability_services(&fake); }
    void TearDown() override { install_role_ability_services(nullptr); }

    static PLAYER_ATTRIBUTE_BLOCK block_with(int8_t attributes, int8_t rating_of_striker) {
        PLAYER_ATTRIBUTE_BLOCK block;
        for (int i = 0; i < 15; ++i) block.values[i] = 1;
        block.values[RATING_STRIKER] = rating_of_striker;
        for (int i = CROSSING; i < 69; ++i) block.values[i] = attributes;
        return block;
    }

    FAKE_ABILITY fake;
};

TEST_F(AbilityTest, AttributeForAnAbility) {
    PLAYER_ATTRIBUTE_BLOCK block = block_with(40, 20);
    EXPECT_EQ(get_attribute_for_ability(block, CROSSING, 120, 0), 12);
    EXPECT_EQ(block.values[CROSSING], 40);  // the block itself is left alone
    block.values[CROSSING] = 100;
    EXPECT_EQ(get_attribute_for_ability(block, CROSSING, 50, 0), 20);
    block.values[CROSSING] = 3;
    EXPECT_EQ(get_attribute_for_ability(block, CROSSING, 2, 0), 1);

    install_role_ability_services(nullptr);
    block.values[CROSSING] = 57;
    EXPECT_EQ(get_attribute_for_ability(block, CROSSING, 200, 0), 11);
    EXPECT_EQ(attribute_to_twenty_scale(57), 11);
    EXPECT_EQ(attribute_to_twenty_scale(1), 1);
    EXPECT_EQ(attribute_to_twenty_scale(100), 20);
}

TEST_F(AbilityTest, FittingMovesTheWeightedAttributes) {
    // Target 120 at a position rated 20 asks for a weighted level of 60.
    PLAYER_ATTRIBUTE_BLOCK block = block_with(50, 20);
    uint8_t chosen = 0;
    float weights[69] = {};
    FIT_OPTIONS options;
    options.chosen_position_out = &chosen;
    options.weights_out = weights;
    options.protected_attribute = HEADING;
    fit_attributes_to_ability(block, 120, options);
    EXPECT_EQ(chosen, RATING_STRIKER);
    EXPECT_EQ(weights[CROSSING], 1.0f);
    EXPECT_EQ(weights[VISION], 0.0f);
    for (int i = CROSSING; i <= MARKING; ++i) EXPECT_EQ(block.values[i], 60) << i;
    EXPECT_EQ(block.values[VISION], 50);

    // A target the block already meets stops at once; the protected
    // attribute is never lowered, so the others go lower to make up for it.
    const PLAYER_ATTRIBUTE_BLOCK before = block;
    fit_attributes_to_ability(block, 120, options);
    EXPECT_TRUE(std::equal(std::begin(before.values), std::end(before.values), std::begin(block.values)));
    fit_attributes_to_ability(block, 80, options);
    EXPECT_EQ(block.values[CROSSING], 48);
    EXPECT_EQ(block.values[HEADING], 60);

    // Without any rated position nothing changes.
    PLAYER_ATTRIBUTE_BLOCK unrated = block_with(50, 0);
    for (int i = 0; i < 15; ++i) unrated.values[i] = 0;
    const PLAYER_ATTRIBUTE_BLOCK copy = unrated;
    fit_attributes_to_ability(unrated, 150, options);
    EXPECT_EQ(chosen, NO_POSITION_INDEX);
    EXPECT_TRUE(std::equal(std::begin(copy.values), std::end(copy.values), std::begin(unrated.values)));
}

TEST_F(AbilityTest, ThePositionToFitFor) {
    FIT_OPTIONS options;
    uint8_t chosen = 0;
    options.chosen_position_out = &chosen;
    PLAYER_ATTRIBUTE_BLOCK block = block_with(50, 14);
    block.values[RATING_DEFENDER_CENTRE] = 13;
    // Of the positions rated 12 or more the best ability wins (the fake
    // answers more for later indexes).
    fit_attributes_to_ability(block, 110, options);
    EXPECT_EQ(chosen, RATING_STRIKER);
    // An asked-for position rated 12 or more is taken as it is.
    options.position_index = RATING_DEFENDER_CENTRE;
    fit_attributes_to_ability(block, 110, options);
    EXPECT_EQ(chosen, RATING_DEFENDER_CENTRE);
    // A goalkeeper rated 15 is a goalkeeper.
    options.position_index = NO_POSITION_INDEX;
    block.values[RATING_GOALKEEPER] = 15;
    fit_attributes_to_ability(block, 110, options);
    EXPECT_EQ(chosen, RATING_GOALKEEPER);
    // Nothing rated 12: the highest rating, the later one of a tie.
    PLAYER_ATTRIBUTE_BLOCK low = block_with(50, 9);
    low.values[RATING_WING_BACK_LEFT] = 9;
    fit_attributes_to_ability(low, 110, options);
    EXPECT_EQ(chosen, RATING_STRIKER);
}

}  // namespace
}  // namespace vhmatchshared
