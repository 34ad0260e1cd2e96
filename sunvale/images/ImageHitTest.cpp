/*
 * Tells whether a point misses the solid part of a picture by looking at the alpha of a single
 * pixel.
 */
#include "sunvale/images/ImageHitTest.h"

#include "zest/graphics/MemoryImage.h"

#include <cstdint>

namespace tavok::sunvale
{

bool image_hit_test(Zest::MemoryImage& image, const math::Point2<int>& point)
{
    // Compared as unsigned, so negative coordinates fall outside too.
    const auto x = static_cast<unsigned>(point.x());
    const auto y = static_cast<unsigned>(point.y());
    if (x >= static_cast<unsigned>(image.GetWidth()) || y >= static_cast<unsigned>(image.GetHeight()))
        return true;
    const uint32_t* bits = image.GetBits();
    if (!bits)
        return true;
    // Rows follow one another without gaps: in a picture 100 wide the point (5, 2) is index 205.
    const uint32_t pixel = bits[static_cast<size_t>(y) * static_cast<unsigned>(image.GetWidth()) + x];
    // Alpha is the top byte; even 254 counts as a miss.
    return (pixel >> 24) != 255;
}

} // namespace tavok::sunvale
