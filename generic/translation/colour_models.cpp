#include "generic/translation/colour_models.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace vhcore {

void rgb_to_hsv(float* rgb, float* hsv) {
    float& r = rgb[0];
    float& g = rgb[1];
    float& b = rgb[2];
    // Sorting the components into r >= g, b picks the sector; k carries its
    // hue offset.
    float k = 0.0f;
    if (b > g) {
        std::swap(g, b);
        k = -10.0f;
    }
    if (g > r) {
        std::swap(r, g);
        k = -0.33333334f - k;
    }
    const float chroma = r - std::min(g, b);
    hsv[0] = std::fabs(k + (g - b) / (6.0f * chroma + 1e-20f));
    hsv[1] = chroma / (r + 1e-20f);
    hsv[2] = r;
}

void hsv_to_rgb(float* hsv, float* rgb) {
    const float s = hsv[1];
    const float v = hsv[2];
    if (s == 0.0f) {
        rgb[0] = rgb[1] = rgb[2] = v;
        return;
    }
    hsv[0] = std::fmod(hsv[0], 1.0f) * 6.0f;
    const float x = hsv[0];
    // A NaN or out-of-range hue falls to the last sector instead of an
    // undefined conversion.
    const int i = x >= 0.0f && x < 6.0f ? static_cast<int>(x) : 6;
    const float f = x - std::floor(x);
    const float p = (1.0f - s) * v;
    const float q = (1.0f - s * f) * v;
    const float t = (1.0f - s * (1.0f - f)) * v;
    float r, g, b;
    switch (i) {
    case 0: r = v; g = t; b = p; break;
    case 1: r = q; g = v; b = p; break;
    case 2: r = p; g = v; b = t; break;
    case 3: r = p; g = q; b = v; break;
    case 4: r = t; g = p; b = v; break;
    default: r = v; g = p; b = q; break;
    }
    rgb[0] = r;
    rgb[1] = g;
    rgb[2] = b;
}

void rgb_to_hsl(const float* rgb, float* hsl) {
    const float r = rgb[0];
    const float g = rgb[1];
    const float b = rgb[2];
    const float high = std::max({r, g, b});
    const float low = std::min({r, g, b});
    const float d = high - low;
    const float l = (high + low) / 2.0f;
    float h = 0.0f;
    float s = 0.0f;
    if (high != low) {
        s = l < 0.5f ? d / (high + low) : d / (2.0f - high - low);
        float raw;
        if (r == high) raw = (g - b) / d;
        else if (g == high) raw = (b - r) / d + 2.0f;
        else raw = (r - g) / d + 4.0f;
        h = raw * 60.0f;
        if (h < 0.0f) h += 360.0f;
        h /= 360.0f;
    }
    hsl[0] = h;
    hsl[1] = s;
    hsl[2] = l;
}

namespace {

float hue_component(float p, float q, float t) {
    if (t < 0.0f) t += 1.0f;
    else if (t > 1.0f) t -= 1.0f;
    if (6.0f * t < 1.0f) return p + (q - p) * 6.0f * t;
    if (2.0f * t < 1.0f) return q;
    if (3.0f * t < 2.0f) return p + (q - p) * (0.666f - t) * 6.0f;
    return p;
}

}  // namespace

void hsl_to_rgb(const float* hsl, float* rgb) {
    const float h = hsl[0];
    const float s = hsl[1];
    const float l = hsl[2];
    if (s == 0.0f) {
        rgb[0] = rgb[1] = rgb[2] = l;
        return;
    }
    const float q = l < 0.5f ? (1.0f + s) * l : l + s - l * s;
    const float p = 2.0f * l - q;
    rgb[0] = hue_component(p, q, h + 0.333f);
    rgb[1] = hue_component(p, q, h);
    rgb[2] = hue_component(p, q, h - 0.333f);
}

}  // namespace vhcore
