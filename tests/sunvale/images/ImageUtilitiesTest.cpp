/*
 * Tests two layout and drawing helpers: one sizes a control to its children, the other draws a
 * picture with an opacity and a right and bottom limit. The drawing tests share a fixture that
 * fills a small destination with opaque black and then count or sample the pixels that changed.
 * Since the picture is red in all its columns, a pixel drawn at half opacity still differs from
 * the background.
 */
#include "lumo/controls/Control.h"
#include "sunvale/images/DrawImageFaded.h"
#include "sunvale/images/SizeToChildren.h"
#include "zest/graphics/Graphics.h"
#include "zest/graphics/MemoryImage.h"

#include <cstdint>
#include <gtest/gtest.h>

namespace
{

using tavok::sunvale::draw_image_faded;
using tavok::sunvale::size_to_children;

TEST(SizeToChildren, ReachesTheFarthestEdgesOfTheChildren)
{
    tavok::lumo::Control parent;
    parent.set_dimensions({500, 500});
    size_to_children(parent);
    EXPECT_EQ(parent.dimensions(), tavok::math::Dimensions2<int>(0, 0)) << "no children";

    tavok::lumo::Control wide;
    tavok::lumo::Control tall;
    parent.add_child(&wide);
    parent.add_child(&tall);
    wide.set_position({10, 5});
    wide.set_dimensions({100, 20});
    tall.set_position({40, 30});
    tall.set_dimensions({10, 70});
    // Width is the larger of 10 + 100 and 40 + 10, height the larger of 5 + 20 and 30 + 70, so
    // each child decides one side.
    size_to_children(parent);
    EXPECT_EQ(parent.dimensions(), tavok::math::Dimensions2<int>(110, 100));
}

// A 20 x 10 black destination, and a 16 x 4 red picture whose columns are numbered in blue.
class FadedDraw : public testing::Test
{
protected:
    FadedDraw()
    {
        destination.Create(20, 10);
        std::fill(destination.GetBits(), destination.GetBits() + 200, 0xFF000000u);
        picture.Create(16, 4);
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 16; ++x)
                picture.GetBits()[y * 16 + x] = 0xFFFF0000u | static_cast<uint32_t>(x * 16);
        picture.MarkBitsChanged();
    }

    uint32_t at(int x, int y) { return destination.GetBits()[y * 20 + x]; }
    static int red(uint32_t pixel) { return static_cast<int>((pixel >> 16) & 0xFF); }
    int painted()
    {
        int count = 0;
        for (int i = 0; i < 200; ++i)
            count += destination.GetBits()[i] != 0xFF000000u;
        return count;
    }

    Zest::MemoryImage destination;
    Zest::MemoryImage picture;
};

TEST_F(FadedDraw, HalfFadedAtTheLeftEdgeLosesItsHiddenColumns)
{
    Zest::Graphics g(&destination);
    draw_image_faded(g, &picture, -10, 2, 0.5f, 20, 10);
    // Starting at -10 hides columns 0 to 9 of 16, which leaves 6 columns by 4 rows and puts the
    // first untouched pixel at x = 6.
    EXPECT_EQ(painted(), 6 * 4);
    EXPECT_NEAR(red(at(0, 2)), 128, 1) << "alpha byte 128 over black";
    // Column 10 of the picture lands on column 0: its blue is 160, halved.
    EXPECT_NEAR(static_cast<int>(at(0, 2) & 0xFF), 80, 1);
    EXPECT_EQ(at(6, 2), 0xFF000000u);
    EXPECT_EQ(at(0, 1), 0xFF000000u);
}

TEST_F(FadedDraw, OpacityTranslationAndLimitsDecideWhatIsDrawn)
{
    struct Case
    {
        const char* name;
        int x, y;
        float alpha;
        int limit_x, limit_y;
        int painted;
    };
    // The limits are exclusive destination coordinates: 5 and 2 leave 5 x 2 pixels. Limits of 4000
    // must not write outside the 20 x 10 bits, where 10 columns and 2 rows remain. At alpha 1 the
    // limits are ignored, so 1 and 1 still give the whole picture.
    const Case cases[] = {
        {"nothing at alpha 0", 0, 0, 0.0f, 20, 10, 0},
        {"a start on the limit", 4, 0, 0.5f, 4, 10, 0},
        {"cut at the limits", 0, 0, 0.5f, 5, 2, 10},
        {"limits past the destination", 10, 8, 0.5f, 4000, 4000, 10 * 2},
        {"opaque: the ordinary draw", 0, 0, 1.0f, 1, 1, 16 * 4},
    };
    for (const Case& c : cases)
    {
        std::fill(destination.GetBits(), destination.GetBits() + 200, 0xFF000000u);
        Zest::Graphics g(&destination);
        draw_image_faded(g, &picture, c.x, c.y, c.alpha, c.limit_x, c.limit_y);
        EXPECT_EQ(painted(), c.painted) << c.name;
    }

    std::fill(destination.GetBits(), destination.GetBits() + 200, 0xFF000000u);
    Zest::Graphics g(&destination);
    g.Translate(3, 4);
    // -3 plus the translation of 3 starts at column 0, and 0 plus 4 at row 4, so the whole picture
    // fits and row 3 stays black.
    draw_image_faded(g, &picture, -3, 0, 0.5f, 20, 10);
    EXPECT_NE(at(0, 4), 0xFF000000u) << "the translation moves the start";
    EXPECT_EQ(at(0, 3), 0xFF000000u);
    EXPECT_EQ(painted(), 16 * 4);
}

} // namespace
