// The comparison of a screen shot with its reference picture: a panel whose one digit changed
// fails it, while blending that rounds a little and a few lone pixels do not.
#include "GameShots.h"

#include <gtest/gtest.h>

namespace tavok::sunvale::game_shots
{
namespace
{

Shot load_reference(const std::string& name)
{
    const std::unique_ptr<ImageLib::Image> image =
        ImageLib::LoadPNG(std::string(SUNVALE_TEST_DATA_DIR) + "/locations/" + name + ".png");
    if (!image || image->GetWidth() != 800 || image->GetHeight() != 600)
        return {};
    return Shot(image->GetBits(), image->GetBits() + 800 * 600);
}

// Brookhill's town reads Goods 0/6 and Amberfield's 0/8 in the same panel: Brookhill's picture
// with Amberfield's Goods box differs from its own in that one digit.
TEST(ShotComparison, APanelWhoseOneDigitChangedFailsItsShot)
{
    const Shot brookhill = load_reference("town_location_3");
    const Shot amberfield = load_reference("town_location_4");
    ASSERT_FALSE(brookhill.empty());
    ASSERT_FALSE(amberfield.empty());
    Shot changed = brookhill;
    for (int y = 44; y < 72; ++y)
        for (int x = 86; x < 186; ++x)
            changed[static_cast<size_t>(y) * 800 + x] = amberfield[static_cast<size_t>(y) * 800 + x];
    ASSERT_NE(changed, brookhill);

    const ShotDifference difference = compare_shot(changed.data(), brookhill.data(), 800, 600);
    EXPECT_FALSE(shows_the_same(difference))
        << difference.off << " pixels off, the largest patch of " << difference.largest_patch;
    EXPECT_GE(difference.patch_x, 86);
    EXPECT_LT(difference.patch_x, 186);
    EXPECT_GE(difference.patch_y, 44);
    EXPECT_LT(difference.patch_y, 72);
}

TEST(ShotComparison, RoundingAndLonePixelsPass)
{
    const Shot reference = load_reference("town_location_3");
    ASSERT_FALSE(reference.empty());
    Shot rounded = reference;
    // Every channel of every pixel a little off, as another blend's rounding would give.
    for (uint32_t& pixel : rounded)
        for (int shift : {0, 8, 16})
        {
            const uint32_t channel = (pixel >> shift) & 0xFF;
            const uint32_t moved = channel > 127 ? channel - 24 : channel + 24;
            pixel = (pixel & ~(0xFFu << shift)) | moved << shift;
        }
    EXPECT_TRUE(shows_the_same(compare_shot(rounded.data(), reference.data(), 800, 600)));

    // Lone pixels far apart, as many as the comparison lets by, each black or white against the
    // reference.
    Shot speckled = reference;
    const auto flip = [&](int x, int y)
    {
        uint32_t& pixel = speckled[static_cast<size_t>(y) * 800 + x];
        pixel = (pixel >> 16 & 0xFF) > 127 ? 0xFF000000u : 0xFFFFFFFFu;
    };
    for (int i = 0; i < shot_lone_pixel_limit; ++i)
        flip(30 + i * 17, 20 + i * 13);
    const ShotDifference lone = compare_shot(speckled.data(), reference.data(), 800, 600);
    EXPECT_EQ(lone.off, shot_lone_pixel_limit);
    EXPECT_EQ(lone.largest_patch, 1);
    EXPECT_TRUE(shows_the_same(lone));

    // One more, and the picture is no longer the same.
    flip(790, 590);
    EXPECT_FALSE(shows_the_same(compare_shot(speckled.data(), reference.data(), 800, 600)));
}

} // namespace
} // namespace tavok::sunvale::game_shots
