/*
 * Runs DDImage against a fake DirectDraw library and compares pixels with values worked out by
 * hand. A picture can live in memory, on a surface or on both, and many tests ask which copy is
 * current: a software draw on the surface drops the memory copy, and GetBits then fetches the
 * pixels back. A test that uses the fixture's display calls Init before it builds images, since
 * they are tied to that display. The table of draws near the end serves two tests, one with
 * failing surface calls and one without a display.
 */
#include "DisplayFixture.h"
#include "zest/graphics/Matrix3x3.h"
#include "zest/raster/RasterDrawTable.h"

#include <cstring>
#include <vector>

namespace
{
using namespace platform::ddraw;
using Zest::Color;
using Zest::DDImage;
using Zest::Rect;

class DDImageTest : public DisplayTest
{
protected:
    // A picture on the display, from rows of ARGB pixels.
    std::unique_ptr<DDImage> Picture(const std::vector<uint32_t>& pixels, int width)
    {
        // The height comes from the pixel count, so the list must hold whole rows: 4 pixels at
        // width 2 give 2 rows. No surface is made here; a test that needs one asks for it or
        // leaves it to the draw.
        auto image = std::make_unique<DDImage>(display.get());
        image->SetBits(pixels.data(), width, static_cast<int>(pixels.size()) / width);
        return image;
    }
    // An opaque image of one colour, with a surface.
    std::unique_ptr<DDImage> Canvas(int w, int h, uint32_t argb = 0xFF000000)
    {
        // After this the image has both copies, memory and surface, until a draw or
        // DropSoftwareData removes the one in memory.
        auto image = Picture(std::vector<uint32_t>(static_cast<size_t>(w) * h, argb), w);
        EXPECT_TRUE(image->GenerateSurface());
        return image;
    }
};

TEST_F(DDImageTest, PartialAlphaNeverGetsASurface)
{
    ASSERT_EQ(Init(PixelFormat::rgb565()), 0);
    // Alpha 0x80 on one pixel is enough to refuse a surface for the whole image. The fill
    // therefore goes to the memory copy, where full red is stored unrounded as 0xFFFF0000 even
    // though the display is 565.
    auto image = Picture({0xFF000000, 0x80FFFFFF}, 2);
    EXPECT_FALSE(image->GenerateSurface());
    image->FillRect(Rect(0, 0, 1, 1), Color(255, 0, 0), 0);
    EXPECT_EQ(image->mSurface, nullptr);
    EXPECT_EQ(image->GetBits()[0], 0xFFFF0000u);
}

TEST_F(DDImageTest, KeyAvoidsTheColoursOfVisiblePixels)
{
    ASSERT_EQ(Init(PixelFormat::rgb565()), 0);
    // Transparent black and opaque black share 0: the key moves to 1.
    auto image = Picture({0x00000000, 0xFF000000, 0x00000000}, 3);
    // A colour key makes every surface pixel of that value transparent, so it must differ from the
    // visible ones. Opaque black is 0 in 565, hence the key 1, and the transparent pixels are
    // written as 1 while the opaque one stays 0.
    ASSERT_TRUE(image->GenerateSurface());
    ColorKey key;
    ASSERT_EQ(image->mSurface->get_color_key(DDCKEY_SRCBLT, key), DD_OK);
    EXPECT_EQ(key.low, 1u);
    EXPECT_EQ(SurfaceOf(*image).pixel(0, 0), 1u);
    EXPECT_EQ(SurfaceOf(*image).pixel(1, 0), 0u);

    // Without a clash the first transparent pixel's colour is the key.
    image.reset();
    // The first image is released before the display is initialised again, because its surface
    // belongs to the old setup. In 888 the hidden colour 0x123456 differs from white and can serve
    // as the key unchanged.
    ASSERT_EQ(Init(PixelFormat::rgb888()), 0);
    auto plain = Picture({0xFFFFFFFF, 0x00123456}, 2);
    ASSERT_TRUE(plain->GenerateSurface());
    ASSERT_EQ(plain->mSurface->get_color_key(DDCKEY_SRCBLT, key), DD_OK);
    EXPECT_EQ(key.low, 0x123456u);
}

TEST_F(DDImageTest, ReadsThePictureBackThroughTheMasks)
{
    ASSERT_EQ(Init(PixelFormat::rgb565()), 0);
    auto image = Canvas(2, 1, 0xFFFFFFFF);
    // With the memory copy gone, GetBits has to rebuild it from the surface. White is 31, 63, 31
    // in 565, and shifting back gives 31 * 8 = 0xF8 and 63 * 4 = 0xFC: the lost low bits stay
    // zero. The word after the two pixels must again be the guard word.
    image->DropSoftwareData();
    EXPECT_EQ(SurfaceOf(*image).pixel(0, 0), 0xFFFFu);
    const uint32_t* bits = image->GetBits();
    ASSERT_NE(bits, nullptr);
    EXPECT_EQ(bits[0], 0xFFF8FCF8u);
    EXPECT_EQ(bits[2], Zest::MemoryImage::GUARD_WORD);
}

TEST_F(DDImageTest, TransparencySurvivesReleaseAndReinitialisation)
{
    ASSERT_EQ(Init(PixelFormat::rgb565()), 0);
    auto sprite = Picture({0x00000000, 0xFFFF0000, 0x00000000, 0xFF0000FF}, 2);
    // The wish for a surface is what lets ReleaseBits move the picture there and free the memory
    // copy. It also outlives the surface, so ReapplyWishes can make a new one after Init.
    sprite->mWantSurface = true;
    sprite->ReleaseBits();
    ASSERT_EQ(sprite->mBits, nullptr) << "the surface holds the only copy";
    // The application re-initialises the display: images give up their surfaces first.
    sprite->DeleteNativeData();
    // Giving up the surface must first bring the pixels back to memory, as no other copy exists at
    // this point. The colour key has to come back as alpha 0, or mHasTrans and the clear pixels
    // would be lost in the new surface.
    ASSERT_EQ(sprite->mSurface, nullptr);
    ASSERT_EQ(display->Init(nullptr, true), 0);
    sprite->ReapplyWishes();
    ASSERT_NE(sprite->mSurface, nullptr);
    EXPECT_TRUE(sprite->mHasTrans);

    auto screen = display->GetScreenImage();
    screen->FillRect(Rect(0, 0, 4, 4), Color(0, 255, 0), 0);
    screen->Blt(sprite.get(), 0, 0, Rect(0, 0, 2, 2), Color::White, 0);
    // The picture is clear and red in row 0, clear and blue in row 1. In 565 the green background
    // is 0x07E0, red 0xF800 and blue 0x001F, so column 0 shows the screen and column 1 the sprite.
    auto& draw = static_cast<MemorySurface&>(*display->mDrawSurface);
    EXPECT_EQ(draw.pixel(0, 0), 0x07E0u) << "transparent pixels leave the screen alone";
    EXPECT_EQ(draw.pixel(1, 0), 0xF800u);
    EXPECT_EQ(draw.pixel(1, 1), 0x001Fu);
}

TEST_F(DDImageTest, LocksNest)
{
    ASSERT_EQ(Init(), 0);
    auto image = Canvas(2, 2);
    SurfaceDesc outside;
    // Two locks need two unlocks: after the first unlock the surface is still held, so a lock made
    // directly on it reports busy. Only the second unlock lets it go.
    ASSERT_TRUE(image->LockSurface());
    ASSERT_TRUE(image->LockSurface());
    EXPECT_TRUE(image->UnlockSurface());
    EXPECT_EQ(image->mSurface->lock(nullptr, outside, 0), DDERR_SURFACEBUSY);
    EXPECT_TRUE(image->UnlockSurface());
    EXPECT_EQ(image->mSurface->lock(nullptr, outside, 0), DD_OK);
    // This lock was taken on the surface itself, outside the image's own nesting, so it is undone
    // there too.
    image->mSurface->unlock(nullptr);
}

TEST_F(DDImageTest, SameVideoMemoryWishKeepsTheSurface)
{
    ASSERT_EQ(Init(), 0);
    auto image = Canvas(2, 2);
    Surface* before = image->mSurface.get();
    // The image already has this setting, so its surface survives. A real change drops the
    // surface, and GetSurface then makes another on demand.
    image->SetVideoMemory(false);
    EXPECT_EQ(image->mSurface.get(), before);
    image->SetVideoMemory(true);
    EXPECT_EQ(image->mSurface, nullptr);
    EXPECT_NE(image->GetSurface(), nullptr);
}

TEST_F(DDImageTest, VideoOnlyScreenHasNoPixelsToRead)
{
    ASSERT_EQ(Init(), 0);
    // When drawing goes to video memory only, GetBits on the screen image returns null instead of
    // a copy, so callers have to check for it.
    display->SetVideoOnlyDraw(true);
    ASSERT_TRUE(display->mVideoOnlyDraw);
    EXPECT_EQ(display->GetScreenImage()->GetBits(), nullptr);
}

// An opaque fill is written a row at a time in wide stores: it must cover a wide rectangle
// exactly, its tail included, and leave what lies beside and below it.
TEST_F(DDImageTest, AnOpaqueFillCoversAWideRectangleExactly)
{
    // White fills as 0xFFFF in 565 but as 0xFEFEFE in 888, where each channel ends at 254 and not
    // 255. Expected values for 888 fills have to allow for this.
    const struct
    {
        PixelFormat format;
        uint32_t fill;
    } formats[] = {{PixelFormat::rgb565(), 0xFFFF}, {PixelFormat::rgb888(), 0xFEFEFE}};
    for (const auto& f : formats)
    {
        ASSERT_EQ(Init(f.format), 0);
        // The image goes out of scope at the end of each pass, before the next Init changes the
        // display format under it.
        auto image = Canvas(40, 4);
        auto& s = SurfaceOf(*image);
        const uint32_t before = s.pixel(0, 0);
        // Columns 1 to 37 and rows 1 and 2 are filled. In 565 a row is 37 * 2 = 74 bytes, which is
        // no multiple of four, so the last store of a row must be narrower than a wide one or it
        // would spill into column 38.
        image->FillRect(Rect(1, 1, 37, 2), Color(255, 255, 255), 0);
        for (uint32_t y = 0; y < 4; ++y)
            for (uint32_t x = 0; x < 40; ++x)
            {
                const bool inside = x >= 1 && x < 38 && y >= 1 && y < 3;
                EXPECT_EQ(s.pixel(x, y), inside ? f.fill : before)
                    << f.format.bit_count << " bits at " << x << ", " << y;
            }
    }
}

TEST_F(DDImageTest, FillsByHand)
{
    // In the additive cases 0x8410 stands for channels 16, 32, 16. Adding white's 31, 63, 31 to it
    // must clamp at 0xFFFF and not carry into the next channel, while white at alpha 128 on black
    // gives exactly 0x8410. Mode 2 is expected to leave a fill's target as it was.
    struct Case
    {
        const char* name;
        PixelFormat format;
        uint32_t before;
        Color color;
        int mode;
        uint32_t after;
    } cases[] = {
        {"opaque white 565", PixelFormat::rgb565(), 0, Color(255, 255, 255), 0, 0xFFFF},
        {"opaque white 888", PixelFormat::rgb888(), 0, Color(255, 255, 255), 0, 0xFEFEFE},
        {"alpha 0 keeps 565", PixelFormat::rgb565(), 0x1234, Color(255, 255, 255, 0), 0, 0x1234},
        {"additive white saturates", PixelFormat::rgb565(), 0x8410, Color(255, 255, 255), 1, 0xFFFF},
        {"additive half adds 16, 32, 16", PixelFormat::rgb565(), 0, Color(255, 255, 255, 128), 1, 0x8410},
        {"multiply draws nothing", PixelFormat::rgb565(), 0x1234, Color(0, 0, 0), 2, 0x1234},
    };
    for (const Case& c : cases)
    {
        ASSERT_EQ(Init(c.format), 0);
        auto image = Canvas(3, 3);
        auto& s = SurfaceOf(*image);
        // The starting value is copied straight into surface memory, so no drawing code has a part
        // in it. Only the low bytes that the format uses are copied, which relies on little-endian
        // order.
        for (uint32_t y = 0; y < 3; ++y)
            for (uint32_t x = 0; x < 3; ++x)
                std::memcpy(s.row(y) + x * c.format.bit_count / 8, &c.before, c.format.bit_count / 8);
        // Only the centre pixel of the 3 by 3 image is filled. Its left neighbour and the far
        // corner show whether the fill runs over on either side.
        image->FillRect(Rect(1, 1, 1, 1), c.color, c.mode);
        EXPECT_EQ(s.pixel(1, 1), c.after) << c.name;
        EXPECT_EQ(s.pixel(0, 1), c.before) << c.name;
        EXPECT_EQ(s.pixel(2, 2), c.before) << c.name;
    }
}

TEST_F(DDImageTest, LinesByHand)
{
    ASSERT_EQ(Init(PixelFormat::rgb565()), 0);
    auto image = Canvas(12, 8);
    auto& s = SurfaceOf(*image);
    // The line climbs half a row per column: y is 2, 2.5, 3, 3.5, 4 for x from 2 to 6, and the
    // fraction is cut off, which gives rows 2, 2, 3, 3, 4.
    image->DrawLine(2.0, 2.0, 6.0, 4.0, Color(255, 255, 255), 0);
    std::vector<std::pair<int, int>> lit;
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 12; ++x)
            if (s.pixel(x, y) != 0)
            {
                lit.emplace_back(x, y);
                // 0xF7DE is 30, 62, 30, one step below full white in each channel, whereas a fill
                // with the same colour gives 0xFFFF.
                EXPECT_EQ(s.pixel(x, y), 0xF7DEu) << "the line rounds by half a mask";
            }
    // The pixels were collected row by row, so this list has to be in the same order.
    EXPECT_EQ(lit, (std::vector<std::pair<int, int>>{{2, 2}, {3, 2}, {4, 3}, {5, 3}, {6, 4}}));

    // A horizontal line is a fill of (3, 5, 8, 1).
    image->FillRect(Rect(0, 0, 12, 8), Color(0, 0, 0), 0);
    // The ends are cut to 3 and 10 and both are drawn, which makes 8 pixels. As a fill it gives
    // the full 0xFFFF and not the 0xF7DE of a sloped line.
    image->DrawLine(3.7, 5.0, 10.2, 5.0, Color(255, 255, 255), 0);
    for (int x = 0; x < 12; ++x)
        EXPECT_EQ(s.pixel(x, 5), x >= 3 && x <= 10 ? 0xFFFFu : 0u) << x;
}

TEST_F(DDImageTest, SmoothLineStartsAtFullWeight)
{
    ASSERT_EQ(Init(PixelFormat::rgb888()), 0);
    auto image = Canvas(8, 8);
    auto& s = SurfaceOf(*image);
    image->DrawLineSmooth(1.0, 1.0, 5.0, 3.0, Color(255, 255, 255), 0);
    // Colour 254 per channel at weight 255 over black: 254 · 255 >> 8 = 253.
    EXPECT_EQ(s.pixel(1, 1), 0xFDFDFDu);
    // The exact weight at the far end is left open; the test only asks that the end pixel is
    // reached.
    EXPECT_NE(s.pixel(5, 3), 0u);
    // A line within one pixel blends it once.
    image->DrawLineSmooth(6.2, 6.2, 6.7, 6.9, Color(255, 255, 255), 0);
    EXPECT_NE(s.pixel(6, 6), 0u);
}

TEST_F(DDImageTest, BltClipsToTheDestinationAndTakesTheMatchingSource)
{
    ASSERT_EQ(Init(PixelFormat::rgb888()), 0);
    // Pixel number i holds the colour i + 1, so a value read from the destination tells which
    // source pixel it came from: (2, 1) is number 6 and holds 7.
    std::vector<uint32_t> pixels(16);
    for (uint32_t i = 0; i < 16; ++i)
        pixels[i] = 0xFF000000 | (i + 1);
    auto source = Picture(pixels, 4);
    source->Palletize(); // keep it in software: a surface source would go by hardware blit
    auto dest = Canvas(3, 3, 0xFF777777);
    auto& s = SurfaceOf(*dest);
    // Half a blended sprite hanging off the top-left corner.
    dest->Blt(source.get(), -2, -1, Rect(0, 0, 4, 4), Color(255, 255, 255, 254), 0);
    // At (-2, -1) source columns 2 and 3 land on destination columns 0 and 1, and source rows 1 to
    // 3 on rows 0 to 2. Column 2 is past the sprite's edge and keeps 0x77.
    EXPECT_TRUE(source->mDrawn);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x)
        {
            // The top byte of an 888 pixel carries no colour, so it is masked off before
            // comparing.
            const uint32_t v = s.pixel(x, y) & 0xFF;
            if (x < 2 && y < 3)
                EXPECT_GT(v, 0u) << x << "," << y;
            else
                EXPECT_EQ(s.pixel(x, y) & 0xFFFFFF, 0x777777u) << x << "," << y;
        }
    // Source pixel (2, 1) lands on (0, 0): colour 7 scaled by 254.
    EXPECT_EQ(s.pixel(0, 0) & 0xFF, ((7u * 254 + 0x77u * 2) >> 8));

    // (5, 5) lies outside the 3 by 3 destination, so nothing is left after clipping and the source
    // must not be marked as drawn.
    auto far = Picture({0xFFFFFFFF}, 1);
    dest->Blt(far.get(), 5, 5, Rect(0, 0, 1, 1), Color::White, 0);
    EXPECT_FALSE(far->mDrawn);
}

TEST_F(DDImageTest, SubImageDrawsItsOwnRectangle)
{
    ASSERT_EQ(Init(PixelFormat::rgb888()), 0);
    auto sheet = Picture({0xFF000001, 0xFF000002, 0xFF000003, 0xFF000004}, 4);
    sheet->Palletize();
    // The cel has no pixels of its own. The rectangle given to Blt counts from the cel's corner,
    // and mSubRect moves it to column 2 of the sheet, so columns 0 and 1 of the cel read the
    // values 3 and 4.
    Zest::Image cel;
    cel.mWidth = 2;
    cel.mHeight = 1;
    cel.mParent = sheet.get();
    cel.mSubRect = Rect(2, 0, 2, 1);
    auto dest = Canvas(2, 1);
    dest->Blt(&cel, 0, 0, Rect(0, 0, 2, 1), Color::White, 0);
    // The link to the parent is cut once the draw is done; the sheet itself stays owned by its own
    // pointer.
    cel.mParent = nullptr;
    EXPECT_EQ(SurfaceOf(*dest).pixel(0, 0) & 0xFFFFFF, 3u);
    EXPECT_EQ(SurfaceOf(*dest).pixel(1, 0) & 0xFFFFFF, 4u);
}

TEST_F(DDImageTest, MirroredBlitReversesTheRow)
{
    ASSERT_EQ(Init(PixelFormat::rgb565()), 0);
    auto source = Picture({0xFFFF0000, 0x00000000, 0xFF0000FF}, 3);
    source->Palletize();
    auto dest = Canvas(3, 1);
    // Red, clear, blue comes out as blue, clear, red. The clear middle pixel maps onto itself and
    // must leave the black canvas showing.
    dest->BltMirror(source.get(), 0, 0, Rect(0, 0, 3, 1), Color::White, 0);
    auto& s = SurfaceOf(*dest);
    EXPECT_EQ(s.pixel(0, 0), 0x001Fu);
    EXPECT_EQ(s.pixel(1, 0), 0u);
    EXPECT_EQ(s.pixel(2, 0), 0xF800u);
}

// A picture without partial alpha is copied: its alpha runs are never read, so none are built
// (a large background would pay for a table as big as itself at its first draw).
TEST_F(DDImageTest, AnOpaqueSoftwareCopyIsExactAndBuildsNoAlphaRuns)
{
    ASSERT_EQ(Init(PixelFormat::rgb888()), 0);
    struct Case
    {
        const char* name;
        bool palettised;
        uint32_t middle;
        uint32_t expected_middle;
    };
    for (const Case& c :
         {Case{"opaque", false, 0xFF405060, 0x405060}, Case{"opaque palettised", true, 0xFF405060, 0x405060},
          Case{"a clear pixel kept", false, 0x00000000, 0x777777},
          Case{"a clear pixel kept, palettised", true, 0x00000000, 0x777777}})
    {
        SCOPED_TRACE(c.name);
        // The three colours must arrive bit for bit, without the loss a scaled or blended pixel
        // would show. Where the middle pixel is clear, the canvas's 0x777777 stays.
        auto source = Picture({0xFF102030, c.middle, 0xFFA0B0C0}, 3);
        if (c.palettised)
            source->Palletize();
        auto dest = Canvas(3, 1, 0xFF777777);
        dest->Blt(source.get(), 0, 0, Rect(0, 0, 3, 1), Color::White, 0);
        auto& s = SurfaceOf(*dest);
        EXPECT_EQ(s.pixel(0, 0) & 0xFFFFFF, 0x102030u);
        EXPECT_EQ(s.pixel(1, 0) & 0xFFFFFF, c.expected_middle);
        EXPECT_EQ(s.pixel(2, 0) & 0xFFFFFF, 0xA0B0C0u);
        // The run table has to stay unbuilt for fully clear pixels too: alpha 0 and 255 alone do
        // not count as partial alpha.
        EXPECT_EQ(source->mRLAlphaData, nullptr);
    }
}

TEST_F(DDImageTest, OpaqueSurfaceSourceGoesByHardwareBlit)
{
    ASSERT_EQ(Init(PixelFormat::rgb888()), 0);
    auto source = Canvas(2, 2, 0xFF102030);
    auto dest = Canvas(4, 4);
    // The fake library counts calls over its whole life, so the test compares with the count just
    // before the draw.
    const int before = fake.count("Blt");
    dest->Blt(source.get(), 1, 1, Rect(0, 0, 2, 2), Color::White, 0);
    EXPECT_EQ(fake.count("Blt"), before + 1);
    // The 2 by 2 source placed at (1, 1) ends at (2, 2); (0, 0) lies outside it and stays black.
    EXPECT_EQ(SurfaceOf(*dest).pixel(2, 2) & 0xFFFFFF, 0x102030u);
    EXPECT_EQ(SurfaceOf(*dest).pixel(0, 0) & 0xFFFFFF, 0u);
    // Mirrored, it is drawn in software.
    dest->BltMirror(source.get(), 0, 0, Rect(0, 0, 2, 2), Color::White, 0);
    EXPECT_EQ(fake.count("Blt"), before + 1);
}

TEST_F(DDImageTest, KeepsSoftwareCopiesWhenNothingWasDrawn)
{
    ASSERT_EQ(Init(PixelFormat::rgb888()), 0);
    auto source = Picture({0xFF00FF00}, 1);
    source->Palletize();
    auto image = Canvas(2, 1, 0xFF0000FF);
    // The memory copy may be dropped only once the surface has changed. Dropping it after a draw
    // that did nothing would throw away a valid copy, and keeping it after a real draw would leave
    // old pixels for the next read.
    ASSERT_NE(image->mBits, nullptr);
    image->Blt(source.get(), 0, 0, Rect(0, 0, 1, 1), Color::White, 7);
    EXPECT_NE(image->mBits, nullptr) << "an unknown draw mode draws nothing";
    image->mNoSoftwareAccess = true;
    image->Blt(source.get(), 0, 0, Rect(0, 0, 1, 1), Color::White, 1);
    EXPECT_NE(image->mBits, nullptr) << "no software access draws nothing";
    image->mNoSoftwareAccess = false;
    image->Blt(source.get(), 0, 0, Rect(0, 0, 1, 1), Color::White, 1);
    EXPECT_EQ(image->mBits, nullptr) << "a drawn surface is the only copy";
    // Green added to blue gives cyan, and reading it back from the 888 surface loses no bits.
    EXPECT_EQ(image->GetBits()[0], 0xFF00FFFFu);
}

TEST_F(DDImageTest, CoverageBlendsByCoverage)
{
    ASSERT_EQ(Init(PixelFormat::rgb888()), 0);
    auto image = Canvas(3, 1, 0xFFFFFFFF);
    const Zest::Span span{0, 0, 3};
    const uint8_t coverage[3] = {255, 0, 128};
    // A weight is (coverage + 1) * alpha >> 8, and the pixel keeps 256 minus that weight. For
    // coverage 128 the weight is 129 * 255 >> 8 = 128, so white becomes 255 * 128 >> 8 = 127,
    // which is 0x7F.
    image->FillSpansWithCoverage(&span, 1, Color(0, 0, 0), 0, coverage, 0, 0, 3, nullptr);
    auto& s = SurfaceOf(*image);
    // Coverage 255 at alpha 255: a = 255, the pixel keeps 1/256 of itself.
    EXPECT_EQ(s.pixel(0, 0) & 0xFFFFFF, 0u);
    EXPECT_EQ(s.pixel(1, 0) & 0xFFFFFF, 0xFFFFFFu); // coverage 0 weighs (1 · 255) >> 8 = 0
    EXPECT_EQ(s.pixel(2, 0) & 0xFFFFFF, 0x7F7F7Fu);
}

} // namespace

namespace
{

TEST_F(DDImageTest, TrianglesDrawIntoTheLockedSurface)
{
    // The table of triangle drawing routines is filled before the first triangle is drawn.
    Zest::RasterInitDrawTable();
    struct Case
    {
        const char* name;
        PixelFormat format;
        uint32_t white;
    } cases[] = {
        {"565", PixelFormat::rgb565(), 0xFFFF},
        {"555", PixelFormat::rgb555(), 0x7FFF},
        {"888", PixelFormat::rgb888(), 0xFFFFFF},
    };
    for (const Case& c : cases)
    {
        ASSERT_EQ(Init(c.format), 0);
        auto image = Canvas(6, 4);
        auto& s = SurfaceOf(*image);
        // With corners (0, 0), (4, 0) and (0, 4) the right edge in row y is at 4 - y and is drawn,
        // while column 0 is not. Row 0 covers columns 1 to 4, and row 3 covers column 1 alone.
        const Zest::TexturedTriangle triangle = {
            {0, 0, 0, 0, 0xFFFFFFFF}, {4, 0, 0, 0, 0xFFFFFFFF}, {0, 4, 0, 0, 0xFFFFFFFF}};
        image->BltTriangles(nullptr, &triangle, 1, Rect(0, 0, 6, 4), Color::White, 0, 1, 0, false);
        // The white value doubles as a mask, which removes bits that carry no colour, such as bit
        // 15 in 555.
        EXPECT_EQ(s.pixel(1, 0) & c.white, c.white) << c.name;
        EXPECT_EQ(s.pixel(4, 0) & c.white, c.white) << c.name;
        EXPECT_EQ(s.pixel(5, 0) & c.white, 0u) << c.name;
        EXPECT_EQ(s.pixel(0, 0) & c.white, 0u) << c.name;
        EXPECT_EQ(s.pixel(1, 3) & c.white, c.white) << c.name;
        EXPECT_EQ(s.pixel(2, 3) & c.white, 0u) << c.name;
    }
}

} // namespace

namespace
{

TEST_F(DDImageTest, RotatedBlitTakesItsThreeRoads)
{
    ASSERT_EQ(Init(PixelFormat::rgb565()), 0);
    auto source = Picture(std::vector<uint32_t>(16, 0xFFFFFFFF), 4);
    // A plain surface image: drawn into the surface by the 565 kernel, software copies dropped.
    auto plain = Canvas(8, 8);
    plain->BltF(source.get(), 2, 2, Rect(0, 0, 4, 4), Rect(0, 0, 8, 8), Color::White, 0);
    EXPECT_EQ(plain->mBits, nullptr);
    EXPECT_EQ(SurfaceOf(*plain).pixel(3, 2), 0xFFFFu);
    EXPECT_EQ(SurfaceOf(*plain).pixel(2, 2), 0u) << "the first column is not drawn";
    // Additive on the surface: red shifted before it is multiplied.
    auto added = Canvas(8, 8);
    added->BltRotated(source.get(), 2, 2, Rect(0, 0, 4, 4), Rect(0, 0, 8, 8), Color::White, 2, 0.0, 0, 0);
    // 0xF7FF is 30, 63, 31: red alone ends one step short of full, green and blue reach it.
    EXPECT_EQ(SurfaceOf(*added).pixel(3, 2), 0xF7FFu);
    // A destination with partial alpha: the memory image draws into its bits.
    auto translucent = Picture(std::vector<uint32_t>(64, 0x80000000), 8);
    // Partial alpha rules out a surface, so the result is read from memory at row 2, column 3, the
    // same pixel as in the surface cases.
    translucent->BltF(source.get(), 2, 2, Rect(0, 0, 4, 4), Rect(0, 0, 8, 8), Color::White, 0);
    ASSERT_NE(translucent->mBits, nullptr);
    EXPECT_EQ(translucent->GetBits()[2 * 8 + 3], 0xFFFDFDFDu);
    // No software access: nothing.
    auto hidden = Canvas(8, 8);
    // The flag must stop the draw before it touches either copy, so the surface stays black and
    // the memory copy is kept.
    hidden->mNoSoftwareAccess = true;
    hidden->BltF(source.get(), 2, 2, Rect(0, 0, 4, 4), Rect(0, 0, 8, 8), Color::White, 0);
    EXPECT_EQ(SurfaceOf(*hidden).pixel(3, 2), 0u);
    EXPECT_NE(hidden->mBits, nullptr);
}

TEST_F(DDImageTest, StretchTakesTheFastTheHardwareAndTheSmoothRoads)
{
    ASSERT_EQ(Init(PixelFormat::rgb888()), 0);
    // A translucent source: the software nearest-neighbour stretch into the surface.
    auto translucent = Picture({0x80FF0000, 0x800000FF}, 2);
    auto dest = Canvas(5, 2);
    const int blts = fake.count("Blt");
    // The fast flag alone does not lead to the hardware: a source with partial alpha is still
    // drawn in software. Destination column x reads source column x * 2 / 5, cut to a whole
    // number.
    dest->StretchBlt(translucent.get(), Rect(0, 0, 5, 2), Rect(0, 0, 2, 1), Rect(0, 0, 5, 2), Color::White, 0,
                     true);
    EXPECT_EQ(fake.count("Blt"), blts);
    auto& s = SurfaceOf(*dest);
    EXPECT_EQ(s.pixel(2, 1) & 0xFFFFFF, 0x800000u) << "columns 0, 0, 0, 1, 1";
    EXPECT_EQ(s.pixel(3, 0) & 0xFFFFFF, 0x000080u);
    // Mirrored: the same columns from the right.
    dest->StretchBltMirror(translucent.get(), Rect(0, 0, 5, 2), Rect(0, 0, 2, 1), Rect(0, 0, 5, 2),
                           Color::White, 0, false);
    EXPECT_EQ(s.pixel(4, 0) & 0xFFFFFF, 0x800040u) << "red laid over blue";
    EXPECT_EQ(s.pixel(0, 0) & 0xFFFFFF, 0x400080u) << "blue laid over red";
    // An opaque surface source with the fast flag: DirectDraw scales it.
    auto opaque = Canvas(2, 1, 0xFF00FF00);
    dest->StretchBlt(opaque.get(), Rect(0, 0, 5, 2), Rect(0, 0, 2, 1), Rect(0, 0, 5, 2), Color::White, 0,
                     true);
    // One call more than at the start also shows that the mirrored stretch made none.
    EXPECT_EQ(fake.count("Blt"), blts + 1);
    EXPECT_EQ(s.pixel(4, 1) & 0xFFFFFF, 0x00FF00u);
    // Smooth onto a plain surface image: resampled, then laid on by the surface blit.
    auto smooth = Canvas(4, 4);
    auto red = Picture({0xFFFF0000}, 1);
    smooth->StretchBlt(red.get(), Rect(0, 0, 4, 4), Rect(0, 0, 1, 1), Rect(0, 0, 4, 4), Color::White, 0,
                       false);
    EXPECT_EQ(smooth->mBits, nullptr);
    EXPECT_EQ(SurfaceOf(*smooth).pixel(3, 3) & 0xFFFFFF, 0xFE0000u);
    // Smooth onto an image with transparent pixels: the memory image's stretch.
    auto keyed = Picture({0x00000000, 0xFF000000, 0xFF000000, 0xFF000000}, 2);
    keyed->StretchBlt(red.get(), Rect(0, 0, 2, 2), Rect(0, 0, 1, 1), Rect(0, 0, 2, 2), Color::White, 0,
                      false);
    ASSERT_NE(keyed->mBits, nullptr);
    // The first pixel was clear and becomes opaque red. Red is 0xFE here as in the surface case,
    // so both smooth paths round alike.
    EXPECT_EQ(keyed->GetBits()[0], 0xFFFE0000u);
}

// The memory copy of a picture; none when it has none.
std::vector<uint32_t> BitsOf(const DDImage& image)
{
    // The member is read directly because GetBits would fetch the picture from the surface and
    // hide that the memory copy is gone.
    if (!image.mBits)
        return {};
    return std::vector<uint32_t>(image.mBits.get(), image.mBits.get() + image.PixelCount());
}

// Every draw that a surface image makes on its surface, from a 3 x 3 source onto a 4 x 4 image.
struct SurfaceDraw
{
    const char* name;
    // A plain function pointer, so the entries can capture nothing and depend only on the two
    // images passed in. The sources and destinations used with the table are red and blue, which
    // makes a draw show up as a change.
    void (*draw)(DDImage& dest, DDImage& source);
    bool memoryDrawsIt = true; // memory images have no multiply and no mirrored stretch
};
const SurfaceDraw kSurfaceDraws[] = {
    {"fill", [](DDImage& dest, DDImage&) { dest.FillRect(Rect(0, 0, 4, 4), Color(255, 0, 0), 0); }},
    {"additive fill", [](DDImage& dest, DDImage&) { dest.FillRect(Rect(0, 0, 4, 4), Color(255, 0, 0), 1); }},
    {"line", [](DDImage& dest, DDImage&) { dest.DrawLine(0, 0, 3, 2, Color(255, 0, 0), 0); }},
    {"additive line", [](DDImage& dest, DDImage&) { dest.DrawLine(0, 0, 3, 2, Color(255, 0, 0), 1); }},
    {"smooth line", [](DDImage& dest, DDImage&) { dest.DrawLineSmooth(0, 0, 3, 2, Color(255, 0, 0), 0); }},
    {"blit",
     [](DDImage& dest, DDImage& source) { dest.Blt(&source, 0, 0, Rect(0, 0, 3, 3), Color::White, 0); }},
    {"additive blit",
     [](DDImage& dest, DDImage& source) { dest.Blt(&source, 0, 0, Rect(0, 0, 3, 3), Color::White, 1); }},
    {"multiplied blit",
     [](DDImage& dest, DDImage& source) { dest.Blt(&source, 0, 0, Rect(0, 0, 3, 3), Color::White, 2); },
     false},
    {"mirrored blit", [](DDImage& dest, DDImage& source)
     { dest.BltMirror(&source, 0, 0, Rect(0, 0, 3, 3), Color::White, 0); }},
    {"additive mirrored blit", [](DDImage& dest, DDImage& source)
     { dest.BltMirror(&source, 0, 0, Rect(0, 0, 3, 3), Color::White, 1); }},
    {"multiplied mirrored blit",
     [](DDImage& dest, DDImage& source) { dest.BltMirror(&source, 0, 0, Rect(0, 0, 3, 3), Color::White, 2); },
     false},
    {"coverage spans",
     [](DDImage& dest, DDImage&)
     {
         // The span lies in row 1 and the coverage origin is row 1 as well, so the single row of
         // four coverage values is read from its start.
         const Zest::Span span{1, 0, 4};
         const uint8_t coverage[4] = {255, 255, 255, 255};
         dest.FillSpansWithCoverage(&span, 1, Color(255, 0, 0), 0, coverage, 0, 1, 4, nullptr);
     }},
    {"matrix",
     [](DDImage& dest, DDImage& source)
     {
         dest.BltMatrix(&source, 2, 2, Zest::Matrix3x3(), Rect(0, 0, 4, 4), Color::White, 0, Rect(0, 0, 3, 3),
                        false);
     }},
    {"triangles",
     [](DDImage& dest, DDImage& source)
     {
         const Zest::TexturedTriangle triangle = {{0, 0, 0, 0, 0}, {4, 0, 1, 0, 0}, {0, 4, 0, 1, 0}};
         dest.BltTriangles(&source, &triangle, 1, Rect(0, 0, 4, 4), Color::White, 0, 0, 0, false);
     }},
    {"fast stretch",
     [](DDImage& dest, DDImage& source) {
         dest.StretchBlt(&source, Rect(0, 0, 4, 4), Rect(0, 0, 3, 3), Rect(0, 0, 4, 4), Color::White, 0,
                         true);
     }},
    {"mirrored stretch",
     [](DDImage& dest, DDImage& source)
     {
         dest.StretchBltMirror(&source, Rect(0, 0, 4, 4), Rect(0, 0, 3, 3), Rect(0, 0, 4, 4), Color::White, 0,
                               false);
     },
     false},
    {"rotated", [](DDImage& dest, DDImage& source)
     { dest.BltRotated(&source, 0, 0, Rect(0, 0, 3, 3), Rect(0, 0, 4, 4), Color::White, 0, 0.0, 0, 0); }},
};

TEST_F(DDImageTest, SurfaceDrawsDrawNothingWhenTheSurfaceCannotBeLocked)
{
    Zest::RasterInitDrawTable();
    // Alpha 0xC0 keeps the source off the hardware path even in the fast stretch, so the draws
    // need a lock on the destination and the failure below can reach them.
    const std::vector<uint32_t> red(9, 0xC0FF0000);
    const std::vector<uint32_t> blue(16, 0xFF0000FF);
    for (const SurfaceDraw& c : kSurfaceDraws)
    {
        SCOPED_TRACE(c.name);
        // Each draw gets its own fake library and its own display, so a scripted failure cannot
        // carry over to the next entry. The library is set before Init, and the declaration order
        // matters: the images are destroyed first, then the display, then the fake.
        FakeDirectDraw script;
        set_library(&script.library());
        Zest::DDInterface d(&host);
        ASSERT_EQ(d.Init(nullptr, true), 0);
        DDImage source(&d);
        source.SetBits(red.data(), 3, 3);
        // The colours on the surface; none without one.
        auto surfacePixels = [this](DDImage& image)
        {
            std::vector<uint32_t> pixels;
            for (int y = 0; image.mSurface && y < 4; ++y)
                for (int x = 0; x < 4; ++x)
                    pixels.push_back(SurfaceOf(image).pixel(x, y) & 0xFFFFFF);
            return pixels;
        };
        const std::vector<uint32_t> blueOnSurface(16, 0x0000FF);

        // Where the surface can be locked the draw changes the picture.
        DDImage drawn(&d);
        drawn.SetBits(blue.data(), 4, 4);
        ASSERT_TRUE(drawn.GenerateSurface());
        // This run is the control: if the draw left no trace here, the unchanged pictures below
        // would prove nothing.
        c.draw(drawn, source);
        EXPECT_NE(surfacePixels(drawn), blueOnSurface) << "the draw is seen on a lockable surface";

        // A surface holding the only copy of the picture, which DirectDraw then refuses to lock.
        DDImage onSurface(&d);
        onSurface.SetBits(blue.data(), 4, 4);
        ASSERT_TRUE(onSurface.GenerateSurface());
        onSurface.DropSoftwareData();
        // The failure is set only after the surface has been filled, since filling it needs a lock
        // too. The draw may then neither change the surface nor leave a memory copy behind, as
        // there was nothing to read one from.
        script.fail("Lock", DDERR_SURFACELOST);
        c.draw(onSurface, source);
        EXPECT_EQ(surfacePixels(onSurface), blueOnSurface) << "the picture stays on its surface";
        EXPECT_EQ(onSurface.mBits, nullptr);

        // The picture in memory, beside a surface that could not be filled or not made at all: the
        // software copy stays as it was.
        for (const char* failing : {"Lock", "CreateSurface"})
        {
            script.fail(failing, DDERR_OUTOFMEMORY);
            DDImage inMemory(&d);
            inMemory.SetBits(blue.data(), 4, 4);
            // No surface exists yet, so the draw itself tries to make one and fails. It must not
            // fall back to drawing in memory, although an image that may not have a surface at all
            // does draw there.
            c.draw(inMemory, source);
            EXPECT_EQ(BitsOf(inMemory), blue) << failing;
        }
    }
}

TEST_F(DDImageTest, AnImageWithoutADisplayDrawsInMemory)
{
    Zest::RasterInitDrawTable();
    const std::vector<uint32_t> red(9, 0xFFFF0000);
    const std::vector<uint32_t> blue(16, 0xFF0000FF);
    for (const SurfaceDraw& c : kSurfaceDraws)
    {
        // Entries that the memory image has no routine for would leave the picture blue and are
        // left out.
        if (!c.memoryDrawsIt)
            continue;
        SCOPED_TRACE(c.name);
        DDImage source(nullptr);
        source.SetBits(red.data(), 3, 3);
        DDImage image(nullptr);
        image.SetBits(blue.data(), 4, 4);
        c.draw(image, source);
        EXPECT_EQ(image.mSurface, nullptr);
        EXPECT_NE(BitsOf(image), blue);
        // An empty list would also differ from blue, so the size check is needed to show that the
        // picture was changed and not dropped.
        EXPECT_EQ(BitsOf(image).size(), 16u);
    }
}

TEST_F(DDImageTest, MirroredStretchRectsTakeTheRightClipOffTheSourceLeft)
{
    Zest::RectD part;
    Rect cd;
    // The arguments are source, clip and destination. The stretch is threefold, so the 30 columns
    // clipped off on the right are 10 source columns; mirrored, the right side shows the start of
    // the source, which leaves 20 columns from 10 on.
    ASSERT_TRUE(DDImage::ComputeStretchRects(Rect(0, 0, 30, 10), Rect(0, 0, 60, 30), Rect(0, 0, 90, 30), part,
                                             cd, true));
    EXPECT_EQ(part, (Zest::RectD{10, 0, 20, 10}));
    // Now the clip cuts 30 columns off on the left, where the mirrored picture shows the end of
    // the source, so the part starts at 0 and is again 20 wide.
    ASSERT_TRUE(DDImage::ComputeStretchRects(Rect(0, 0, 30, 10), Rect(30, 0, 60, 30), Rect(0, 0, 90, 30),
                                             part, cd, true));
    EXPECT_EQ(part, (Zest::RectD{0, 0, 20, 10}));
}

} // namespace
