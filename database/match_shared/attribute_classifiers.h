#pragma once
// Attribute classifiers: for one attribute and one role with its duty,
// whether the attribute is key, preferable, better when low, or not rated.
// Role ratings and suitabilities are computed from these classes. Beside
// them, the attribute value a target ability asks for, and the fitting of a
// whole attribute block to a target ability.
#include <cstdint>

#include "database/match_shared/role_ability_services.h"
#include "database/match_shared/tactical_roles.h"

namespace vhmatchshared {

// Attribute indices of PLAYER_ATTRIBUTE_BLOCK (0-14 are position ratings).
enum ATTRIBUTE_INDEX : uint8_t {
    CROSSING = 15,
    DRIBBLING = 16,
    FINISHING = 17,
    HEADING = 18,
    LONG_SHOTS = 19,
    MARKING = 20,
    MOVEMENT = 21,
    PASSING = 22,
    PENALTY_TAKING = 23,
    TACKLING = 24,
    VISION = 25,
    HANDLING = 26,
    AERIAL_REACH = 27,
    COMMAND_OF_AREA = 28,
    COMMUNICATION = 29,
    KICKING = 30,
    THROWING = 31,
    ANTICIPATION = 32,
    DECISIONS = 33,
    ONE_ON_ONES = 34,
    POSITIONING = 35,
    REFLEXES = 36,
    FIRST_TOUCH = 37,
    TECHNIQUE = 38,
    LEFT_FOOT = 39,
    RIGHT_FOOT = 40,
    FLAIR = 41,
    CORNERS = 42,
    TEAM_WORK = 43,
    WORK_RATE = 44,
    LONG_THROWS = 45,
    ECCENTRICITY = 46,
    RUSHING_OUT = 47,
    TENDENCY_TO_PUNCH = 48,
    ACCELERATION = 49,
    FREE_KICKS = 50,
    STRENGTH = 51,
    STAMINA = 52,
    PACE = 53,
    JUMPING_REACH = 54,
    LEADERSHIP = 55,
    DIRTINESS = 56,
    BALANCE = 57,
    BRAVERY = 58,
    CONSISTENCY = 59,
    AGGRESSION = 60,
    AGILITY = 61,
    IMPORTANT_MATCHES = 62,
    INJURY_PRONENESS = 63,
    VERSATILITY = 64,
    NATURAL_FITNESS = 65,
    UNNAMED = 66,
    COMPOSURE = 67,
    CONCENTRATION = 68,
};
// Position ratings of the block, by index.
enum POSITION_RATING_INDEX : uint8_t {
    RATING_GOALKEEPER = 0,
    RATING_SWEEPER = 1,
    RATING_DEFENDER_LEFT = 2,
    RATING_DEFENDER_CENTRE = 3,
    RATING_DEFENDER_RIGHT = 4,
    RATING_DEFENSIVE_MIDFIELDER = 5,
    RATING_MIDFIELDER_LEFT = 6,
    RATING_MIDFIELDER_CENTRE = 7,
    RATING_MIDFIELDER_RIGHT = 8,
    RATING_ATTACKING_MIDFIELDER_LEFT = 9,
    RATING_ATTACKING_MIDFIELDER_CENTRE = 10,
    RATING_ATTACKING_MIDFIELDER_RIGHT = 11,
    RATING_STRIKER = 12,
    RATING_WING_BACK_LEFT = 13,
    RATING_WING_BACK_RIGHT = 14,
};

// The position mask of a rating index (0 past 14).
POSITION_MASK rating_position_mask(uint8_t rating_index);

enum ATTRIBUTE_CLASS : uint8_t { KEY = 0, PREFERABLE = 1, LOW_IS_BETTER = 2, NOT_RATED = 255 };

// (attribute index 15-68, role set of one role bit and at most one duty bit,
// sub-duty) -> class. With duty bit 34 the sub-duty 1 or 2 acts as duty 21,
// 6 or 7 as duty 23 and any other value as duty 22.
using ROLE_ATTRIBUTE_CLASSIFIER = ATTRIBUTE_CLASS (*)(uint8_t attribute, ROLE_SET roles, int32_t sub_duty);

// The classifier of role bits 7, 9-11, 15-20, 27, 28, 30-33, 37, 39-50;
// null for the other role bits (the rating engine's own).
ROLE_ATTRIBUTE_CLASSIFIER get_attribute_classifier_for_role_bit(int role_bit);

// A 1-100 attribute on the 1-20 scale.
int32_t attribute_to_twenty_scale(int32_t value);

// The value (1-20) the attribute must have for the block to reach the
// target ability; the attribute's own value when no services are installed.
int32_t get_attribute_for_ability(const PLAYER_ATTRIBUTE_BLOCK& block, uint8_t attribute, int32_t target_ability,
                                  int32_t length_value);

struct FIT_OPTIONS {
    int32_t stepping_offset = 0;
    bool fine_foot = false;
    uint8_t protected_attribute = 255;     // never lowered
    const uint8_t* marks = nullptr;        // 69 bytes, non-zero = marked
    uint8_t position_index = NO_POSITION_INDEX;
    int16_t* working_values = nullptr;     // 69 values to work on instead of the block's
    float* weights_out = nullptr;          // 69 weights of the chosen position
    uint8_t* chosen_position_out = nullptr;  // 255 when none was chosen
};
// Moves the weighted attributes of the chosen position in small uniform
// steps until their weighted level matches the level the target asks for.
// Leaves the block unchanged when no position qualifies or no services are
// installed.
void fit_attributes_to_ability(PLAYER_ATTRIBUTE_BLOCK& block, int32_t target_ability, const FIT_OPTIONS& options);

}  // namespace vhmatchshared
