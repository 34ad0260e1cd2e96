#pragma once

namespace Zest
{

// A rectangle of doubles: fractional source rectangles and rotated bounds.
struct RectD
{
    // The larger left and top edges and the smaller right and bottom ones; all zeros when
    // either extent would be negative.
    RectD Intersection(const RectD& other) const;

    bool operator==(const RectD& other) const = default;

    double mX = 0;
    double mY = 0;
    double mWidth = 0;
    double mHeight = 0;
};

} // namespace Zest
