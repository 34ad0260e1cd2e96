#pragma once

#include "tavok/math/Point2.h"
#include "tavok/math/Rect.h"

namespace tavok::lumo
{

// One frame of a sprite animation: the rectangle of the image to draw and where its top-left
// corner lies inside the full frame box.
struct AnimationFrame
{
    math::Point2<int> offset;
    math::Rect<int> source;

    friend bool operator==(const AnimationFrame& a, const AnimationFrame& b)
    {
        return a.offset == b.offset && a.source == b.source;
    }
};

} // namespace tavok::lumo
