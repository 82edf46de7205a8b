#include "database/records/kit_colours.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "generic/streams/stream_values.h"
#include "generic/translation/colour_models.h"

namespace db {

namespace {

uint8_t unit_to_byte(float value) {
    if (value <= 0.0f) return 0;
    if (value >= 1.0f) return 255;
    return static_cast<uint8_t>(std::lround(value * 255.0f));
}

float luminance(uint32_t colour) {
    return 0.2126f * static_cast<float>(red_of(colour)) + 0.7152f * static_cast<float>(green_of(colour)) +
           0.0722f * static_cast<float>(blue_of(colour));
}

bool near_white(uint32_t colour) { return red_of(colour) >= 221 && green_of(colour) >= 221 && blue_of(colour) >= 221; }

bool in_range(float value, float low, float high) { return value >= low && value <= high; }

bool is_blue(float hue) { return in_range(hue, 0.5411765f, 0.84313726f); }

bool is_yellowish(uint32_t colour) {
    const int r = red_of(colour);
    const int g = green_of(colour);
    const int b = blue_of(colour);
    return g > b && r > b && r - b >= 128 && g - b >= 128;
}

constexpr uint64_t SHIRT_BACKGROUND_ONLY = 0x0194E1DBEFF7D587ULL;
constexpr uint32_t SOCKS_BACKGROUND_ONLY = 0x3BE3;

}  // namespace

HSL rgb_to_hsl(uint32_t colour) {
    constexpr float SCALE = 0.003921569f;
    const float rgb[3] = {static_cast<float>(red_of(colour)) * SCALE, static_cast<float>(green_of(colour)) * SCALE,
                          static_cast<float>(blue_of(colour)) * SCALE};
    float hsl[3];
    vhcore::rgb_to_hsl(rgb, hsl);
    return {hsl[0], hsl[1], hsl[2]};
}

uint32_t hsl_to_colour(const HSL& hsl) {
    const float in[3] = {hsl.hue, hsl.saturation, hsl.lightness};
    float rgb[3];
    vhcore::hsl_to_rgb(in, rgb);
    return make_colour(255, unit_to_byte(rgb[0]), unit_to_byte(rgb[1]), unit_to_byte(rgb[2]));
}

void make_colours_distinct(uint32_t& a, uint32_t& b, bool limit_b) {
    HSL first = rgb_to_hsl(a);
    HSL second = rgb_to_hsl(b);
    if (limit_b) second.lightness = std::min(0.8f, second.lightness);
    if (std::fabs(first.hue - second.hue) < 0.2f && std::fabs(first.saturation - second.saturation) < 0.2f &&
        std::fabs(first.lightness - second.lightness) < 0.2f)
        first.lightness = second.lightness > 0.5f ? second.lightness - 0.2f : second.lightness + 0.2f;
    a = hsl_to_colour(first);
    b = hsl_to_colour(second);
}

bool colours_similar(uint32_t a, uint32_t b) {
    const HSL first = rgb_to_hsl(a);
    const HSL second = rgb_to_hsl(b);
    return std::fabs(first.hue - second.hue) < 0.035f && std::fabs(first.saturation - second.saturation) < 0.1f &&
           std::fabs(first.lightness - second.lightness) < 0.5f;
}

bool is_reddish(uint32_t colour) {
    const int r = red_of(colour);
    const int g = green_of(colour);
    const int b = blue_of(colour);
    return g >= b && r > b && r >= g && r - b >= 64 && r - g >= 128;
}

uint32_t mix_colours(uint32_t a, uint32_t b, double t) {
    uint32_t result = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const double from = static_cast<double>((a >> shift) & 0xFF);
        const double to = static_cast<double>((b >> shift) & 0xFF);
        const auto mixed = static_cast<int64_t>(std::trunc((to - from) * t + from));
        result |= (static_cast<uint32_t>(mixed) & 0xFFu) << shift;
    }
    return result;
}

bool is_background_only_style(uint8_t part, uint8_t style) {
    if (style >= 128) return true;
    switch (part) {
        case 0:
            return style <= 56 && ((SHIRT_BACKGROUND_ONLY >> style) & 1u) != 0;
        case 1:
            return style <= 4;
        default:
            return style <= 13 && ((SOCKS_BACKGROUND_ONLY >> style) & 1u) != 0;
    }
}

bool colours_clash(uint32_t a, uint32_t b, uint8_t mode, uint8_t strict, int32_t* score) {
    if (score) *score = 100;
    const HSL first = rgb_to_hsl(a);
    const HSL second = rgb_to_hsl(b);
    const float h1 = first.hue;
    const float s1 = first.saturation;
    const float h2 = second.hue;
    const float s2 = second.saturation;
    float l1 = first.lightness;
    float l2 = second.lightness;
    const bool blue_a = is_blue(h1);
    const bool blue_b = is_blue(h2);
    uint32_t ca = a;
    uint32_t cb = b;

    // Mode 0 lightens mid-dark colours before anything is compared.
    if (mode == 0) {
        const float threshold_a = blue_a ? (s1 > 0.95f ? 0.30f : 0.45f) : (s1 > 0.95f ? 0.18f : 0.2627451f);
        const float threshold_b = blue_b ? (s2 > 0.95f ? 0.30f : 0.45f) : (s2 > 0.95f ? 0.18f : 0.2627451f);
        if (std::fabs(l1 - l2) > 0.18f) {
            const float old_l1 = l1;
            const float old_l2 = l2;
            if (threshold_a <= old_l1 && old_l1 <= 0.5882353f) l1 = old_l1 + 0.11764706f;
            if (threshold_b <= old_l2 && old_l2 <= 0.5882353f) l2 = old_l2 + 0.11764706f;
        }
        ca = hsl_to_colour({h1, s1, l1});
        cb = hsl_to_colour({h2, s2, l2});
    }

    // The W3C brightness and colour-difference tests.
    const int ra = red_of(ca), ga = green_of(ca), ba = blue_of(ca);
    const int rb = red_of(cb), gb = green_of(cb), bb = blue_of(cb);
    const float ya = static_cast<float>(299 * ra + 587 * ga + 114 * ba) / 1000.0f;
    const float yb = static_cast<float>(299 * rb + 587 * gb + 114 * bb) / 1000.0f;
    if (std::fabs(ya - yb) > 125.0f) return false;
    if (std::abs(ra - rb) + std::abs(ga - gb) + std::abs(ba - bb) > 400) return false;

    float dl = std::fabs(l1 - l2);
    const float max_s = std::max(s1, s2);
    const float min_s = std::min(s1, s2);
    const float max_l = std::max(l1, l2);
    const float min_l = std::min(l1, l2);
    const float max_h = std::max(h1, h2);
    const float min_h = std::min(h1, h2);
    if (max_s < 0.09f && dl < 0.3f) return true;
    if (max_s < 0.37f && dl < 0.22f) return true;
    if (dl < 0.1f && max_s < 0.4f && max_l > 0.95f) return true;

    float x = std::fabs(h1 - h2);
    if (x > 0.5f) x = 1.0f - x;
    if (score)
        *score = dl > 0.5f ? 100
                           : (static_cast<int32_t>(200.0f * x) + static_cast<int32_t>(40.0f * dl)) * 100 / 120;

    if (mode != 0 && mode != 3 && dl < 0.4f && (in_range(l2, 0.25f, 0.7f) || in_range(l1, 0.25f, 0.7f)) &&
        x > 0.088f)
        dl *= 3.2f;

    const float l_weak = s1 <= s2 ? l1 : l2;
    const float l_strong = s1 > s2 ? l1 : l2;
    if (max_s > 0.98f && l_strong > 0.34f && min_s < 0.34f && l_weak < 0.24f) return false;
    if (blue_a && blue_b && l1 < 0.45f && l2 < 0.45f && dl < 0.24f) return true;

    bool red = false;
    bool reddish_step = false;
    if (min_s < 0.1f && max_s > 0.6f) {
        x = 0.5f;
        reddish_step = true;
    } else {
        if (x < 0.25f && max_l < 0.85f && in_range(h1, 0.19215687f, 0.47058824f) &&
            in_range(h2, 0.19215687f, 0.47058824f))
            return true;
        reddish_step = x > 0.09f;
    }
    if (reddish_step) {
        if (is_reddish(ca) != is_reddish(cb)) return false;
        red = true;
    }

    const bool modes_0_or_3 = mode == 0 || mode == 3;
    if (dl < 0.4f) {
        bool to_step_14 = x >= 0.1f;
        if (!to_step_14) {
            if (score) *score = 50;
            if (mode == 1 && dl > 0.18f && x > 0.02f) to_step_14 = true;
            else if (mode == 1 && dl > 0.18f && max_s < 0.1f && l1 > 0.6f) to_step_14 = true;
            else if (modes_0_or_3 && in_range(h1, 0.54f, 0.65f) && in_range(h2, 0.54f, 0.65f) && dl > 0.32f &&
                     in_range(max_l, 0.4f, 0.77f)) {
                if (score) *score = 50;
                return false;
            } else if (std::fabs(s1 - s2) > 0.72f && max_l > 0.49f) to_step_14 = true;
            else if (std::fabs(s1 - s2) > 0.5f && max_l > 0.9f && dl > 0.29f) to_step_14 = true;
            else {
                if (blue_a && s1 > 0.8f && l1 > 0.25f && l2 < 0.09f) return false;
                if (blue_b && s2 > 0.8f && l2 > 0.25f && l1 < 0.09f) return false;
                return !(s1 > 0.8f && s2 > 0.8f && min_h < 0.077f && max_h > 0.135f && max_h < 0.6f);
            }
        }
        if (x < 0.16f) {
            if (modes_0_or_3) {
                if (((max_h > 0.95f && max_h - 0.11f > min_h) || (min_h < 0.1f && max_h > min_h + 0.11f)) &&
                    in_range(l1, 0.39f, 0.5f) && in_range(l2, 0.39f, 0.5f))
                    return false;
                const bool one_yellow_one_green = (in_range(h1, 0.1f, 0.17f) && in_range(h2, 0.25f, 0.5f)) ||
                                                  (in_range(h2, 0.1f, 0.17f) && in_range(h1, 0.25f, 0.5f));
                if (red && one_yellow_one_green && in_range(l1, 0.48f, 1.0f) && in_range(l2, 0.48f, 1.0f))
                    return false;
            }
            if (min_s > 0.25f) {
                if (blue_a && blue_b) return true;
                if (is_reddish(cb) && is_reddish(ca)) return true;
            }
            if (l1 < 0.5f && l2 < 0.5f && dl < 0.19f) return true;
        }
        const float base = modes_0_or_3 ? (x < 0.17f ? 0.27f : 0.25f) : mode == 1 ? 0.35f : 0.33f;
        const float dark = blue_a || blue_b ? 0.36f : 0.29f;
        const float floor = l1 < 0.01f || l2 < 0.01f ? dark : base;
        if (floor > max_l) return true;
        if (mode == 4) return max_l > 0.82f && min_l > 0.82f;
        if (max_l > 0.97f && min_l > 0.77f) return true;
    }

    switch (mode) {
        case 1:
            return strict != 0 && l2 > 0.42f && l1 > 0.42f && is_yellowish(cb) && l1 > 0.95f;
        case 2:
            if (l2 < 0.42f && l1 < 0.42f) return true;
            if (is_yellowish(cb) && l1 > 0.95f) return true;
            return is_yellowish(ca) && l2 > 0.95f;
        default:
            return false;
    }
}

uint32_t KIT_COLOURS::main_colour(uint8_t part) const {
    if (part == 0) {
        if (style == 9) return near_white(background) ? foreground : background;
        if (style == 11) return background;
    }
    if (is_background_only_style(part, style)) return background;
    if (luminance(foreground) > 170.0f && luminance(background) < 0.1f) return foreground;
    return background;
}

bool KIT_COLOURS::uses_second_colour(uint8_t part) const {
    if (is_background_only_style(part, style)) return false;
    const uint32_t main = main_colour(part);
    const uint32_t other = main != background ? background : foreground;
    if (rgb_to_hsl(other).lightness != 0.0f) return true;
    const float main_lightness = rgb_to_hsl(main).lightness;
    return !(main_lightness > 0.48f && main_lightness < 0.8f);
}

void KIT_COLOURS::fix_number_colour(uint8_t kind, uint8_t number_on_foreground) {
    if (kind == 2) {
        make_colours_distinct(number_colour, background, false);
        return;
    }
    const uint8_t mode = kind == 3 ? 1 : 2;
    if (!colours_clash(number_colour, number_outline, mode, 0, nullptr)) return;
    const auto readable_on = [mode](uint32_t candidate, uint32_t shirt) {
        return !colours_clash(candidate, shirt, mode, 1, nullptr);
    };
    if (is_background_only_style(0, style) || kind != 1) {
        const uint32_t reference = number_on_foreground == 1 ? foreground : background;
        if (readable_on(number_colour, reference)) return;
        number_colour = WHITE_COLOUR;
        if (readable_on(number_colour, reference)) return;
        number_colour = BLACK_COLOUR;
        return;
    }
    for (const uint32_t candidate : {number_colour, WHITE_COLOUR, BLACK_COLOUR}) {
        if (readable_on(candidate, background) || readable_on(candidate, foreground)) {
            number_colour = candidate;
            return;
        }
    }
    number_colour = RED_COLOUR;
}

uint16_t colour_to_x1r5g5b5(uint32_t colour) {
    return static_cast<uint16_t>(((red_of(colour) >> 3) << 10) | ((green_of(colour) >> 3) << 5) |
                                 (blue_of(colour) >> 3));
}

uint32_t x1r5g5b5_to_colour(uint16_t word) {
    return make_colour(255, static_cast<uint8_t>(((word >> 10) & 0x1F) << 3),
                       static_cast<uint8_t>(((word >> 5) & 0x1F) << 3), static_cast<uint8_t>((word & 0x1F) << 3));
}

bool KIT_COLOURS::write(vhcore::OUTPUT_STREAM& stream) const {
    if (vhcore::write_uint8(stream, 1) != 0) return false;
    for (const uint32_t colour : {foreground, background, outline, number_colour, number_outline})
        if (vhcore::write_uint16(stream, colour_to_x1r5g5b5(colour)) != 0) return false;
    return vhcore::write_uint8(stream, style) == 0;
}

bool KIT_COLOURS::read(vhcore::INPUT_STREAM& stream) {
    uint8_t version = 0;
    if (vhcore::read_uint8(stream, version) != 0) return false;
    for (uint32_t* colour : {&foreground, &background, &outline, &number_colour, &number_outline}) {
        uint16_t word = 0;
        if (vhcore::read_uint16(stream, word) != 0) return false;
        *colour = x1r5g5b5_to_colour(word);
    }
    return vhcore::read_uint8(stream, style) == 0;
}

}  // namespace db
