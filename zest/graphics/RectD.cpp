/*
 * Finds the overlap of two fractional rectangles from their edges, without rounding to whole
 * pixels.
 */
#include "zest/graphics/RectD.h"

#include <algorithm>

namespace Zest
{

RectD RectD::Intersection(const RectD& other) const
{
    const double left = std::max(mX, other.mX);
    const double top = std::max(mY, other.mY);
    const double right = std::min(mX + mWidth, other.mX + other.mWidth);
    const double bottom = std::min(mY + mHeight, other.mY + other.mHeight);
    // Only a negative extent is rejected; rectangles meeting at x = 2.5 keep that position.
    if (right - left < 0 || bottom - top < 0)
        return RectD();
    return RectD{left, top, right - left, bottom - top};
}

} // namespace Zest
