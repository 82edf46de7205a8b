#pragma once
// How hard two candidate outfits are to tell apart. A TEAM_KIT_COMBINATION
// is one outfit of one team; its clash score against another is low when the
// two are easy to tell apart and INT32_MAX when the pair may never be worn.
// Every constant and every float step here is behaviour: the kit choice and
// the club record compare the scores with fixed thresholds.
#include <array>
#include <cstdint>
#include <limits>

#include "database/records/kit_colours.h"
#include "database/records/record_pool.h"

namespace db {

// A kit part's colours: foreground, background, outline, the fourth and
// fifth (print) colours and the style byte, read signed.
using KIT_PART_COLOURS = KIT_COLOURS;

inline constexpr int32_t FORBIDDEN_CLASH_SCORE = std::numeric_limits<int32_t>::max();

// Uses of a kit part for the dominant-colour and two-colour tests.
inline constexpr uint8_t KIT_USE_SHIRT = 0;
inline constexpr uint8_t KIT_USE_SHORTS = 1;
inline constexpr uint8_t KIT_USE_SOCKS = 2;

// Tests of get_colour_clash_score.
inline constexpr uint8_t CLASH_TEST_SHIRT = 0x01;
inline constexpr uint8_t CLASH_TEST_SHORTS = 0x02;
inline constexpr uint8_t CLASH_TEST_SOCKS = 0x04;
inline constexpr uint8_t CLASH_TEST_TWO_COLOURS = 0x08;
inline constexpr uint8_t CLASH_TEST_NEAR_WHITE_A = 0x10;
inline constexpr uint8_t CLASH_TEST_NEAR_WHITE_B = 0x20;

bool is_near_white(uint32_t colour);
// 0.2126 R + 0.7152 G + 0.0722 B in single precision.
float colour_luminance(uint32_t colour);
bool are_both_near_white(uint32_t a, uint32_t b);
// The part's background, or its foreground when the background is the
// part's dominant colour as a shirt.
uint32_t get_second_colour(const KIT_PART_COLOURS& part);
// Styles seen almost as their dominant colour: 2, 7, 13, 15, 16, 34, and 9
// unless the background is near-white.
bool is_narrow_pattern_style(const KIT_PART_COLOURS& part);
// Styles 3, 6, 9, 24, 34, 37, 41, 44 and 51.
bool is_light_pattern_style(int8_t style);

struct TEAM_KIT_COMBINATION;

// Colour `colour` against the parts of `opponent` that `tests` names, with
// weight `weight`; `difference`, when given, receives 100 and then the
// smallest difference the general likeness test reported.
int32_t get_colour_clash_score(uint32_t colour, const TEAM_KIT_COMBINATION& opponent, uint8_t weight, uint8_t tests,
                               int32_t* difference);

// One candidate outfit (pool "TEAM_KIT_COMBINATION", 50 a page, pages kept).
struct TEAM_KIT_COMBINATION {
    static constexpr RECORD_CLASS_SPEC spec{
        .pool_name = "TEAM_KIT_COMBINATION", .first_page = 50, .later_pages = 50, .thread_safe = true};
    static constexpr size_t SLOT_PART_3 = 0;
    static constexpr size_t SLOT_PART_2 = 1;
    static constexpr size_t SLOT_SHIRT = 2;
    static constexpr size_t SLOT_SHORTS = 3;
    static constexpr size_t SLOT_SOCKS = 4;
    // The part indexes of the default combinations.
    static constexpr int8_t DEFAULT_KIT_INDEX = -2;

    const KIT_PART_COLOURS& shirt() const { return parts[SLOT_SHIRT]; }
    const KIT_PART_COLOURS& shorts() const { return parts[SLOT_SHORTS]; }
    const KIT_PART_COLOURS& socks() const { return parts[SLOT_SOCKS]; }

    int32_t get_clash_score(const TEAM_KIT_COMBINATION& other, bool allow_both_first_shirts,
                            bool allow_first_against_other, bool soften_socks, bool shirt_only,
                            bool forbid_part3_clash, bool two_colour_detail, bool forbid_part2_clash,
                            int32_t* difference) const;
    // The two special cases; `score` changes only when one applies.
    bool check_special_clash(const TEAM_KIT_COMBINATION& other, int32_t& score) const;

    std::array<KIT_PART_COLOURS, 5> parts{};
    int16_t bias = 0;
    int8_t kit_index = 0;
    int8_t shirt_kit_index = 0;
    int8_t shorts_kit_index = 0;
    int8_t socks_kit_index = 0;
    uint8_t shirt_emphasis = 0;  // 1: the foreground counts, 2: the background
    bool main_shirt = false;
    bool main_shorts = false;
    bool main_socks = false;
};

TEAM_KIT_COMBINATION* allocate_kit_combination();
void free_kit_combination(TEAM_KIT_COMBINATION* combination);

}  // namespace db
