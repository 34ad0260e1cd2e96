/*
 * Tests a pixel lookup on a 4 x 2 image whose result is true for a miss and false for a hit.
 */
#include "sunvale/images/ImageHitTest.h"

#include "zest/graphics/MemoryImage.h"

#include <gtest/gtest.h>

namespace
{

TEST(ImageHitTest, OnlyFullyOpaquePixelsInsideTheImageAreHits)
{
    Zest::MemoryImage image;
    image.Create(4, 2);
    uint32_t* bits = image.GetBits();
    bits[1 * 4 + 2] = 0xFF123456; // opaque
    bits[0 * 4 + 1] = 0xFE123456; // alpha 254
    struct Case
    {
        int x, y;
        bool miss;
    };
    // Alpha 254 at (1, 0) already misses; x = 4 and y = 2 lie just past the edges.
    const Case cases[] = {{2, 1, false}, {1, 0, true}, {0, 0, true},
                          {-1, 0, true}, {4, 0, true}, {2, 2, true}};
    for (const Case& c : cases)
        EXPECT_EQ(tavok::sunvale::image_hit_test(image, tavok::math::Point2<int>(c.x, c.y)), c.miss)
            << c.x << "," << c.y;
}

} // namespace
