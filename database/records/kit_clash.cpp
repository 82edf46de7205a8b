#include "database/records/kit_clash.h"

#include <algorithm>
#include <cmath>

namespace db {

namespace {

bool similar(uint32_t a, uint32_t b, uint8_t mode) { return colours_clash(a, b, mode, 0, nullptr); }

uint32_t dominant(const KIT_PART_COLOURS& part, uint8_t use) { return part.main_colour(use); }

bool two_coloured(const KIT_PART_COLOURS& part, uint8_t use) { return part.uses_second_colour(use); }

float lightness(uint32_t colour) { return rgb_to_hsl(colour).lightness; }

bool all_zero(const KIT_PART_COLOURS& part) {
    return part.foreground == 0 && part.background == 0 && part.outline == 0;
}

bool same_shirt(const KIT_PART_COLOURS& a, const KIT_PART_COLOURS& b) {
    return a.foreground == b.foreground && a.background == b.background && a.outline == b.outline &&
           a.style == b.style;
}

// A two-coloured shirt asks for the detailed comparison unless it is a
// light pattern with a near-white colour.
bool asks_for_detail(const KIT_PART_COLOURS& shirt) {
    if (!two_coloured(shirt, KIT_USE_SHIRT)) return false;
    return !(is_light_pattern_style(static_cast<int8_t>(shirt.style)) &&
             (is_near_white(shirt.background) || is_near_white(shirt.foreground)));
}

// The shirt colour of one side the detailed path works with. `mirror` is
// the other side; a look of both shirt colours on the other's shirt and
// shorts gives 200 at once.
struct SHIRT_VIEW {
    uint32_t colour = 0;
    uint32_t mixed = 0;  // with the shorts; 0 without shorts
    bool forbidden = false;
};

SHIRT_VIEW view_shirt(const TEAM_KIT_COMBINATION& side, const TEAM_KIT_COMBINATION& other, bool narrow_when_two) {
    SHIRT_VIEW view;
    const KIT_PART_COLOURS& shirt = side.shirt();
    const uint32_t main = dominant(shirt, KIT_USE_SHIRT);
    const uint32_t second = get_second_colour(shirt);
    const bool two = two_coloured(shirt, KIT_USE_SHIRT);
    view.colour = main;
    if (two) {
        view.colour = mix_colours(main, second, 0.5);
        const uint32_t other_shirt = dominant(other.shirt(), KIT_USE_SHIRT);
        const uint32_t other_shorts = dominant(other.shorts(), KIT_USE_SHIRT);
        if ((similar(main, other_shirt, 0) && similar(second, other_shorts, 0)) ||
            (similar(main, other_shorts, 0) && similar(second, other_shirt, 0))) {
            view.forbidden = true;
            return view;
        }
    }
    if (is_narrow_pattern_style(shirt) && (narrow_when_two || !two)) view.colour = mix_colours(main, second, 0.05);
    if (!all_zero(side.shorts())) {
        uint32_t shorts = dominant(side.shorts(), KIT_USE_SHIRT);
        if (two_coloured(side.shorts(), KIT_USE_SHORTS)) shorts = mix_colours(shorts, get_second_colour(side.shorts()), 0.5);
        view.mixed = mix_colours(view.colour, shorts, 0.5);
    }
    return view;
}

int32_t finish(int32_t result, const TEAM_KIT_COMBINATION& a, const TEAM_KIT_COMBINATION& b,
               bool allow_both_first_shirts, bool allow_first_against_other) {
    if (!allow_both_first_shirts && a.shirt_kit_index == 0 && b.shirt_kit_index == 0) result += 100000;
    if (!allow_first_against_other && a.shirt_kit_index == 0 && b.shirt_kit_index != 0) result += 100000;
    return std::max(result, 0);
}

}  // namespace

bool is_near_white(uint32_t colour) { return red_of(colour) >= 221 && green_of(colour) >= 221 && blue_of(colour) >= 221; }

float colour_luminance(uint32_t colour) {
    return 0.2126f * static_cast<float>(red_of(colour)) + 0.7152f * static_cast<float>(green_of(colour)) +
           0.0722f * static_cast<float>(blue_of(colour));
}

bool are_both_near_white(uint32_t a, uint32_t b) { return is_near_white(a) && is_near_white(b); }

uint32_t get_second_colour(const KIT_PART_COLOURS& part) {
    return dominant(part, KIT_USE_SHIRT) == part.background ? part.foreground : part.background;
}

bool is_light_pattern_style(int8_t style) {
    switch (style) {
        case 3: case 6: case 9: case 24: case 34: case 37: case 41: case 44: case 51:
            return true;
        default:
            return false;
    }
}

bool is_narrow_pattern_style(const KIT_PART_COLOURS& part) {
    switch (static_cast<int8_t>(part.style)) {
        case 2: case 7: case 13: case 15: case 16: case 34:
            return true;
        case 9:
            return !is_near_white(part.background);
        default:
            return false;
    }
}

int32_t get_colour_clash_score(uint32_t colour, const TEAM_KIT_COMBINATION& opponent, uint8_t weight, uint8_t tests,
                               int32_t* difference) {
    if (difference) *difference = 100;
    const int32_t w = weight;
    // The general likeness test, keeping the smallest difference it reports.
    const auto like = [difference](uint32_t a, uint32_t b) {
        int32_t reported = 100;
        const bool result = colours_clash(a, b, 0, 0, &reported);
        if (difference && reported < *difference) *difference = reported;
        return result;
    };
    const bool detail = (tests & CLASH_TEST_TWO_COLOURS) != 0;
    int32_t r = 0;

    if (tests & CLASH_TEST_SHIRT) {
        const KIT_PART_COLOURS& shirt = opponent.shirt();
        const uint32_t d = dominant(shirt, KIT_USE_SHIRT);
        const uint32_t o = get_second_colour(shirt);
        if (detail && two_coloured(shirt, KIT_USE_SHIRT)) {
            const bool m = like(colour, d);
            bool near_d = false;
            int32_t bonus = 0;
            if (m) {
                r = w + 60;
                near_d = is_near_white(d);
            } else {
                r = 0;
                bonus = are_both_near_white(colour, d) ? 15 : 0;
            }
            bool ends = false;
            bool n = false;
            if (like(colour, o)) {
                r += bonus + w + 40;
                n = is_near_white(o);
            } else {
                r += bonus + (are_both_near_white(colour, o) ? 15 : 0);
                if (!m) ends = true;
                n = near_d;
            }
            if (!ends) {
                if ((n || is_near_white(colour)) && w >= 51)
                    r -= 10;
                else if (!is_near_white(o) && (tests & CLASH_TEST_NEAR_WHITE_A) && !is_near_white(d))
                    r += 50;
            }
        } else if (detail && is_narrow_pattern_style(shirt)) {
            r = like(colour, d) ? w + 80 : are_both_near_white(colour, d) ? 25 : 0;
            if (like(colour, o)) r += 25;
        } else {
            if (like(colour, d))
                r = w >= 10 ? w + 100 : w + 50;
            else if (are_both_near_white(colour, d))
                r = w == 100 ? 150 : 30;
            else if (w == 100 && lightness(colour) > 0.7f && lightness(d) > 0.7f)
                r = 120;
            else
                r = 0;
            if ((tests & CLASH_TEST_NEAR_WHITE_B) || ((tests & CLASH_TEST_NEAR_WHITE_A) && is_near_white(colour)))
                r = std::max(r - 10, 0);
        }
    }

    if (tests & CLASH_TEST_SHORTS) {
        const uint32_t g = dominant(opponent.shorts(), KIT_USE_SHORTS);
        if (like(colour, g)) r += detail && two_coloured(opponent.shorts(), KIT_USE_SHORTS) ? w + 10 : w + 20;
    }

    if (tests & CLASH_TEST_SOCKS) {
        const KIT_PART_COLOURS& socks = opponent.socks();
        const uint32_t g = dominant(socks, KIT_USE_SOCKS);
        if (detail && two_coloured(socks, KIT_USE_SOCKS)) {
            if (similar(colour, g, 4) && similar(colour, get_second_colour(socks), 4)) return r + w + 50;
            return similar(colour, g, 4) ? r + 5 : r;
        }
        return similar(colour, g, 4) ? r + w + 50 : r;
    }
    return r;
}

bool TEAM_KIT_COMBINATION::check_special_clash(const TEAM_KIT_COMBINATION& other, int32_t& score) const {
    const KIT_PART_COLOURS& a = shirt();
    const KIT_PART_COLOURS& b = other.shirt();
    const bool a_two = two_coloured(a, KIT_USE_SHIRT);
    const bool b_two = two_coloured(b, KIT_USE_SHIRT);

    // Two shirts each with a near-black colour: told apart by their other
    // colours, the shorts and the socks.
    const auto near_black = [](const KIT_PART_COLOURS& part, uint32_t& rest) {
        if (colour_luminance(part.background) < 20.0f) {
            rest = part.foreground;
            return true;
        }
        if (colour_luminance(part.foreground) < 20.0f) {
            rest = part.background;
            return true;
        }
        return false;
    };
    uint32_t a_rest = 0;
    uint32_t b_rest = 0;
    if (a_two && b_two && near_black(a, a_rest) && near_black(b, b_rest) && !similar(a.background, b_rest, 3) &&
        !similar(a.foreground, b_rest, 3)) {
        // A local score: the running score changes only when the case applies.
        int32_t local = 0;
        const uint32_t a_shorts = shorts().background;
        const uint32_t b_shorts = other.shorts().background;
        if ((colour_luminance(a_shorts) > colour_luminance(b_shorts)) !=
            (colour_luminance(a_rest) > colour_luminance(b_rest)))
            local = 40;
        if (!similar(a_shorts, b_rest, 3) && !similar(b_shorts, a_rest, 3)) {
            if (similar(a_shorts, b_shorts, 3)) local += 50;
            if (similar(socks().background, other.socks().background, 3)) {
                score = local;
                return true;
            }
        }
    }

    if (a_two && !b_two && !is_near_white(b.background) &&
        (colours_similar(a.foreground, b.background) || colours_similar(a.background, b.background)) &&
        colours_similar(shorts().background, other.shorts().background) &&
        colours_similar(shorts().background, b.background)) {
        score = 200;
        return true;
    }
    return false;
}

int32_t TEAM_KIT_COMBINATION::get_clash_score(const TEAM_KIT_COMBINATION& other, bool allow_both_first_shirts,
                                              bool allow_first_against_other, bool soften_socks, bool shirt_only,
                                              bool forbid_part3_clash, bool two_colour_detail,
                                              bool forbid_part2_clash, int32_t* difference) const {
    const TEAM_KIT_COMBINATION& a = *this;
    const TEAM_KIT_COMBINATION& b = other;
    int32_t s = a.bias + b.bias;
    if (same_shirt(a.shirt(), b.shirt())) return FORBIDDEN_CLASH_SCORE;
    if (forbid_part3_clash && similar(a.parts[SLOT_PART_3].background, b.parts[SLOT_PART_3].background, 3))
        return FORBIDDEN_CLASH_SCORE;
    if (forbid_part2_clash && similar(a.parts[SLOT_PART_2].background, b.parts[SLOT_PART_2].background, 0) &&
        similar(a.parts[SLOT_PART_2].background, b.parts[SLOT_PART_2].background, 1))
        return FORBIDDEN_CLASH_SCORE;
    if (a.check_special_clash(b, s) || b.check_special_clash(a, s)) return s;

    const bool shirt_alone = shirt_only || all_zero(a.shorts());
    const uint8_t f = two_colour_detail ? CLASH_TEST_TWO_COLOURS : 0;
    bool strong = false;
    bool skip_shirt = false;

    if (asks_for_detail(a.shirt()) || asks_for_detail(b.shirt())) {
        const SHIRT_VIEW va = view_shirt(a, b, true);
        if (va.forbidden) return 200;
        const SHIRT_VIEW vb = view_shirt(b, a, false);
        if (vb.forbidden) return 200;
        const float la = lightness(va.colour);
        const float lb = lightness(vb.colour);
        const float lma = lightness(va.mixed);
        const float lmb = lightness(vb.mixed);
        const float sma = rgb_to_hsl(va.mixed).saturation;
        const float sb = rgb_to_hsl(vb.colour).saturation;
        const float d = std::fabs(la - lb);
        const float hi = std::max(la, lb);
        const float lo = std::min(la, lb);
        bool close = !(lo < 0.23f && hi > 0.54f);
        if (similar(va.colour, vb.colour, 0) && d < 0.2f) {
            s += 200;
            if ((la < 0.4f && lb < 0.4f) || (sma < 0.25f && sb < 0.25f)) return s;
        } else {
            bool added = false;
            if (va.mixed != 0 && !shirt_alone &&
                ((similar(va.mixed, vb.mixed, 0) && std::fabs(lma - lmb) < 0.37f) ||
                 (similar(va.mixed, vb.colour, 0) && std::fabs(lma - lb) < 0.37f))) {
                s += 200;
                added = true;
            }
            if (!added && vb.mixed != 0 && !shirt_alone && similar(vb.mixed, va.colour, 0) &&
                std::fabs(lmb - la) < 0.37f)
                s += 200;
        }
        if (d > 0.51f && hi > 0.58f) close = false;
        strong = d > 0.38f && hi > 0.7f;
        if (!close) skip_shirt = true;
    }

    int32_t h = strong ? 0 : f;
    int32_t shirt_score = 0;
    bool extra = false;
    if (skip_shirt) {
        if (shirt_alone) return finish(s, a, b, allow_both_first_shirts, allow_first_against_other);
    } else {
        const KIT_PART_COLOURS& shirt = a.shirt();
        const uint32_t main = dominant(shirt, KIT_USE_SHIRT);
        const uint32_t second = get_second_colour(shirt);
        if (two_coloured(shirt, KIT_USE_SHIRT)) {
            const uint8_t w_second = is_near_white(second) ? CLASH_TEST_NEAR_WHITE_B : 0;
            const uint8_t w_main = is_near_white(main) ? CLASH_TEST_NEAR_WHITE_B : 0;
            if (!strong) {
                int32_t slot_1 = 100;
                int32_t slot_2 = 100;
                const uint8_t hb = static_cast<uint8_t>(h);
                const int32_t s1 = get_colour_clash_score(main, b, 60, w_second | hb | 0x11, &slot_1);
                const int32_t s2 = a.shirt_emphasis == 2
                                       ? get_colour_clash_score(shirt.background, b, 100, w_second | hb | 0x01, &slot_1)
                                       : 0;
                const int32_t s3 = get_colour_clash_score(second, b, 40, w_main | hb | 0x11, &slot_2);
                const int32_t s4 = a.shirt_emphasis == 1
                                       ? get_colour_clash_score(shirt.foreground, b, 75, w_main | hb | 0x01, &slot_2)
                                       : 0;
                shirt_score = std::max(s1 + s3, s2 + s4);
                if (difference) *difference = std::min(slot_1, slot_2);
            } else {
                int32_t slot_1 = 100;
                const int32_t single = get_colour_clash_score(main, b, 100, w_second | 0x01, &slot_1);
                if (difference) *difference = slot_1;
                shirt_score = single >= 151 ? single : static_cast<int32_t>(single * 0.5);
            }
        } else {
            h = f;
            if (is_narrow_pattern_style(shirt)) {
                const int32_t s1 = get_colour_clash_score(main, b, 80, f | 0x01, nullptr);
                const int32_t s2 = get_colour_clash_score(second, b, 5, f | 0x01, nullptr);
                int32_t t = s1 + s2;
                if (s1 < 130 && s2 < 50 && t > 150) t = 150;
                const int32_t x = get_colour_clash_score(main, b, 30, 0x02, nullptr);
                extra = x != 0;
                shirt_score = extra ? t + 20 : t;
            } else {
                shirt_score = get_colour_clash_score(main, b, 100, f | 0x01, difference);
            }
        }
        if (shirt_alone) return finish(shirt_score + s, a, b, allow_both_first_shirts, allow_first_against_other);
    }

    // The lower parts.
    const uint8_t hb = static_cast<uint8_t>(h);
    const int32_t k = a.shorts_kit_index == 0 ? 0 : 10;
    const uint32_t shorts_colour = dominant(a.shorts(), KIT_USE_SHORTS);
    int32_t shorts = get_colour_clash_score(shorts_colour, b, two_coloured(a.shorts(), KIT_USE_SHORTS) ? 10 : 20,
                                            hb | CLASH_TEST_SHORTS, nullptr) +
                     k;
    const int32_t x2 = get_colour_clash_score(shorts_colour, b, 30, CLASH_TEST_SHIRT, nullptr);
    if (x2 != 0) shorts += 20;
    int32_t socks = get_colour_clash_score(dominant(a.socks(), KIT_USE_SOCKS), b,
                                           two_coloured(a.socks(), KIT_USE_SOCKS) ? 10 : 50, hb | CLASH_TEST_SOCKS,
                                           nullptr);
    if (soften_socks) socks /= 10;
    int32_t shirt = shirt_score;
    if (shirt_score >= 125 && shirt_score <= 150 && !extra && x2 == 0 && shorts < 20) shirt = 125;
    const int32_t base = shorts >= 80 || socks >= 80 || shirt >= 80 ? s : a.bias + b.bias;
    const int32_t total = shorts + shirt + socks + base;
    int32_t result = total;
    if (total >= 150) {
        if (shirt <= 29 && socks <= 29 && a.socks_kit_index == 0)
            result = 30;
        else if (a.socks_kit_index != 0 || socks >= 149 || shirt >= 149)
            result = total;
        else
            result = 149;
    }
    return finish(result, a, b, allow_both_first_shirts, allow_first_against_other);
}

TEAM_KIT_COMBINATION* allocate_kit_combination() { return allocate_record<TEAM_KIT_COMBINATION>(); }

void free_kit_combination(TEAM_KIT_COMBINATION* combination) { free_to_pool(combination); }

}  // namespace db
