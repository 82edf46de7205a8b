#pragma once
// Conversions between RGB and the HSV and HSL colour models, for colour
// pickers and tinting. Each colour is three floats in [0, 1]; a hue is a
// fraction of the full circle.
namespace vhcore {

// `rgb` is used as scratch (its components are reordered), so pass a copy.
// The hue may exceed 1 by a whole number: only its fractional part counts.
void rgb_to_hsv(float* rgb, float* hsv);
// `hsv`'s hue is replaced by its sector position (fractional part times 6).
void hsv_to_rgb(float* hsv, float* rgb);
void rgb_to_hsl(const float* rgb, float* hsl);
void hsl_to_rgb(const float* hsl, float* rgb);

}  // namespace vhcore
