#pragma once

namespace Zest
{

// An integer rectangle covering x .. x + width - 1 and y .. y + height - 1; never normalised.
class Rect
{
public:
    Rect() = default;
    Rect(int x, int y, int width, int height) : mX(x), mY(y), mWidth(width), mHeight(height) {}

    // The overlap; rectangles that only touch give a zero-sized rectangle at the touching place,
    // disjoint ones (0, 0, 0, 0).
    Rect Intersection(const Rect& other) const;
    // The smallest rectangle holding both; an empty one (no width or no height) adds nothing.
    Rect Union(const Rect& other) const;
    bool IsEmpty() const { return mWidth <= 0 || mHeight <= 0; }

    bool operator==(const Rect& other) const = default;

    int mX = 0;
    int mY = 0;
    int mWidth = 0;
    int mHeight = 0;
};

} // namespace Zest
