#include "database/match_shared/squad_rule_types.h"

#include <array>
#include <bitset>
#include <initializer_list>
#include <utility>

#include "generic/dates/four_char_code.h"
#include "generic/streams/stream_values.h"

namespace vhmatchshared {

namespace {

constexpr size_t TYPE_COUNT = LAST_SQUAD_RULE_TYPE + 1;

// Inclusive ranges of codes; a single code is {n, n}.
using RANGES = std::initializer_list<std::pair<int, int>>;

struct TYPE_SET {
    TYPE_SET(RANGES ranges) {
        for (const auto& [first, last] : ranges)
            for (int code = first; code <= last; ++code) bits.set(static_cast<size_t>(code));
    }
    bool contains(int16_t type) const { return type >= 0 && type < static_cast<int>(TYPE_COUNT) && bits[static_cast<size_t>(type)]; }
    std::bitset<TYPE_COUNT> bits;
};

const TYPE_SET& player_types() {
    static const TYPE_SET set{
        {2, 7},     {16, 17},   {19, 20},   {22, 24},   {29, 29},   {32, 32},   {43, 44},   {47, 48},   {51, 51},
        {53, 54},   {56, 64},   {68, 68},   {73, 76},   {83, 83},   {88, 90},   {92, 92},   {94, 95},   {97, 99},
        {104, 105}, {113, 113}, {115, 115}, {117, 117}, {119, 123}, {125, 125}, {128, 129}, {131, 138}, {147, 147},
        {158, 162}, {168, 168}, {170, 171}, {178, 178}, {180, 185}, {187, 188}, {191, 192}, {194, 196}, {198, 198},
        {200, 200}, {203, 204}, {207, 207}, {210, 211}, {214, 216}, {222, 223}, {225, 229}, {231, 231}, {233, 233},
        {236, 236}, {240, 242}, {244, 246}, {249, 252}, {254, 255}, {259, 261}, {264, 264}, {268, 269}, {271, 271},
        {277, 280}, {282, 283}, {285, 288}, {290, 291}, {297, 302}, {305, 305}, {313, 313}, {317, 319}, {321, 323},
        {325, 331}, {342, 343}, {347, 347}, {349, 349}, {355, 355}, {360, 363}, {365, 365}, {369, 369}, {376, 376},
        {381, 392}, {398, 398}, {407, 416}, {421, 425}, {436, 437}, {439, 439}, {450, 459}, {462, 465}};
    return set;
}

const TYPE_SET& eleven_types() {
    static const TYPE_SET set{
        {2, 2},     {5, 5},     {29, 29},   {43, 44},   {48, 48},   {54, 54},   {56, 56},   {73, 73},   {94, 94},
        {99, 99},   {113, 113}, {121, 122}, {125, 125}, {128, 129}, {132, 132}, {134, 134}, {158, 162}, {171, 171},
        {178, 178}, {182, 184}, {187, 187}, {203, 203}, {210, 210}, {216, 216}, {222, 222}, {225, 226}, {236, 236},
        {246, 246}, {249, 251}, {254, 254}, {259, 261}, {271, 271}, {282, 282}, {286, 288}, {290, 291}, {297, 302},
        {317, 319}, {325, 330}, {369, 369}, {382, 382}, {398, 398}, {465, 465}};
    return set;
}

const TYPE_SET& starting_eleven_types() {
    static const TYPE_SET set{{121, 122}, {132, 132}, {216, 216}, {249, 251}, {317, 319},
                              {361, 361}, {369, 369}, {382, 382}, {398, 398}, {415, 416}};
    return set;
}

const TYPE_SET& foreign_types() {
    static const TYPE_SET set{
        {2, 4},     {21, 21},   {40, 40},   {52, 53},   {60, 60},   {65, 65},   {93, 93},   {114, 114}, {125, 126},
        {138, 138}, {178, 178}, {180, 180}, {182, 182}, {193, 193}, {198, 198}, {222, 222}, {227, 227}, {248, 248},
        {264, 264}, {281, 285}, {295, 295}, {309, 309}, {321, 321}, {323, 323}, {331, 331}, {350, 350}, {366, 368},
        {378, 378}, {392, 392}, {398, 398}, {424, 424}, {435, 435}, {460, 460}};
    return set;
}

const TYPE_SET& national_types() {
    static const TYPE_SET set{
        {10, 10},   {19, 20},   {25, 25},   {27, 27},   {46, 46},   {51, 51},   {61, 61},   {71, 71},   {77, 77},
        {79, 82},   {94, 94},   {104, 105}, {112, 113}, {119, 119}, {133, 134}, {190, 190}, {209, 209}, {212, 212},
        {229, 230}, {234, 235}, {246, 246}, {255, 255}, {260, 261}, {277, 277}, {306, 307}, {310, 310}, {314, 314},
        {317, 320}, {322, 322}, {326, 330}, {334, 334}, {347, 347}, {349, 349}, {355, 355}, {363, 363}, {420, 420},
        {422, 423}, {429, 430}};
    return set;
}

const TYPE_SET& non_eec_types() {
    static const TYPE_SET set{{5, 7}, {18, 18}, {83, 83}, {167, 167}, {181, 181}, {183, 183}, {272, 272}};
    return set;
}

// Per type: {lower, upper}, 255 for none.
using AGE_TABLE = std::array<std::array<uint8_t, 2>, TYPE_COUNT>;

void set_bound(AGE_TABLE& table, int bound, std::initializer_list<int> types, size_t side) {
    for (const int type : types) table[static_cast<size_t>(type)][side] = static_cast<uint8_t>(bound);
}

const AGE_TABLE& age_table() {
    static const AGE_TABLE table = [] {
        AGE_TABLE t;
        for (auto& entry : t) entry = {255, 255};
        constexpr size_t LOWER = 0;
        constexpr size_t UPPER = 1;
        t[58] = {19, 24};
        t[69] = {20, 20};
        t[115] = {18, 18};
        t[231] = {19, 19};
        t[308] = {18, 19};
        set_bound(t, 16, {280}, LOWER);
        set_bound(t, 18, {187, 188, 189, 204, 245}, LOWER);
        set_bound(t, 19, {24, 72, 162, 200, 211, 284, 285, 330, 422}, LOWER);
        set_bound(t, 20, {124, 137, 161, 180, 181, 182, 183, 192, 196, 248, 329}, LOWER);
        set_bound(t, 21, {17, 66, 67, 112, 116, 138, 160, 191, 194, 268, 309, 311, 328, 348, 421}, LOWER);
        set_bound(t, 22, {143, 147, 159, 168, 312, 314, 315, 316, 327, 366, 377, 426, 427}, LOWER);
        set_bound(t, 23, {45, 63, 80, 86, 101, 106, 158, 164, 195, 201, 205, 244, 265, 266, 326, 349, 367, 428},
                  LOWER);
        set_bound(t, 24, {144, 170, 171, 368}, LOWER);
        set_bound(t, 25, {107, 203, 378, 461, 462, 463}, LOWER);
        set_bound(t, 27, {108}, LOWER);
        set_bound(t, 28, {279}, LOWER);
        set_bound(t, 30, {313}, LOWER);
        set_bound(t, 33, {233}, LOWER);
        set_bound(t, 35, {354}, LOWER);
        set_bound(t, 17, {291}, UPPER);
        set_bound(t, 18, {32, 83, 184, 185, 186, 249, 302, 325}, UPPER);
        set_bound(t, 19, {54, 59, 97, 117, 139, 250, 261, 276, 290, 301, 423}, UPPER);
        set_bound(t, 20, {42, 43, 68, 92, 247, 251, 260, 277, 287, 300, 420}, UPPER);
        set_bound(t, 21, {16,  20,  29,  95,  98,  113, 121, 123, 127, 140, 190, 225, 226, 228, 236, 286,
                          317, 334, 347, 355, 369, 383, 386, 407, 416, 425, 433, 440, 445, 450, 455},
                  UPPER);
        set_bound(t, 22, {22,  44,  133, 134, 135, 141, 216, 271, 288, 299, 318, 322, 363,
                          374, 375, 376, 382, 387, 408, 415, 430, 432, 441, 446, 451, 456},
                  UPPER);
        set_bound(t, 23, {23,  41,  48,  81,  105, 120, 122, 199, 202, 206, 209, 246, 273, 274, 275,
                          298, 319, 361, 372, 373, 384, 388, 401, 404, 409, 412, 442, 447, 452, 457},
                  UPPER);
        set_bound(t, 24, {19,  56,  57,  142, 297, 370, 371, 385, 389, 402, 405, 410, 413, 443, 448, 453, 458, 465},
                  UPPER);
        set_bound(t, 25, {210, 379, 380, 381, 390, 391, 403, 406, 411, 414, 444, 449, 454, 459}, UPPER);
        set_bound(t, 30, {429}, UPPER);
        return t;
    }();
    return table;
}

constexpr uint32_t DONT_INCLUDE_SPACES = vhcore::make_four_char_code("dins");

bool type_in(int16_t type, std::initializer_list<int16_t> types) {
    for (const int16_t member : types)
        if (member == type) return true;
    return false;
}

bool list_has_type(const SQUAD_SELECTION_RULES& rules, std::initializer_list<int16_t> types) {
    for (const SQUAD_SELECTION_RULE* rule : rules)
        if (type_in(rule->type, types)) return true;
    return false;
}

bool is_kept_after_reduction(int16_t type) {
    return type_in(type, {2, 4, 5, 7, 94, 171, 182, 187, 203}) || (type >= 158 && type <= 162);
}

}  // namespace

SQUAD_SELECTION_RULE& init_squad_selection_rule(SQUAD_SELECTION_RULE& rule) {
    rule.conditions = {};
    rule.value = 1000;
    rule.type = -1;
    rule.comparison = 0;
    return rule;
}

bool is_player_squad_rule_type(int16_t type) { return player_types().contains(type); }
bool is_eleven_squad_rule_type(int16_t type) { return eleven_types().contains(type); }
bool is_starting_eleven_squad_rule_type(int16_t type) { return starting_eleven_types().contains(type); }
bool is_foreign_squad_rule_type(int16_t type) { return foreign_types().contains(type); }
bool is_national_squad_rule_type(int16_t type) { return national_types().contains(type); }
bool is_non_eec_squad_rule_type(int16_t type) { return non_eec_types().contains(type); }

bool get_squad_rule_type_ages(int16_t type, uint8_t& lower_age, uint8_t& upper_age) {
    lower_age = 255;
    upper_age = 255;
    if (type < 0 || type >= static_cast<int16_t>(TYPE_COUNT)) return false;
    const auto& entry = age_table()[static_cast<size_t>(type)];
    lower_age = entry[0];
    upper_age = entry[1];
    return lower_age != 255 || upper_age != 255;
}

bool squad_rule_count_passes(const SQUAD_SELECTION_RULE& rule, int32_t count, int8_t spare_places, bool strict) {
    const int8_t comparison = rule.comparison;
    if (comparison == 4 || comparison == 5) return true;
    if (!strict && (comparison == -2 || comparison == 2 || comparison == 3)) return true;
    if (type_in(rule.type, {337, 338, 342, 343, 355, 363})) return true;
    int64_t allowance = spare_places;
    for (const auto& condition : rule.conditions)
        if (condition.code == DONT_INCLUDE_SPACES) allowance = 0;
    if (allowance < 0) allowance = 0;
    const int64_t value = rule.value;
    switch (comparison) {
        case -1:
        case -2:
            return count <= value;
        case 1:
        case 2:
            return count + allowance >= value;
        case 0:
        case 3:
            return count <= value && value <= count + allowance;
        default:
            return false;
    }
}

bool is_maximum_squad_rule(const SQUAD_SELECTION_RULE& rule) { return rule.comparison == -1 || rule.comparison == -2; }

bool is_nation_homegrown_squad_rule(const SQUAD_SELECTION_RULE& rule) {
    return type_in(rule.type, {39, 146, 364, 365, 404, 405, 406});
}

int32_t get_wage_cap_rule_value(const SQUAD_SELECTION_RULES& rules) {
    for (const SQUAD_SELECTION_RULE* rule : rules)
        if (type_in(rule->type, {0, 70, 93, 110, 399})) return rule->value;
    return -1;
}

SQUAD_SELECTION_RULE* find_squad_rule_by_type(const SQUAD_SELECTION_RULES& rules, int16_t type, uint8_t* out_index) {
    for (size_t index = 0; index < rules.size(); ++index) {
        if (rules[index]->type != type) continue;
        if (out_index) *out_index = index < 255 ? static_cast<uint8_t>(index) : 255;
        return rules[index];
    }
    if (out_index) *out_index = 255;
    return nullptr;
}

void reduce_squad_selection_rules(SQUAD_SELECTION_RULES& rules) {
    for (size_t position = rules.size(); position-- > 0;) {
        SQUAD_SELECTION_RULE* rule = rules[position];
        if (rule->type == 18 || rule->type == 272) {
            if (!list_has_type(rules, {7, 5})) {
                rule->type = 7;
                if (rule->value > 10) rule->value = 10;
            }
        } else if (rule->type == 21 || rule->type == 180) {
            if (!list_has_type(rules, {4, 2, 398, 222, 424})) {
                rule->type = 4;
                if (rule->value > 10) rule->value = 10;
            }
        }
        if (is_kept_after_reduction(rule->type)) continue;
        vhcomps::free_squad_selection_rule(rule);
        rules.erase(rules.begin() + static_cast<std::ptrdiff_t>(position));
    }
}

bool write_squad_rule_conditions(const SQUAD_SELECTION_RULE& rule, vhcore::OUTPUT_STREAM& stream) {
    if (vhcore::write_uint8(stream, 2) != vhcore::STREAM_STATUS_GOOD) return false;
    for (const auto& condition : rule.conditions) {
        if (condition.code == 0) continue;
        if (vhcore::write_uint32(stream, condition.code) != vhcore::STREAM_STATUS_GOOD) return false;
        if (vhcore::write_int32(stream, condition.value) != vhcore::STREAM_STATUS_GOOD) return false;
    }
    return vhcore::write_uint32(stream, 0) == vhcore::STREAM_STATUS_GOOD;
}

bool read_squad_rule_conditions(SQUAD_SELECTION_RULE& rule, vhcore::INPUT_STREAM& stream) {
    rule.conditions = {};
    int8_t version = 0;
    if (vhcore::read_int8(stream, version) != vhcore::STREAM_STATUS_GOOD) return false;
    if (version < 2) {
        uint32_t code = 0;
        int32_t value = 0;
        if (vhcore::read_uint32(stream, code) != vhcore::STREAM_STATUS_GOOD) return false;
        if (vhcore::read_int32(stream, value) != vhcore::STREAM_STATUS_GOOD) return false;
        rule.conditions[0] = {code, value};
        return true;
    }
    for (auto& condition : rule.conditions) {
        uint32_t code = 0;
        if (vhcore::read_uint32(stream, code) != vhcore::STREAM_STATUS_GOOD) return false;
        if (code == 0) return true;
        int32_t value = 0;
        if (vhcore::read_int32(stream, value) != vhcore::STREAM_STATUS_GOOD) return false;
        condition = {code, value};
    }
    uint32_t fourth = 0;
    if (vhcore::read_uint32(stream, fourth) != vhcore::STREAM_STATUS_GOOD) return false;
    return fourth == 0;
}

}  // namespace vhmatchshared
