/*
 * Combines two rectangles by comparing their edges, then turns the resulting edges back into a
 * position and a size.
 */
#include "zest/graphics/Rect.h"

#include <algorithm>

namespace Zest
{

Rect Rect::Intersection(const Rect& other) const
{
    // Edges in 64 bits so that huge rectangles cannot overflow.
    const long long left = std::max<long long>(mX, other.mX);
    const long long right = std::min<long long>(static_cast<long long>(mX) + mWidth,
                                                static_cast<long long>(other.mX) + other.mWidth);
    const long long top = std::max<long long>(mY, other.mY);
    const long long bottom = std::min<long long>(static_cast<long long>(mY) + mHeight,
                                                 static_cast<long long>(other.mY) + other.mHeight);
    // Zero passes: (0, 0, 10, 10) with (10, 0, 5, 10) gives (10, 0, 0, 10).
    if (right - left < 0 || bottom - top < 0)
        return Rect();
    // The casts lose nothing, since the overlap starts at one of the given edges and is no larger
    // than either rectangle.
    return Rect(static_cast<int>(left), static_cast<int>(top), static_cast<int>(right - left),
                static_cast<int>(bottom - top));
}

Rect Rect::Union(const Rect& other) const
{
    // Tested first, so when both are empty this rectangle comes back unchanged, position included.
    if (other.IsEmpty())
        return *this;
    if (IsEmpty())
        return other;
    const int left = std::min(mX, other.mX);
    const int top = std::min(mY, other.mY);
    const int right = std::max(mX + mWidth, other.mX + other.mWidth);
    const int bottom = std::max(mY + mHeight, other.mY + other.mHeight);
    return Rect(left, top, right - left, bottom - top);
}

} // namespace Zest
