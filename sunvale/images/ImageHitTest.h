#pragma once

#include "tavok/math/Point2.h"

namespace Zest
{
class MemoryImage;
} // namespace Zest

namespace tavok::sunvale
{

// True when the point misses the image's fully opaque pixels (outside it counts as a miss).
bool image_hit_test(Zest::MemoryImage& image, const math::Point2<int>& point);

} // namespace tavok::sunvale
