/*
 * Checks how a FillProgressImage builds its picture from a fill, a mask and a level, by reading
 * single pixels back. The fixture holds a fill whose rows carry their own number as colour and an
 * opaque white mask of the same size. A test passes both to a vessel as raw pointers, sets a
 * level, and reads the result through the fixture's pixel helper to learn which fill row landed
 * where. The back picture is not part of that result, so it is checked by drawing the vessel into
 * a frame. Mask sizes are checked at construction.
 */
#include "sunvale/field/FillProgressImage.h"

#include "zest/graphics/Graphics.h"
#include "zest/graphics/MemoryImage.h"

#include <gtest/gtest.h>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>

namespace tavok::sunvale
{
namespace
{

// A picture whose row y is opaque with the colour y (blue channel), so a drawn pixel tells the
// fill row it came from.
std::unique_ptr<Zest::MemoryImage> rows_picture(int width, int height)
{
    auto picture = std::make_unique<Zest::MemoryImage>();
    picture->Create(width, height);
    // The row number fits the blue channel for y up to 255; row 256 would carry into green. The
    // fixture's 100 rows stay well below that.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            picture->GetBits()[y * width + x] = 0xFF000000u | static_cast<uint32_t>(y);
    picture->MarkBitsChanged();
    return picture;
}

// One colour throughout, with its alpha in the top byte: 0xFFFFFFFF makes a mask that lets the
// whole fill through, 0x00000000 one that hides it.
std::unique_ptr<Zest::MemoryImage> plain(int width, int height, uint32_t colour)
{
    auto picture = std::make_unique<Zest::MemoryImage>();
    picture->Create(width, height);
    std::fill(picture->GetBits(), picture->GetBits() + width * height, colour);
    picture->MarkBitsChanged();
    return picture;
}

class FillPicture : public testing::Test
{
protected:
    // The filled picture's pixel in column 1 of row y.
    static uint32_t at(const FillProgressImage& vessel, int y)
    {
        // The row stride is a fixed 4, so this reads the right pixel only for vessels built from
        // pictures 4 columns wide.
        return vessel.result()->GetBits()[y * 4 + 1];
    }

    // The vessels get bare pointers to these two pictures, so the fixture keeps ownership, and a
    // test that swaps one must do it before building its vessel.
    std::unique_ptr<Zest::MemoryImage> fill = rows_picture(4, 100);
    std::unique_ptr<Zest::MemoryImage> mask = plain(4, 100, 0xFFFFFFFFu);
};

TEST_F(FillPicture, TheFillSlidesDownUnderTheSurfaceAsTheLevelFalls)
{
    // Level, fill height, the first filled row and the fill row it shows.
    struct Case
    {
        float level;
        int fill_height;
        int surface;
    };
    // The surface is (1 - level) * fill height, counted from the top: level 0.5 with height 40
    // gives row 20, although the picture has 100 rows.
    const Case cases[] = {
        {1.0f, 100, 0}, {0.5f, 100, 50}, {0.25f, 100, 75}, {0.5f, 40, 20}, {0.01f, 100, 99},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "level " << c.level << " height " << c.fill_height);
        FillProgressImage vessel(nullptr, fill.get(), mask.get(), c.fill_height);
        vessel.set_fill(c.level);
        // With the surface at row 0 there is no row above it, and reading row -1 would leave the
        // picture.
        if (c.surface > 0)
        {
            EXPECT_EQ(at(vessel, c.surface - 1), 0u) << "above the surface";
        }
        EXPECT_EQ(at(vessel, c.surface), 0xFF000000u) << "the fill's top row lands on the surface";
        // Fill rows follow one another without scaling: with the surface at 20, the bottom row 99
        // shows fill row 79.
        EXPECT_EQ(at(vessel, 99), 0xFF000000u | static_cast<uint32_t>(99 - c.surface));
    }
}

TEST_F(FillPicture, EmptyLevelsAndHeightsLeaveOnlyTheBack)
{
    const auto back = plain(4, 100, 0xFF102030u);
    struct Case
    {
        float level;
        int fill_height;
    };
    // Level 0 and a fill height of zero or less both leave nothing to show. The last case has a
    // positive level and height, but its surface lies at 0.99 * 300 = 297, below the picture's 100
    // rows.
    for (const Case c :
         {Case{0.0f, 100}, Case{0.0f, 40}, Case{1.0f, 0}, Case{0.5f, 0}, Case{0.5f, -7}, Case{0.01f, 300}})
    {
        SCOPED_TRACE(testing::Message() << "level " << c.level << " height " << c.fill_height);
        FillProgressImage vessel(back.get(), fill.get(), mask.get(), c.fill_height);
        vessel.set_fill(c.level);
        for (int y : {0, 50, 99})
            EXPECT_EQ(at(vessel, y), 0u) << "row " << y;
        Zest::MemoryImage frame;
        frame.Create(4, 100);
        frame.ClearBits();
        Zest::Graphics graphics(&frame);
        vessel.draw(&graphics);
        const uint32_t shown = frame.GetBits()[50 * 4 + 1];
        // 0x20 and 0x30 are the back's green and blue; the tolerance of 1 allows for rounding in
        // the blend.
        EXPECT_NEAR(static_cast<int>(shown >> 8 & 0xFF), 0x20, 1) << "the back shows alone";
        EXPECT_NEAR(static_cast<int>(shown & 0xFF), 0x30, 1);
    }
}

TEST_F(FillPicture, TheMaskShapesTheAlphaAndStaysInPlace)
{
    // Half-transparent mask on the bottom row only.
    mask = plain(4, 100, 0x00000000u);
    for (int x = 0; x < 4; ++x)
        mask->GetBits()[99 * 4 + x] = 0x80FFFFFFu;
    mask->MarkBitsChanged();
    FillProgressImage vessel(nullptr, fill.get(), mask.get(), 100);
    vessel.set_fill(0.5f);
    EXPECT_EQ(at(vessel, 98) >> 24, 0u) << "masked out";
    // At level 0.5 the surface is row 50, so row 99 shows fill row 99 - 50 = 49. The fill is
    // opaque there, which leaves the mask's 0x80 as the alpha.
    EXPECT_EQ(at(vessel, 99), 0x80000000u | 49u) << "fill row 49 under the mask's alpha 128";
}

TEST_F(FillPicture, LevelsAreClampedAndAnUnchangedLevelMakesNoNewPicture)
{
    FillProgressImage vessel(nullptr, fill.get(), mask.get(), 100);
    EXPECT_EQ(vessel.fill(), 0.0f);
    // Taken after construction, so pictures built by the constructor do not count towards the
    // single rebuild expected from two equal levels.
    const int built = vessel.rebuilds();
    vessel.set_fill(0.5f);
    vessel.set_fill(0.5f);
    EXPECT_EQ(vessel.rebuilds(), built + 1);
    vessel.set_fill(1.5f);
    EXPECT_EQ(vessel.fill(), 1.0f);
    vessel.set_fill(-2.0f);
    EXPECT_EQ(vessel.fill(), 0.0f);
    vessel.set_fill(std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(vessel.fill(), 0.0f);
    EXPECT_EQ(vessel.dimensions(), math::Dimensions2<int>(4, 100)) << "the mask's size";
}

TEST_F(FillPicture, AMaskThatDoesNotCoverTheFillIsRefusedNamingTheFiles)
{
    fill->mFilePath = "data/field/pail_water.png";
    struct Case
    {
        int width;
        int height;
        bool refused;
    };
    // The width must match exactly, since 3 and 5 are both refused against 4. The height must
    // reach the fill's 100 rows, so 99 is refused and 120 is taken.
    for (const Case c : {Case{4, 99, true}, Case{3, 100, true}, Case{5, 100, true}, Case{4, 120, false}})
    {
        auto small = plain(c.width, c.height, 0xFFFFFFFFu);
        small->mFilePath = "data/field/pail_mask.png";
        if (!c.refused)
        {
            EXPECT_NO_THROW(FillProgressImage(nullptr, fill.get(), small.get(), 100));
            continue;
        }
        try
        {
            FillProgressImage vessel(nullptr, fill.get(), small.get(), 100);
            // Reached only when the constructor did not throw.
            ADD_FAILURE() << c.width << " x " << c.height << " was taken";
        }
        catch (const std::invalid_argument& error)
        {
            const std::string text = error.what();
            EXPECT_NE(text.find("data/field/pail_water.png"), std::string::npos) << text;
            EXPECT_NE(text.find("data/field/pail_mask.png"), std::string::npos) << text;
        }
    }
    EXPECT_THROW(FillProgressImage(nullptr, fill.get(), nullptr, 100), std::invalid_argument);
}

} // namespace
} // namespace tavok::sunvale
