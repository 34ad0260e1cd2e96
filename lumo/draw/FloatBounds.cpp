/*
 * Grows a box around points and answers containment and overlap questions from its two corners.
 */
#include "lumo/draw/FloatBounds.h"

#include <algorithm>
#include <cmath>

namespace tavok::lumo
{

void FloatBounds::add_point(float x, float y)
{
    // The first point sets both corners; otherwise the initial zeros would stretch the box to the
    // origin.
    if (empty_)
    {
        x0_ = x1_ = x;
        y0_ = y1_ = y;
        empty_ = false;
        return;
    }
    x0_ = std::min(x0_, x);
    y0_ = std::min(y0_, y);
    x1_ = std::max(x1_, x);
    y1_ = std::max(y1_, y);
}

bool FloatBounds::contains(float x, float y) const
{
    return x0_ <= x && x < x1_ && y0_ <= y && y < y1_;
}

bool FloatBounds::overlaps(const FloatBounds& o) const
{
    // Doubled centre distances against summed sizes, which avoids halving: 0..2 and 2..4 give 4 <
    // 4, so touching boxes do not overlap.
    return std::fabs((x0_ + x1_) - (o.x0_ + o.x1_)) < (x1_ - x0_) + (o.x1_ - o.x0_) &&
           std::fabs((y0_ + y1_) - (o.y0_ + o.y1_)) < (y1_ - y0_) + (o.y1_ - o.y0_);
}

} // namespace tavok::lumo
