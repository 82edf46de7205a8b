#pragma once
// The colours of kits and the arithmetic on them. A colour is one 32-bit
// word 0xAARRGGBB; the operations here ignore alpha unless they say
// otherwise, and every colour they build from HSL is opaque.
//
// db::KIT_COLOURS is the colour set of one kit part (kit records, awards,
// competitions, continents and the kits of clubs and nations embed it), with
// its 12-byte stream form. colours_clash is the hand-tuned test of whether
// two colours can be told apart; every constant in it is behaviour.
#include <array>
#include <cstdint>

#include "generic/streams/stream.h"

namespace db {

inline constexpr uint32_t NO_COLOUR = 0x00000000;
inline constexpr uint32_t BLACK_COLOUR = 0xFF000000;
inline constexpr uint32_t WHITE_COLOUR = 0xFFFFFFFF;
inline constexpr uint32_t RED_COLOUR = 0xFFFF0000;
inline constexpr uint32_t YELLOW_COLOUR = 0xFFFFFF00;

constexpr uint8_t red_of(uint32_t colour) { return static_cast<uint8_t>(colour >> 16); }
constexpr uint8_t green_of(uint32_t colour) { return static_cast<uint8_t>(colour >> 8); }
constexpr uint8_t blue_of(uint32_t colour) { return static_cast<uint8_t>(colour); }
constexpr uint8_t alpha_of(uint32_t colour) { return static_cast<uint8_t>(colour >> 24); }
constexpr uint32_t make_colour(uint8_t alpha, uint8_t red, uint8_t green, uint8_t blue) {
    return (uint32_t{alpha} << 24) | (uint32_t{red} << 16) | (uint32_t{green} << 8) | blue;
}

// Hue, saturation and lightness, each 0 to 1 (hue 0 and 1 are both red).
struct HSL {
    float hue = 0.0f;
    float saturation = 0.0f;
    float lightness = 0.0f;
};

HSL rgb_to_hsl(uint32_t colour);
// Opaque; each channel is the float times 255 rounded half away from zero,
// clamped to 0-255.
uint32_t hsl_to_colour(const HSL& hsl);
// Moves A's lightness 0.2 away from B's when the two are within 0.2 in hue,
// saturation and lightness (plain differences, no wrap of the hue); with
// `limit_b`, B's lightness is first held at 0.8. Both come back re-encoded
// through HSL (so B loses its alpha even when nothing changed).
void make_colours_distinct(uint32_t& a, uint32_t& b, bool limit_b);
// Within 0.035 in hue, 0.1 in saturation and 0.5 in lightness.
bool colours_similar(uint32_t a, uint32_t b);
bool is_reddish(uint32_t colour);
// Per byte, alpha included: trunc((b - a) * t + a).
uint32_t mix_colours(uint32_t a, uint32_t b, double t);

// Kit parts of a colour set: 0 shirt, 1 shorts, any other value socks.
// Whether only the background of a design matters for the part.
bool is_background_only_style(uint8_t part, uint8_t style);

// Whether two colours clash (true) or can be told apart, under a mode
// (0-4) and a strict flag; `score`, when given, receives 100 and then how
// different they are, 0 to 100.
bool colours_clash(uint32_t a, uint32_t b, uint8_t mode, uint8_t strict, int32_t* score);

struct KIT_COLOURS {
    uint32_t foreground = 0;      // 'ksfg'
    uint32_t background = 0;      // 'ksbg'
    uint32_t outline = 0;         // 'ksou'
    uint32_t number_colour = 0;   // 'nmcl'
    uint32_t number_outline = 0;  // 'nmoc'
    uint8_t style = 0;            // 'kits'; read as a signed byte

    uint32_t main_colour(uint8_t part) const;
    bool uses_second_colour(uint8_t part) const;
    // Keeps the shirt number readable on the design (kind 2: separated from
    // the background through HSL).
    void fix_number_colour(uint8_t kind, uint8_t number_on_foreground);

    // Version byte 1, the five colours as X1R5G5B5 words, the style; true
    // while the stream is good. A read stops at the first failure and keeps
    // what it read; channels come back as their top five bits, alpha 255.
    bool write(vhcore::OUTPUT_STREAM& stream) const;
    bool read(vhcore::INPUT_STREAM& stream);

    bool operator==(const KIT_COLOURS&) const = default;
};

// The 16-bit stream word of a colour and the colour it reads back as.
uint16_t colour_to_x1r5g5b5(uint32_t colour);
uint32_t x1r5g5b5_to_colour(uint16_t word);

}  // namespace db
