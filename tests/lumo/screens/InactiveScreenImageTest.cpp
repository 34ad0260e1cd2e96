/*
 * Checks two image helpers: one turns an image grey in place, the other draws an image with a
 * given opacity. Small images are built from packed pixels, passed through the helper and read
 * back, exactly for the conversion and within one step for the blend.
 */
#include "lumo/screens/InactiveScreenImage.h"

#include "zest/graphics/Graphics.h"
#include "zest/graphics/MemoryImage.h"

#include <algorithm>
#include <cstdint>
#include <gtest/gtest.h>
#include <vector>

namespace tavok::lumo
{
namespace
{

uint32_t argb(uint32_t a, uint32_t r, uint32_t g, uint32_t b)
{
    return a << 24 | r << 16 | g << 8 | b;
}

// SetBits is given no length, so bits must hold at least width * height pixels.
Zest::MemoryImage image_of(const std::vector<uint32_t>& bits, int width, int height)
{
    Zest::MemoryImage image;
    image.SetBits(bits.data(), width, height);
    return image;
}

TEST(ConvertToGrey, AveragesTheChannelsAndKeepsAlpha)
{
    struct Case
    {
        uint32_t in;
        uint32_t out;
    };
    // Each row becomes one pixel of a single image. Sums on and just off multiples of three, with
    // differing alphas, would show rounding to the nearest or a changed alpha: 764 / 3 is 254, not
    // 255.
    const std::vector<Case> cases = {
        {argb(128, 10, 20, 31), argb(128, 20, 20, 20)}, // 61 / 3 rounds down
        {argb(0, 255, 255, 255), argb(0, 255, 255, 255)},
        {argb(255, 255, 255, 254), argb(255, 254, 254, 254)},
        {argb(1, 0, 0, 2), argb(1, 0, 0, 0)},
        {argb(77, 0, 0, 0), argb(77, 0, 0, 0)},
    };
    std::vector<uint32_t> bits;
    for (const Case& c : cases)
        bits.push_back(c.in);
    Zest::MemoryImage image = image_of(bits, int(bits.size()), 1);
    const int changes = image.mBitsChangedCount;
    convert_to_grey(image);
    for (size_t i = 0; i < cases.size(); ++i)
        EXPECT_EQ(image.GetBits()[i], cases[i].out) << std::hex << cases[i].in;
    EXPECT_GT(image.mBitsChangedCount, changes) << "the image is told its bits changed";
}

// Every sum of three channels, against a plain integer division.
TEST(ConvertToGrey, EverySumDividesDownLikeIntegerDivision)
{
    std::vector<uint32_t> bits;
    for (uint32_t sum = 0; sum <= 765; ++sum)
    {
        // Fills red first, then green, then blue, so that no channel passes 255: a sum of 600
        // becomes 255, 255 and 90.
        const uint32_t r = std::min(sum, 255u);
        const uint32_t g = std::min(sum - r, 255u);
        bits.push_back(argb(200, r, g, sum - r - g));
    }
    Zest::MemoryImage image = image_of(bits, 766, 1);
    convert_to_grey(image);
    for (uint32_t sum = 0; sum <= 765; ++sum)
        ASSERT_EQ(image.GetBits()[sum], argb(200, sum / 3, sum / 3, sum / 3)) << "sum " << sum;
}

TEST(ConvertToGrey, AnEmptyImageIsLeftAlone)
{
    Zest::MemoryImage image;
    convert_to_grey(image);
    EXPECT_EQ(image.PixelCount(), 0u);
}

TEST(DrawImageAlpha, ModulatesByTheAlphaAndRestoresTheGraphics)
{
    Zest::MemoryImage screen = image_of(std::vector<uint32_t>(4 * 2, argb(255, 0, 0, 0)), 4, 2);
    Zest::MemoryImage grey = image_of(std::vector<uint32_t>(2, argb(255, 200, 200, 200)), 2, 1);
    Zest::Graphics graphics(&screen);
    graphics.SetColor(Zest::Color(1, 2, 3, 4));
    // The 2 x 1 image lands at column 1 of row 1, which in a screen 4 wide is pixels 1 * 4 + 1 = 5
    // and 6; pixel 4 is its left neighbour.
    draw_image_alpha(graphics, grey, {1, 1}, 128.0f);

    EXPECT_EQ(graphics.GetColor(), Zest::Color(1, 2, 3, 4));
    EXPECT_FALSE(graphics.GetColorizeImages());
    const uint32_t* bits = screen.GetBits();
    EXPECT_EQ(bits[0], argb(255, 0, 0, 0)) << "outside the image";
    EXPECT_EQ(bits[4], argb(255, 0, 0, 0));
    const uint32_t blended = bits[5] & 0xFFu;
    EXPECT_NEAR(blended, 200 * 128 / 255, 1) << "half of the grey over black";
    EXPECT_EQ(bits[5], bits[6]);
}

} // namespace
} // namespace tavok::lumo
