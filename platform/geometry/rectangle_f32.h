#pragma once
// A rectangle in float coordinates: its corner, then its size.

struct RECTANGLE_F32 {
    float x;
    float y;
    float width;
    float height;
};
