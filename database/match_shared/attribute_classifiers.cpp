#include "database/match_shared/attribute_classifiers.h"

#include <algorithm>
#include <cmath>
#include <array>
#include <utility>

namespace vhmatchshared {

namespace {

struct CLASS_CHANGE {
    uint8_t attribute;
    ATTRIBUTE_CLASS attribute_class;
};

struct DUTY_CHANGES {
    bool allowed;
    CLASS_CHANGE changes[12];
};

// Attribute lists end at the first 0.
struct ROLE_CLASSES {
    uint8_t role_bit;
    uint8_t key[16];
    uint8_t preferable[16];
    uint8_t low[4];
    DUTY_CHANGES duties[3];  // duty bits 21, 22, 23
};

constexpr ROLE_CLASSES ROLE_TABLE[] = {
// Generated from the role table: base classes, then the changes of each allowed duty.
    {7, {CROSSING, DRIBBLING, MOVEMENT, TECHNIQUE, ACCELERATION, PACE}, {PASSING, FIRST_TOUCH, AGILITY}, {},
     {{false, {}}, {true, {{WORK_RATE, PREFERABLE}, {STAMINA, PREFERABLE}}}, {true, {{ANTICIPATION, PREFERABLE}, {FLAIR, PREFERABLE}}}}},
    {9, {LONG_SHOTS, MOVEMENT, PASSING, ANTICIPATION, DECISIONS, FIRST_TOUCH, TECHNIQUE, FLAIR}, {DRIBBLING, VISION, AGILITY, COMPOSURE}, {},
     {{false, {}}, {true, {}}, {true, {{DRIBBLING, KEY}, {FINISHING, PREFERABLE}}}}},
    {10, {MOVEMENT, PASSING, DECISIONS, FIRST_TOUCH, TECHNIQUE, TEAM_WORK, COMPOSURE}, {FINISHING, VISION, ANTICIPATION, FLAIR, STRENGTH, BALANCE}, {},
     {{false, {}}, {true, {}}, {true, {{DRIBBLING, PREFERABLE}}}}},
    {11, {DRIBBLING, FINISHING, MOVEMENT, FIRST_TOUCH, TECHNIQUE, ACCELERATION, COMPOSURE}, {PASSING, ANTICIPATION, DECISIONS, WORK_RATE, STAMINA, PACE, BALANCE, AGILITY}, {},
     {{false, {}}, {false, {}}, {true, {}}}},
    {15, {PASSING, VISION, DECISIONS, FIRST_TOUCH, TECHNIQUE, TEAM_WORK, COMPOSURE}, {ANTICIPATION, POSITIONING, BALANCE}, {},
     {{true, {{TACKLING, PREFERABLE}}}, {true, {{MOVEMENT, PREFERABLE}}}, {false, {}}}},
    {16, {MOVEMENT, PASSING, TACKLING, TEAM_WORK, WORK_RATE, STAMINA}, {DRIBBLING, FINISHING, LONG_SHOTS, ANTICIPATION, DECISIONS, POSITIONING, FIRST_TOUCH, TECHNIQUE, ACCELERATION, STRENGTH, PACE, BALANCE, AGGRESSION, COMPOSURE}, {},
     {{false, {}}, {true, {}}, {false, {}}}},
    {17, {MOVEMENT, PASSING, VISION, DECISIONS, FIRST_TOUCH, TECHNIQUE, TEAM_WORK, COMPOSURE}, {DRIBBLING, ANTICIPATION, FLAIR, AGILITY}, {},
     {{false, {}}, {true, {}}, {true, {{DRIBBLING, KEY}, {ACCELERATION, PREFERABLE}}}}},
    {18, {HEADING, STRENGTH, JUMPING_REACH, BALANCE, BRAVERY}, {ANTICIPATION, DECISIONS, FIRST_TOUCH, AGGRESSION}, {FLAIR},
     {{false, {}}, {true, {{TEAM_WORK, KEY}, {FINISHING, PREFERABLE}, {MOVEMENT, PREFERABLE}, {COMPOSURE, PREFERABLE}}}, {true, {{FINISHING, KEY}, {MOVEMENT, KEY}, {COMPOSURE, KEY}, {TEAM_WORK, PREFERABLE}}}}},
    {19, {FINISHING, MOVEMENT, ANTICIPATION, COMPOSURE}, {HEADING, DECISIONS, FIRST_TOUCH, TECHNIQUE, ACCELERATION}, {VISION},
     {{false, {}}, {false, {}}, {true, {}}}},
    {20, {DRIBBLING, HEADING, MOVEMENT, ANTICIPATION, FIRST_TOUCH, TECHNIQUE, ACCELERATION, STRENGTH, AGILITY, COMPOSURE}, {TEAM_WORK, WORK_RATE, STAMINA, PACE, JUMPING_REACH, BALANCE}, {},
     {{false, {}}, {true, {{LONG_SHOTS, KEY}, {PASSING, KEY}, {VISION, KEY}, {DECISIONS, KEY}, {FINISHING, PREFERABLE}}}, {true, {{FINISHING, KEY}, {LONG_SHOTS, PREFERABLE}, {PASSING, PREFERABLE}, {VISION, PREFERABLE}, {DECISIONS, PREFERABLE}}}}},
    {27, {DRIBBLING, MOVEMENT, FIRST_TOUCH, TECHNIQUE, ACCELERATION, BALANCE, AGILITY}, {LONG_SHOTS, ANTICIPATION, FLAIR, PACE, COMPOSURE}, {},
     {{false, {}}, {true, {{PASSING, KEY}, {FINISHING, PREFERABLE}, {VISION, PREFERABLE}}}, {true, {{FINISHING, KEY}, {PASSING, PREFERABLE}}}}},
    {28, {TACKLING, ANTICIPATION, TEAM_WORK, WORK_RATE, STAMINA, AGGRESSION}, {MARKING, STRENGTH, PACE, BRAVERY, AGILITY, CONCENTRATION}, {},
     {{true, {{POSITIONING, PREFERABLE}}}, {true, {{PASSING, PREFERABLE}}}, {false, {}}}},
    {30, {MOVEMENT, TECHNIQUE, TEAM_WORK, WORK_RATE, STAMINA}, {DRIBBLING, MARKING, TACKLING, DECISIONS, FIRST_TOUCH, ACCELERATION, AGGRESSION, CONCENTRATION}, {VISION, FLAIR},
     {{true, {{ANTICIPATION, KEY}, {POSITIONING, KEY}, {CROSSING, PREFERABLE}}}, {true, {{CROSSING, KEY}, {PASSING, PREFERABLE}, {ANTICIPATION, PREFERABLE}, {POSITIONING, PREFERABLE}, {COMPOSURE, PREFERABLE}}}, {false, {}}}},
    {31, {ANTICIPATION, TEAM_WORK, WORK_RATE, STAMINA, PACE, BRAVERY, AGGRESSION}, {DECISIONS, FIRST_TOUCH, BALANCE, AGILITY, CONCENTRATION}, {},
     {{true, {{DECISIONS, KEY}, {ACCELERATION, KEY}, {STRENGTH, PREFERABLE}, {COMPOSURE, PREFERABLE}, {DRIBBLING, LOW_IS_BETTER}, {FINISHING, LOW_IS_BETTER}, {VISION, LOW_IS_BETTER}, {TECHNIQUE, LOW_IS_BETTER}, {FLAIR, LOW_IS_BETTER}}}, {true, {{DECISIONS, KEY}, {ACCELERATION, KEY}, {MOVEMENT, PREFERABLE}, {PASSING, PREFERABLE}, {STRENGTH, PREFERABLE}, {COMPOSURE, PREFERABLE}, {DRIBBLING, LOW_IS_BETTER}, {FINISHING, LOW_IS_BETTER}, {VISION, LOW_IS_BETTER}, {TECHNIQUE, LOW_IS_BETTER}, {FLAIR, LOW_IS_BETTER}}}, {true, {{MOVEMENT, KEY}, {ACCELERATION, KEY}, {FINISHING, PREFERABLE}, {STRENGTH, PREFERABLE}, {COMPOSURE, PREFERABLE}}}}},
    {32, {DRIBBLING, MOVEMENT, PASSING, VISION, DECISIONS, FIRST_TOUCH, TECHNIQUE, FLAIR, ACCELERATION, COMPOSURE}, {FINISHING, ANTICIPATION, BALANCE, AGILITY}, {WORK_RATE},
     {{false, {}}, {false, {}}, {true, {}}}},
    {33, {MARKING, TACKLING, ANTICIPATION, DECISIONS, POSITIONING, CONCENTRATION}, {TEAM_WORK, STRENGTH, COMPOSURE}, {},
     {{true, {}}, {false, {}}, {false, {}}}},
    {37, {PASSING, VISION, DECISIONS, FIRST_TOUCH, TECHNIQUE, COMPOSURE}, {DRIBBLING, MOVEMENT, ANTICIPATION, FLAIR, TEAM_WORK, AGILITY}, {WORK_RATE},
     {{false, {}}, {true, {}}, {false, {}}}},
    {39, {MOVEMENT, PASSING, VISION, DECISIONS, FIRST_TOUCH, TECHNIQUE, FLAIR, TEAM_WORK, COMPOSURE}, {DRIBBLING, LONG_SHOTS, ANTICIPATION, BALANCE}, {POSITIONING},
     {{false, {}}, {true, {}}, {false, {}}}},
    {40, {DRIBBLING, MOVEMENT, PASSING, VISION, DECISIONS, FIRST_TOUCH, TECHNIQUE, ACCELERATION, AGILITY, COMPOSURE}, {FINISHING, ANTICIPATION, FLAIR, TEAM_WORK, BALANCE}, {JUMPING_REACH},
     {{false, {}}, {true, {}}, {false, {}}}},
    {41, {DRIBBLING, FINISHING, MOVEMENT, ANTICIPATION, FIRST_TOUCH, ACCELERATION, COMPOSURE}, {PASSING, DECISIONS, TECHNIQUE, WORK_RATE, STAMINA, PACE, BALANCE, AGILITY, CONCENTRATION}, {},
     {{false, {}}, {false, {}}, {true, {}}}},
    {42, {HEADING, STRENGTH, JUMPING_REACH, BRAVERY}, {CROSSING, ANTICIPATION, FIRST_TOUCH, WORK_RATE, STAMINA, BALANCE}, {DRIBBLING, VISION, FLAIR},
     {{false, {}}, {true, {{TEAM_WORK, KEY}, {MOVEMENT, PREFERABLE}, {FINISHING, LOW_IS_BETTER}}}, {true, {{MOVEMENT, KEY}, {FINISHING, PREFERABLE}, {TEAM_WORK, PREFERABLE}}}}},
    {43, {PASSING, VISION, DECISIONS, FIRST_TOUCH, TECHNIQUE, TEAM_WORK, COMPOSURE}, {AGILITY}, {},
     {{false, {}}, {true, {{DRIBBLING, PREFERABLE}, {MOVEMENT, PREFERABLE}}}, {true, {{DRIBBLING, KEY}, {MOVEMENT, KEY}, {ANTICIPATION, PREFERABLE}, {FLAIR, PREFERABLE}, {ACCELERATION, PREFERABLE}}}}},
    {44, {PASSING, TACKLING, DECISIONS, TEAM_WORK, WORK_RATE}, {FIRST_TOUCH, AGILITY, CONCENTRATION}, {},
     {{true, {{MARKING, KEY}, {ANTICIPATION, KEY}, {POSITIONING, KEY}, {DRIBBLING, PREFERABLE}, {MOVEMENT, PREFERABLE}, {TECHNIQUE, PREFERABLE}, {ACCELERATION, PREFERABLE}, {STAMINA, PREFERABLE}}}, {true, {{MARKING, KEY}, {MOVEMENT, KEY}, {STAMINA, KEY}, {DRIBBLING, PREFERABLE}, {ANTICIPATION, PREFERABLE}, {POSITIONING, PREFERABLE}, {TECHNIQUE, PREFERABLE}, {ACCELERATION, PREFERABLE}, {COMPOSURE, PREFERABLE}}}, {true, {{DRIBBLING, KEY}, {MARKING, KEY}, {MOVEMENT, KEY}, {TECHNIQUE, KEY}, {ACCELERATION, KEY}, {STAMINA, KEY}, {LONG_SHOTS, PREFERABLE}, {ANTICIPATION, PREFERABLE}, {POSITIONING, PREFERABLE}, {FLAIR, PREFERABLE}, {PACE, PREFERABLE}, {COMPOSURE, PREFERABLE}}}}},
    {45, {FINISHING, MOVEMENT, ANTICIPATION, DECISIONS, BALANCE, COMPOSURE, CONCENTRATION}, {FIRST_TOUCH, TECHNIQUE, WORK_RATE, ACCELERATION, STAMINA}, {},
     {{false, {}}, {false, {}}, {true, {}}}},
    {46, {MOVEMENT, PASSING, VISION, ANTICIPATION, DECISIONS, FIRST_TOUCH, TECHNIQUE, TEAM_WORK, WORK_RATE, ACCELERATION, STAMINA, COMPOSURE}, {DRIBBLING, LONG_SHOTS, POSITIONING, PACE, BALANCE, AGILITY, CONCENTRATION}, {TACKLING},
     {{false, {}}, {true, {}}, {false, {}}}},
    {47, {MOVEMENT, PASSING, DECISIONS, TECHNIQUE, WORK_RATE, ACCELERATION}, {DRIBBLING, LONG_SHOTS, TACKLING, VISION, ANTICIPATION, FIRST_TOUCH, STAMINA, BALANCE, COMPOSURE}, {},
     {{false, {}}, {true, {}}, {true, {{DRIBBLING, KEY}, {VISION, KEY}, {FINISHING, PREFERABLE}, {FLAIR, PREFERABLE}, {TACKLING, NOT_RATED}}}}},
    {48, {PASSING, TACKLING, DECISIONS, POSITIONING, FIRST_TOUCH, TEAM_WORK, STAMINA}, {MOVEMENT, VISION, ANTICIPATION, TECHNIQUE, WORK_RATE, COMPOSURE, CONCENTRATION}, {},
     {{false, {}}, {true, {}}, {false, {}}}},
    {49, {DRIBBLING, MOVEMENT, PASSING, TECHNIQUE, ACCELERATION}, {CROSSING, LONG_SHOTS, VISION, DECISIONS, FIRST_TOUCH, PACE, COMPOSURE}, {},
     {{false, {}}, {true, {{WORK_RATE, PREFERABLE}, {STAMINA, PREFERABLE}, {AGILITY, PREFERABLE}}}, {true, {{AGILITY, KEY}, {ANTICIPATION, PREFERABLE}, {FLAIR, PREFERABLE}}}}},
    {50, {MARKING, MOVEMENT, PASSING, TACKLING, POSITIONING, WORK_RATE, STAMINA, PACE}, {FINISHING, LONG_SHOTS, ANTICIPATION, DECISIONS, FIRST_TOUCH, ACCELERATION, STRENGTH, BALANCE, COMPOSURE, CONCENTRATION}, {},
     {{false, {}}, {true, {}}, {true, {{FINISHING, KEY}, {LONG_SHOTS, KEY}, {ANTICIPATION, KEY}, {MARKING, PREFERABLE}}}}},
};

constexpr int ROLE_COUNT = static_cast<int>(std::size(ROLE_TABLE));

struct CLASS_MASKS {
    uint64_t key = 0, preferable = 0, low = 0;
};

constexpr uint64_t attribute_bit(uint8_t attribute) { return uint64_t{1} << (attribute - CROSSING); }

template <size_t N>
constexpr uint64_t mask_of(const uint8_t (&list)[N]) {
    uint64_t mask = 0;
    for (size_t i = 0; i < N && list[i] != 0; ++i) mask |= attribute_bit(list[i]);
    return mask;
}

// The masks without a duty (duty_slot -1) or with duty 21, 22 or 23 (0-2);
// a duty the role does not allow keeps the masks without a duty.
constexpr CLASS_MASKS masks_for(const ROLE_CLASSES& role, int duty_slot) {
    CLASS_MASKS m{mask_of(role.key), mask_of(role.preferable), mask_of(role.low)};
    if (duty_slot < 0 || !role.duties[duty_slot].allowed) return m;
    for (const CLASS_CHANGE& change : role.duties[duty_slot].changes) {
        if (change.attribute == 0) break;
        const uint64_t bit = attribute_bit(change.attribute);
        m.key &= ~bit;
        m.preferable &= ~bit;
        m.low &= ~bit;
        if (change.attribute_class == KEY) m.key |= bit;
        if (change.attribute_class == PREFERABLE) m.preferable |= bit;
        if (change.attribute_class == LOW_IS_BETTER) m.low |= bit;
    }
    return m;
}

struct ROLE_MASKS {
    CLASS_MASKS by_duty[4];  // no duty, 21, 22, 23
};

constexpr auto build_masks() {
    std::array<ROLE_MASKS, ROLE_COUNT> masks{};
    for (int r = 0; r < ROLE_COUNT; ++r) {
        for (int d = 0; d < 4; ++d) masks[r].by_duty[d] = masks_for(ROLE_TABLE[r], d - 1);
    }
    return masks;
}

constexpr auto ROLE_MASK_TABLE = build_masks();

constexpr int row_of(int role_bit) {
    for (int r = 0; r < ROLE_COUNT; ++r) {
        if (ROLE_TABLE[r].role_bit == role_bit) return r;
    }
    return -1;
}

// 0 no duty, 1-3 duties 21-23.
int duty_slot(ROLE_SET roles, int32_t sub_duty) {
    if (roles & role_bit(DUTY_DEFEND)) return 1;
    if (roles & role_bit(DUTY_SUPPORT)) return 2;
    if (roles & role_bit(DUTY_ATTACK)) return 3;
    if (roles & role_bit(DUTY_WITH_SUB_DUTY)) {
        if (sub_duty == 1 || sub_duty == 2) return 1;
        if (sub_duty == 6 || sub_duty == 7) return 3;
        return 2;
    }
    return 0;
}

template <int ROLE_BIT>
ATTRIBUTE_CLASS classify(uint8_t attribute, ROLE_SET roles, int32_t sub_duty) {
    constexpr int row = row_of(ROLE_BIT);
    static_assert(row >= 0, "a classifier of this file");
    if (attribute < CROSSING || attribute > CONCENTRATION) return NOT_RATED;
    const CLASS_MASKS& m = ROLE_MASK_TABLE[row].by_duty[duty_slot(roles, sub_duty)];
    const uint64_t bit = attribute_bit(attribute);
    if (m.key & bit) return KEY;
    if (m.preferable & bit) return PREFERABLE;
    if (m.low & bit) return LOW_IS_BETTER;
    return NOT_RATED;
}

template <int... BITS>
constexpr std::array<ROLE_ATTRIBUTE_CLASSIFIER, 64> classifier_table(std::integer_sequence<int, BITS...>) {
    std::array<ROLE_ATTRIBUTE_CLASSIFIER, 64> table{};
    ((table[BITS] = &classify<BITS>), ...);
    return table;
}

constexpr auto CLASSIFIERS = classifier_table(
    std::integer_sequence<int, 7, 9, 10, 11, 15, 16, 17, 18, 19, 20, 27, 28, 30, 31, 32, 33, 37, 39, 40, 41, 42, 43,
                          44, 45, 46, 47, 48, 49, 50>{});

constexpr POSITION_MASK RATING_MASKS[15] = {0x1,   0x2,    0x8,    0x10,   0x4,  0x80, 0x200, 0x400,
                                            0x100, 0x1000, 0x2000, 0x800, 0x4000, 0x40, 0x20};

// The factor of a position rating, also used to scale forced abilities.
int32_t position_factor(int32_t rating) {
    static constexpr int32_t LADDER[] = {1, 1, 1, 1, 8, 24, 40, 56, 64, 72, 80, 84, 88, 92, 94, 96, 98, 99, 100};
    if (rating >= 18) return 100;
    if (rating <= 3) return 1;
    return LADDER[rating];
}

int32_t round_half_away(double value) { return static_cast<int32_t>(value < 0 ? -std::floor(-value + 0.5) : std::floor(value + 0.5)); }

int positive_mod(int64_t value, int32_t divisor) {
    const int64_t r = value % divisor;
    return static_cast<int>(r < 0 ? r + divisor : r);
}

}  // namespace

POSITION_MASK rating_position_mask(uint8_t rating_index) { return rating_index < 15 ? RATING_MASKS[rating_index] : 0; }

ROLE_ATTRIBUTE_CLASSIFIER get_attribute_classifier_for_role_bit(int role_bit_index) {
    return role_bit_index >= 0 && role_bit_index < 64 ? CLASSIFIERS[static_cast<size_t>(role_bit_index)] : nullptr;
}

int32_t attribute_to_twenty_scale(int32_t value) { return std::clamp((value + 2) / 5, 1, 20); }

int32_t get_attribute_for_ability(const PLAYER_ATTRIBUTE_BLOCK& block, uint8_t attribute, int32_t target_ability,
                                  int32_t length_value) {
    if (attribute >= 69) return 1;
    PLAYER_ATTRIBUTE_BLOCK copy = block;
    int32_t lo = copy.values[attribute];
    int32_t hi = 100;
    const ROLE_ABILITY_SERVICES* services = get_role_ability_services();
    if (services && lo <= 99) {
        while (lo < hi) {
            const int32_t mid = (lo + hi) / 2;
            copy.values[attribute] = static_cast<int8_t>(mid);
            const int32_t a = services->compute_attribute_ability(copy, length_value, NO_POSITION_INDEX);
            copy.values[attribute] = static_cast<int8_t>(mid + 1);
            const int32_t b = services->compute_attribute_ability(copy, length_value, NO_POSITION_INDEX);
            if ((a == target_ability && b >= target_ability) || (a < target_ability && b > target_ability)) {
                lo = mid;
                break;
            }
            if (a > target_ability)
                hi = mid - 1;
            else
                lo = mid + 1;
        }
    }
    return std::clamp(lo / 5, 1, 20);
}

void fit_attributes_to_ability(PLAYER_ATTRIBUTE_BLOCK& block, int32_t target_ability, const FIT_OPTIONS& options) {
    if (options.chosen_position_out) *options.chosen_position_out = NO_POSITION_INDEX;
    const ROLE_ABILITY_SERVICES* services = get_role_ability_services();
    if (!services) return;
    auto rating = [&](int p) { return static_cast<int32_t>(block.values[p]); };

    // 1. The position to fit for.
    int chosen = -1;
    if (options.position_index < 15 && rating(options.position_index) >= 12) {
        chosen = options.position_index;
    } else if (rating(RATING_GOALKEEPER) >= 15) {
        chosen = RATING_GOALKEEPER;
    } else {
        static constexpr int ORDER[] = {0, 4, 2, 3, 14, 13, 5, 8, 6, 7, 11, 9, 10, 12};
        bool qualified = false;
        int32_t best_ability = 0, best_rating = 0;
        for (const int p : ORDER) {
            const int32_t r = rating(p);
            if (r >= 12) {
                const int32_t ability = services->compute_attribute_ability(block, 0, static_cast<uint8_t>(p));
                if (!qualified || ability >= best_ability) {
                    chosen = p;
                    best_ability = ability;
                    qualified = true;
                }
            } else if (!qualified && r > 0 && r >= best_rating) {
                chosen = p;
                best_rating = r;
            }
        }
    }
    if (chosen < 0) return;
    if (options.chosen_position_out) *options.chosen_position_out = static_cast<uint8_t>(chosen);

    // 2.-4. Position factor, versatility and weights.
    const int32_t factor = position_factor(rating(chosen));
    int32_t rating_sum = 0;
    POSITION_MASK versatile = 0;
    for (int p = 0; p < 15; ++p) {
        if (p == RATING_SWEEPER) continue;
        if (rating(p) >= 10) rating_sum += rating(p) - 10;
        if (rating(p) >= 15) versatile |= RATING_MASKS[p];
    }
    int32_t groups = 0, sides = 0;
    const int32_t flexibility = services->get_position_flexibility(rating_sum, versatile, groups, sides);
    POSITION_ATTRIBUTE_WEIGHTS weights;
    services->get_position_attribute_weights(block, weights, static_cast<uint8_t>(chosen));
    if (options.weights_out) std::copy(std::begin(weights.weights), std::end(weights.weights), options.weights_out);

    int16_t own_values[69];
    int16_t* values = options.working_values;
    if (!values) {
        for (int i = 0; i < 69; ++i) own_values[i] = block.values[i];
        values = own_values;
    }

    // 6. The level the target asks for.
    const double k = std::clamp(100.0 / factor, 0.75, 1.25);
    double t = std::clamp(target_ability * k, 1.0, 200.0);
    t -= std::min(flexibility / 3.0, t / 4.0);
    const double wanted_level = (t / 20.0 + 6.0) * 5.0;
    double weight_sum = 0;
    int weighted = 0;
    for (int i = 0; i < 69; ++i) {
        if (weights.weights[i] != 0) {
            weight_sum += weights.weights[i];
            ++weighted;
        }
    }
    if (weighted == 0 || weight_sum == 0) return;
    const double tolerance = weight_sum / weighted * 3.75;

    // 5. Marks.
    bool use_marks = false;
    if (options.marks) {
        int marked = 0, unmarked = 0;
        double unmarked_sum = 0, unmarked_weight = 0;
        for (int i = 0; i < 69; ++i) {
            if (weights.weights[i] == 0) continue;
            if (options.marks[i]) {
                ++marked;
            } else {
                ++unmarked;
                unmarked_sum += weights.weights[i] * values[i];
                unmarked_weight += weights.weights[i];
            }
        }
        use_marks = !(marked < unmarked && marked <= 10 && unmarked > 0);
        const double average = unmarked_weight != 0 ? unmarked_sum / unmarked_weight : 0;
        if (use_marks && average < 0.75 * wanted_level && unmarked > 4) use_marks = false;
    }

    // 7. Step until the weighted level matches.
    int32_t previous = 0;
    for (int n = 1; n <= 1000; ++n) {
        double plain = 0, over = 0, under = 0;
        for (int i = 0; i < 69; ++i) {
            const double w = weights.weights[i];
            if (w == 0) continue;
            plain += w * values[i];
            const double d = (values[i] - wanted_level) * w / 5.0;
            if (d > tolerance) over += d - tolerance;
            if (d < -tolerance) under += -d - tolerance;
        }
        const double level = (plain + 3.75 * (over - under)) / weight_sum;
        const int32_t limit = n / 10 < 5 ? 5 - n / 10 : 1;
        int32_t step = std::clamp(round_half_away(wanted_level - level), -limit, limit);
        if (step == 0) break;
        bool sparse = false;
        if (n > 1) {
            if (std::abs(step - previous) > 5) step /= 2;
            if (std::abs(step) > std::abs(previous)) step = step < 0 ? -std::abs(previous) : std::abs(previous);
            if (step == -previous && step != 0) {
                if (std::abs(step) == 1)
                    sparse = true;
                else
                    step += step > 0 ? -1 : 1;
            }
            if (step == 0) break;
        }
        const int32_t every = positive_mod(static_cast<int64_t>(plain) + n, 4) + 2;
        for (int i = 0; i < 69; ++i) {
            if (weights.weights[i] == 0) continue;
            if (sparse && positive_mod(i, every) != positive_mod(options.stepping_offset - i, every)) continue;
            int32_t move = step;
            if (i == LEFT_FOOT || i == RIGHT_FOOT)
                move = options.fine_foot ? step / 20 : step / 5;
            else if (i == LEADERSHIP || i == BRAVERY || i == VERSATILITY)
                move = step / 2;
            if (move < 0) {
                if (i == options.protected_attribute) continue;
                if (n <= 2 && use_marks && !options.marks[i]) continue;
            }
            values[i] = static_cast<int16_t>(std::clamp<int32_t>(values[i] + move, 1, 100));
        }
        previous = step;
    }

    // 8. Back into the block.
    for (int i = 0; i < 69; ++i) block.values[i] = static_cast<int8_t>(std::clamp<int32_t>(values[i], 1, 100));
}

}  // namespace vhmatchshared
