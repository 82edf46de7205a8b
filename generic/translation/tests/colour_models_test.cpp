#include "generic/translation/colour_models.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace vhcore;

namespace {

void expect_colour(const float* actual, float a, float b, float c, float tolerance = 1e-5f) {
    EXPECT_NEAR(actual[0], a, tolerance);
    EXPECT_NEAR(actual[1], b, tolerance);
    EXPECT_NEAR(actual[2], c, tolerance);
}

}  // namespace

TEST(ColourModels, GreyHasNoHueOrSaturation) {
    float rgb[3] = {0.4f, 0.4f, 0.4f};
    float hsv[3];
    rgb_to_hsv(rgb, hsv);
    expect_colour(hsv, 0.0f, 0.0f, 0.4f);
    float back[3];
    hsv_to_rgb(hsv, back);
    expect_colour(back, 0.4f, 0.4f, 0.4f);

    const float grey[3] = {0.4f, 0.4f, 0.4f};
    float hsl[3];
    rgb_to_hsl(grey, hsl);
    expect_colour(hsl, 0.0f, 0.0f, 0.4f);
    hsl_to_rgb(hsl, back);
    expect_colour(back, 0.4f, 0.4f, 0.4f);
}

TEST(ColourModels, HsvKeepsTheWholeTurnsOfItsHue) {
    float blue[3] = {0.0f, 0.0f, 1.0f};
    float hsv[3];
    rgb_to_hsv(blue, hsv);
    EXPECT_NEAR(hsv[0], 9.6667f, 1e-4f);
    EXPECT_NEAR(hsv[0] - std::floor(hsv[0]), 0.6667f, 1e-4f);
    EXPECT_FLOAT_EQ(hsv[1], 1.0f);
    EXPECT_FLOAT_EQ(hsv[2], 1.0f);
    float rgb[3];
    hsv_to_rgb(hsv, rgb);
    expect_colour(rgb, 0.0f, 0.0f, 1.0f, 1e-3f);
    EXPECT_NEAR(hsv[0], 4.0f, 1e-3f);  // the sector position is written back

    struct CASE {
        float rgb[3];
    };
    for (const CASE& c : {CASE{{1.0f, 0.0f, 0.0f}}, CASE{{0.2f, 0.8f, 0.4f}}, CASE{{0.9f, 0.5f, 0.1f}}, CASE{{0.3f, 0.1f, 0.7f}}}) {
        float scratch[3] = {c.rgb[0], c.rgb[1], c.rgb[2]};
        float round[3];
        rgb_to_hsv(scratch, hsv);
        hsv_to_rgb(hsv, round);
        expect_colour(round, c.rgb[0], c.rgb[1], c.rgb[2], 1e-4f);
    }

    float nan_hue[3] = {std::nanf(""), 1.0f, 1.0f};
    hsv_to_rgb(nan_hue, rgb);  // defined, whatever it gives
}

TEST(ColourModels, HslUsesItsShortenedThirds) {
    const float red_hsl[3] = {0.0f, 1.0f, 0.5f};
    float rgb[3];
    hsl_to_rgb(red_hsl, rgb);
    expect_colour(rgb, 1.0f, 0.0f, 0.0f);

    const float green[3] = {0.0f, 1.0f, 0.0f};
    float hsl[3];
    rgb_to_hsl(green, hsl);
    expect_colour(hsl, 1.0f / 3.0f, 1.0f, 0.5f);
    hsl_to_rgb(hsl, rgb);
    // 0.333 instead of 1/3 leaves a trace in the other components.
    expect_colour(rgb, 0.0f, 1.0f, 0.0f, 5e-3f);

    const float orange[3] = {0.9f, 0.5f, 0.1f};
    rgb_to_hsl(orange, hsl);
    expect_colour(hsl, 30.0f / 360.0f, 0.8f, 0.5f);
    hsl_to_rgb(hsl, rgb);
    expect_colour(rgb, 0.9f, 0.5f, 0.1f, 5e-3f);
}
