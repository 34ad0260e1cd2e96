/*
 * Pins the exact pixels MemoryImage produces when it draws rotated, stretched or
 * matrix-transformed sources. The drawing tests build small pictures with Filled or a seeded
 * pattern, draw into a destination and compare what Pixels copies out, value by value or as one
 * fingerprint. Tests that run inside kernel_sets::ForEachKernelSet hold the same expected values
 * against each kernel set. Where an ImageHost is used, it is declared before the images that
 * receive its address, so it is destroyed after them.
 */
#include "PixelFingerprint.h"
#include "support/KernelSets.h"
#include "zest/graphics/ImageHost.h"
#include "zest/graphics/MemoryImage.h"

#include <cmath>
#include <cstdint>
#include <gtest/gtest.h>
#include <limits>
#include <memory>
#include <string>
#include <vector>

using namespace Zest;

namespace
{

// argb is 0xAARRGGBB: 0xFF000000 is opaque black and 0x80102030 a half-transparent blue-grey.
std::unique_ptr<MemoryImage> Filled(ImageHost* host, int w, int h, uint32_t argb)
{
    auto image = std::make_unique<MemoryImage>(host);
    const std::vector<uint32_t> bits(static_cast<size_t>(w) * h, argb);
    image->SetBits(bits.data(), w, h);
    return image;
}

// Returns a copy, so later drawing into the image does not change a result already taken.
std::vector<uint32_t> Pixels(MemoryImage& image)
{
    const uint32_t* bits = image.GetBits();
    return std::vector<uint32_t>(bits, bits + image.PixelCount());
}

const double kPi = std::acos(-1.0);

TEST(MemoryImageRotatedTest, FloatBlitAtAWholePlaceDropsTheEdgeColumnsAndTheLastRow)
{
    ImageHost host;
    auto source = Filled(&host, 10, 10, 0xFFFFFFFF);
    auto dest = Filled(&host, 20, 20, 0xFF000000);
    dest->BltF(source.get(), 5, 5, Rect(0, 0, 10, 10), Rect(0, 0, 20, 20), Color::White, 0);
    const std::vector<uint32_t> px = Pixels(*dest);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x)
        {
            // Columns 1 to 8 and rows 0 to 8 of the image's box; an opaque sample weighs 254.
            const bool drawn = x >= 6 && x <= 13 && y >= 5 && y <= 13;
            // White at weight 254 over black gives 255 * 254 >> 8 = 253 = 0xFD in each channel.
            EXPECT_EQ(px[y * 20 + x], drawn ? 0xFFFDFDFDu : 0xFF000000u) << x << "," << y;
        }
}

// Overlapping rotated draws of a soft dot with transparent corners onto destinations of every
// alpha, white and tinted. The fingerprints are the results of the per-pixel arithmetic; any
// faster path must keep them.
TEST(MemoryImageRotatedTest, RotatedDrawsKeepTheirPixelResults)
{
    ImageHost host;
    constexpr int W = 48, H = 40;
    // Builds a repeatable picture: the same size, seed and alphaKind give the same pixels, which
    // the pinned fingerprints depend on. An alphaKind of 0 makes the dot, 1 an opaque picture, and
    // other values keep the generated alpha.
    auto pattern = [&](int w, int h, uint32_t seed, int alphaKind)
    {
        std::vector<uint32_t> bits(static_cast<size_t>(w) * h);
        uint32_t state = seed;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
            {
                // Unsigned arithmetic wraps at 32 bits by definition, so the sequence is the same
                // on each platform.
                state = state * 1664525u + 1013904223u;
                // Twice the distance from the centre, which keeps it whole for even sizes: at w =
                // 16, x runs from -15 to 15. The pixels beside the centre have d = 2 and the
                // corners d = 450, so with limits of 64 and 128 the middle is opaque and the
                // corners are transparent.
                const int dx = 2 * x - w + 1, dy = 2 * y - h + 1;
                const int d = dx * dx + dy * dy;
                uint32_t alpha = (state >> 24) & 0xFF;
                if (alphaKind == 0) // a soft dot
                    alpha = d < w * w / 4 ? 255u : d < w * w / 2 ? alpha : 0u;
                else if (alphaKind == 1)
                    alpha = 255;
                bits[static_cast<size_t>(y) * w + x] = alpha << 24 | (state & 0xFFFFFF);
            }
        auto image = std::make_unique<MemoryImage>(&host);
        image->SetBits(bits.data(), w, h);
        return image;
    };
    struct Case
    {
        Color color;
        int destAlpha; // 1 opaque, 2 any
        int mode;
        // One value serves both the direct and the indexed source, since both must give the same
        // pixels.
        uint64_t expected;
    };
    const Case cases[] = {
        {Color::White, 1, 0, 0xfe1a42d401e33aeeull},
        {Color::White, 2, 0, 0x7b831c141b9ab08bull},
        {Color(255, 128, 40, 200), 1, 0, 0x29268afcf4cadb15ull},
        {Color(255, 128, 40, 200), 2, 0, 0xef46ebac316e5746ull},
        {Color(90, 90, 90, 255), 2, 0, 0xdd3232adbd78ed79ull},
        {Color(255, 255, 255, 3), 1, 0, 0x9170c2c36603b84dull},
        {Color::White, 2, 1, 0xb55b6f14efd6835full},
        {Color(255, 128, 40, 200), 2, 1, 0x14ef68e724262f38ull},
        {Color(7, 255, 130, 90), 1, 1, 0x64efcc75a192cc7aull},
    };
    // A 16 x 16 picture holds at most 256 colours: its palettised copy samples the same colours.
    const auto source = pattern(16, 16, 5, 0);
    const auto indexed = pattern(16, 16, 5, 0);
    // The passes marked "indexed" mean something only once this conversion has succeeded.
    ASSERT_TRUE(indexed->Palletize());
    kernel_sets::ForEachKernelSet(
        [&]
        {
            for (const Case& c : cases)
                for (MemoryImage* from : {source.get(), indexed.get()})
                {
                    // Each case and source starts from a fresh destination with the same seed, so
                    // no result depends on what ran before it.
                    auto dest = pattern(W, H, 11, c.destAlpha);
                    // Seven draws pile up in one destination, at places from (4, 2) to (23.8,
                    // 14.6) and angles from -1.0 to 3.2. Steps of 3.3 and 2.1 pixels are far
                    // smaller than the 16-pixel source, so later draws blend over earlier ones and
                    // an early error carries into the fingerprint.
                    for (int k = 0; k < 7; ++k)
                        dest->BltRotated(from, 4.0f + 3.3f * k, 2.0f + 2.1f * k, Rect(0, 0, 16, 16),
                                         Rect(0, 0, W, H), c.color, c.mode, 0.7 * k - 1.0, 8.0f, 8.0f);
                    EXPECT_EQ(PixelFingerprint(Pixels(*dest)), c.expected)
                        << c.color.mRed << "," << c.color.mGreen << "," << c.color.mBlue << ","
                        << c.color.mAlpha << " dest " << c.destAlpha << " mode " << c.mode
                        << (from == indexed.get() ? " indexed" : "");
                }
        });
}

TEST(MemoryImageRotatedTest, EveryModeButNormalAdds)
{
    ImageHost host;
    auto source = Filled(&host, 4, 4, 0xFF404040);
    // Indexed by the mode itself, so a further mode in the loop needs a larger array.
    std::vector<uint32_t> results[3];
    for (int mode : {0, 1, 2})
    {
        auto dest = Filled(&host, 8, 8, 0x80102030);
        dest->BltRotated(source.get(), 2, 2, Rect(0, 0, 4, 4), Rect(0, 0, 8, 8), Color::White, mode, 0.3, 2,
                         2);
        results[mode] = Pixels(*dest);
    }
    // Mode 2 must give the same pixels as mode 1; only mode 0 blends differently.
    EXPECT_EQ(results[2], results[1]);
    EXPECT_NE(results[1], results[0]);
    // An added pixel keeps the destination's alpha.
    for (uint32_t p : results[1])
        EXPECT_EQ(p >> 24, 0x80u);
}

// The wide kernels add bytes with saturation only for the usual table: any other is looked up.
TEST(MemoryImageRotatedTest, AddingReadsAnUnusualSaturationTable)
{
    ImageHost host;
    // With each entry 0x5A, any sum that goes through the table comes out as 0x5A, whereas plain
    // byte addition would give values such as 0x10 + 0x40 = 0x50.
    host.AddSaturationTable.fill(0x5A);
    auto source = Filled(&host, 12, 4, 0xFF404040);
    kernel_sets::ForEachKernelSet(
        [&]
        {
            auto dest = Filled(&host, 24, 8, 0x80102030);
            dest->BltRotated(source.get(), 4, 1, Rect(0, 0, 12, 4), Rect(0, 0, 24, 8), Color::White, 1, 0.2,
                             6, 2);
            // Counts the changed pixels, because a draw that did nothing would also pass the check
            // inside the loop.
            int added = 0;
            for (uint32_t p : Pixels(*dest))
            {
                // Either untouched, or all three colour channels from the table with the
                // destination's alpha 0x80 kept. A mixture would mean that some channels went
                // round the table.
                EXPECT_TRUE(p == 0x80102030u || p == 0x805A5A5Au) << std::hex << p;
                added += p == 0x805A5A5Au;
            }
            EXPECT_GT(added, 0);
        });
}

TEST(MemoryImageRotatedTest, WhatCannotBeSampledDrawsNothingAndCountsNoChange)
{
    ImageHost host;
    auto source = Filled(&host, 6, 6, 0xFFFFFFFF);
    // Never given any bits, so it has no pixels to sample.
    MemoryImage empty(&host);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case
    {
        const char* name;
        MemoryImage* source;
        Rect sr;
        float x;
        double angle;
        float cx;
    };
    const Case cases[] = {
        {"not-a-number angle", source.get(), Rect(0, 0, 6, 6), 2, nan, 3},
        {"infinite angle", source.get(), Rect(0, 0, 6, 6), 2, inf, 3},
        {"infinite position", source.get(), Rect(0, 0, 6, 6), static_cast<float>(inf), 0.5, 3},
        {"not-a-number centre", source.get(), Rect(0, 0, 6, 6), 2, 0.5, static_cast<float>(nan)},
        {"negative source rectangle", source.get(), Rect(4, 4, -3, -3), 2, 0.5, 3},
        {"source rectangle past the image", source.get(), Rect(2, 2, 6, 6), 2, 0.5, 3},
        {"source rectangle left of the image", source.get(), Rect(-2, 0, 6, 6), 2, 0.5, 3},
        {"source without pixels", &empty, Rect(0, 0, 6, 6), 2, 0.5, 3},
        {"bounds outside the clip", source.get(), Rect(0, 0, 6, 6), 200, 0.5, 3},
    };
    for (const Case& c : cases)
    {
        auto dest = Filled(&host, 12, 12, 0xFF000000);
        // Read after Filled has set the pixels, so only the rotated draw can move the count before
        // it is compared.
        const int changes = dest->mBitsChangedCount;
        dest->BltRotated(c.source, c.x, 2, c.sr, Rect(0, 0, 12, 12), Color::White, 0, c.angle, c.cx, 3);
        EXPECT_EQ(Pixels(*dest), std::vector<uint32_t>(144, 0xFF000000)) << c.name;
        EXPECT_EQ(dest->mBitsChangedCount, changes) << c.name;
        // The same source rectangle goes through StretchBlt. The last argument, the fast flag, is
        // true only for the cases whose x is infinite or 200; the cases named after a faulty
        // source have x = 2 and take the smooth path.
        dest->StretchBlt(c.source, Rect(1, 1, 9, 9), c.sr, Rect(0, 0, 12, 12), Color::White, 0, c.x > 100);
        // The name decides what is checked. A stretch takes no angle, position or centre, so cases
        // that are bad only in those may draw here; the four whose name contains "source" must
        // leave the destination black. Renaming a case can therefore switch this check on or off.
        if (std::string(c.name).find("source") != std::string::npos)
        {
            EXPECT_EQ(Pixels(*dest), std::vector<uint32_t>(144, 0xFF000000)) << c.name << " stretched";
        }
    }
}

TEST(MemoryImageRotatedTest, BoundsOfTheTurnedRectangle)
{
    RectD b;
    // With angle 0 the box is simply the source size placed at (10, 20).
    ASSERT_TRUE(MemoryImage::GetRotatedBounds(10, 20, Rect(0, 0, 4, 2), Rect(0, 0, 100, 100), 0, 0, 0, b));
    EXPECT_EQ(b, (RectD{10, 20, 4, 2}));
    // A quarter turn about the top-left: the long side runs upwards.
    ASSERT_TRUE(
        MemoryImage::GetRotatedBounds(10, 20, Rect(0, 0, 4, 2), Rect(0, 0, 100, 100), kPi / 2, 0, 0, b));
    // About the corner (10, 20) the long side of 4 goes up to y = 16 and the short side of 2 goes
    // right to x = 12. The comparison has a tolerance because the sine and cosine of kPi / 2 are
    // not exact.
    EXPECT_NEAR(b.mX, 10, 1e-5);
    EXPECT_NEAR(b.mY, 16, 1e-5);
    EXPECT_NEAR(b.mWidth, 2, 1e-5);
    EXPECT_NEAR(b.mHeight, 4, 1e-5);
    // Cut by the clip, and false once nothing is left.
    ASSERT_TRUE(MemoryImage::GetRotatedBounds(10, 20, Rect(0, 0, 4, 2), Rect(12, 0, 100, 21), 0, 0, 0, b));
    // The box covers x 10 to 14 and y 20 to 22. The clip starts at x = 12 and ends at y = 21,
    // which leaves 2 by 1.
    EXPECT_EQ(b, (RectD{12, 20, 2, 1}));
    // The clip starts at x = 14, just where the box ends: sharing an edge leaves no width and
    // counts as nothing left.
    EXPECT_FALSE(MemoryImage::GetRotatedBounds(10, 20, Rect(0, 0, 4, 2), Rect(14, 0, 10, 100), 0, 0, 0, b));
}

TEST(MemoryImageStretchTest, StretchRectsFollowTheClip)
{
    RectD part;
    Rect cd;
    // The left third clipped away starts the source at a third of its width.
    ASSERT_TRUE(MemoryImage::ComputeStretchRects(Rect(0, 0, 30, 10), Rect(30, 0, 60, 30), Rect(0, 0, 90, 30),
                                                 part, cd));
    EXPECT_EQ(cd, Rect(30, 0, 60, 30));
    // 90 destination columns for 30 source columns is a scale of 3, so the 30 clipped columns skip
    // 10 source columns and 20 remain.
    EXPECT_EQ(part, (RectD{10, 0, 20, 10}));
    // This clip begins at x = 90, where the destination ends, so nothing overlaps.
    EXPECT_FALSE(MemoryImage::ComputeStretchRects(Rect(0, 0, 30, 10), Rect(90, 0, 5, 5), Rect(0, 0, 90, 30),
                                                  part, cd));
    // A source without width would have no scale to divide by, and a negative destination width is
    // refused in the same way.
    EXPECT_FALSE(MemoryImage::ComputeStretchRects(Rect(0, 0, 0, 10), Rect(0, 0, 90, 30), Rect(0, 0, 90, 30),
                                                  part, cd));
    EXPECT_FALSE(MemoryImage::ComputeStretchRects(Rect(0, 0, 30, 10), Rect(0, 0, 90, 30), Rect(0, 0, -9, 30),
                                                  part, cd));
}

TEST(MemoryImageStretchTest, SmoothStretchWorkedValues)
{
    ImageHost host;
    // One red pixel into 4 x 4 gives 0xFFFE0000 over any destination.
    auto red = Filled(&host, 1, 1, 0xFFFF0000);
    // The red channel comes to 255 * 255 >> 8 = 254 = 0xFE. The three backgrounds differ in alpha
    // and colour, yet the pixels inside must not differ.
    for (const uint32_t background : {0x00000000u, 0xFF00FF00u, 0x80123456u})
    {
        auto dest = Filled(&host, 6, 6, background);
        // The colour (9, 9, 9, 9) and mode 1 would show up as a tint or an addition if they
        // counted. Plain red is expected, so the smooth stretch must draw as if neither had been
        // given.
        dest->StretchBlt(red.get(), Rect(1, 1, 4, 4), Rect(0, 0, 1, 1), Rect(0, 0, 6, 6), Color(9, 9, 9, 9),
                         1, false);
        const std::vector<uint32_t> px = Pixels(*dest);
        for (int y = 0; y < 6; ++y)
            for (int x = 0; x < 6; ++x)
            {
                const bool inside = x >= 1 && x <= 4 && y >= 1 && y <= 4;
                EXPECT_EQ(px[y * 6 + x], inside ? 0xFFFE0000u : background) << std::hex << background;
            }
    }
    // Four columns into two: each destination column takes two source columns at 128 each.
    std::vector<uint32_t> row = {0xFF0000C8, 0xFF000064, 0xFF000010, 0xFF000030};
    auto source = std::make_unique<MemoryImage>(&host);
    source->SetBits(row.data(), 4, 1);
    auto dest = Filled(&host, 2, 1, 0xFF000000);
    dest->StretchBlt(source.get(), Rect(0, 0, 2, 1), Rect(0, 0, 4, 1), Rect(0, 0, 2, 1), Color::White, 0,
                     false);
    // (200 + 100) / 2 = 150 and (16 + 48) / 2 = 32, each laid on at A = 255: × 255 >> 8.
    EXPECT_EQ(Pixels(*dest),
              (std::vector<uint32_t>{0xFF000000u | (150 * 255 >> 8), 0xFF000000u | (32 * 255 >> 8)}));
}

// The smooth stretch's exact pixels, pinned: enlargements, reductions and both at once, from
// whole and fractional source parts, over destinations of any alpha, from direct and indexed
// sources, through the plain and the wide kernels.
TEST(MemoryImageStretchTest, SmoothStretchKeepsItsPixels)
{
    ImageHost host;
    // Few colours make a picture a colour table can hold.
    auto pattern = [&](int w, int h, uint32_t seed, bool fewColours = false)
    {
        std::vector<uint32_t> bits(static_cast<size_t>(w) * h);
        uint32_t state = seed;
        for (uint32_t& p : bits)
        {
            state = state * 1664525u + 1013904223u;
            // The top three bits single out the extremes: one value in eight gives alpha 0 and one
            // gives 255, while the rest take their alpha from bits 20 to 27.
            const uint32_t alpha = state >> 29 == 0 ? 0u : state >> 29 == 1 ? 255u : (state >> 20) & 0xFF;
            // state >> 26 lies between 0 and 63, so a picture with few colours has at most 64
            // different pixel values.
            p = fewColours ? (state >> 26) * 0x04050607u : alpha << 24 | (state & 0xFFFFFF);
        }
        auto image = std::make_unique<MemoryImage>(&host);
        image->SetBits(bits.data(), w, h);
        return image;
    };
    struct Case
    {
        Rect dest;
        RectD part;
        // Two values are needed because the indexed source is a different picture, made with few
        // colours, and not a converted copy of the direct one.
        uint64_t expected[2]; // direct, indexed
    };
    const Case cases[] = {
        {Rect(2, 3, 90, 70), RectD{0, 0, 37, 29}, {0x22661019adb8f0f9ull, 0xa58ab9f003229a3bull}},
        {Rect(0, 0, 20, 11), RectD{0, 0, 37, 29}, {0x68dc6c7d07880da8ull, 0x370ba71b47271394ull}},
        {Rect(5, 1, 80, 9), RectD{0, 0, 37, 29}, {0xb0431249959de5aull, 0xdc8dcff067030800ull}},
        {Rect(1, 1, 13, 60), RectD{0, 0, 37, 29}, {0x6e0ec1794461cdb3ull, 0xe88259a76c0846d0ull}},
        {Rect(3, 2, 71, 53), RectD{2.25, 1.5, 20.5, 17.75}, {0x7a38717f745938fdull, 0x9c085adfdf4a6be0ull}},
        {Rect(0, 4, 17, 9), RectD{3.5, 0.25, 30.25, 27.5}, {0xfe143a699de54a61ull, 0x6b2312028b90a314ull}},
        {Rect(0, 0, 1, 1), RectD{0, 0, 37, 29}, {0x29417eea26a648f4ull, 0x48021c42afa09afaull}},
    };
    kernel_sets::ForEachKernelSet(
        [&]
        {
            for (const bool indexed : {false, true})
            {
                const auto source = pattern(37, 29, 3, indexed);
                // For the direct source the && stops before Palletize is called, so both sides are
                // false. For the indexed one the conversion must succeed.
                ASSERT_EQ(indexed, indexed && source->Palletize());
                for (const Case& c : cases)
                {
                    // 96 by 80 holds the whole destination rectangle of each case, and the
                    // generated alpha covers the full range.
                    auto dest = pattern(96, 80, 17);
                    dest->StretchBltSmooth(source.get(), c.dest, c.part, Color::White, 0);
                    EXPECT_EQ(PixelFingerprint(Pixels(*dest)), c.expected[indexed])
                        << c.dest.mWidth << "x" << c.dest.mHeight << (indexed ? " indexed" : "");
                }
            }
        });
}

TEST(MemoryImageStretchTest, FastStretchDrawsOnlyWhiteButCountsAChange)
{
    ImageHost host;
    auto source = Filled(&host, 2, 1, 0xFF00FF00);
    auto dest = Filled(&host, 5, 1, 0xFF000000);
    int changes = dest->mBitsChangedCount;
    // The colour is one step of alpha short of white, which is enough for the fast stretch to
    // leave the pixels alone; the change count must still rise.
    dest->StretchBlt(source.get(), Rect(0, 0, 5, 1), Rect(0, 0, 2, 1), Rect(0, 0, 5, 1),
                     Color(255, 255, 255, 254), 0, true);
    EXPECT_EQ(Pixels(*dest), std::vector<uint32_t>(5, 0xFF000000));
    EXPECT_GT(dest->mBitsChangedCount, changes);
    // Columns 0, 0, 0, 1, 1 of a two-pixel source.
    std::vector<uint32_t> two = {0xFF0000AA, 0x800000FF};
    source->SetBits(two.data(), 2, 1);
    dest->StretchBlt(source.get(), Rect(0, 0, 5, 1), Rect(0, 0, 2, 1), Rect(0, 0, 5, 1), Color::White, 0,
                     true);
    const std::vector<uint32_t> px = Pixels(*dest);
    // The over blend of form P: an opaque pixel weighs 255/256.
    EXPECT_EQ(px[0], 0xFF0000A9u);
    // Column 2 falls at 2 * 2 / 5 = 0.8, still in the first source pixel. Its blue is 0xAA = 170,
    // and 170 * 255 >> 8 = 169 = 0xA9.
    EXPECT_EQ(px[2], 0xFF0000A9u);
    EXPECT_EQ(px[3], px[4]);
    // 255 * 128 >> 8 = 127, and the destination's alpha stays 0xFF.
    EXPECT_EQ(px[3], 0xFF000000u | ((0xFF * 128) >> 8)) << "half of the source over black";
}

// Rotated and stretched drawing from a sub-image whose parent has opaque blue around it, into
// a clip inside the image: the pixels outside the clip stay, and no blue is ever read.
TEST(MemoryImageTransformTest, StaysInsideTheClipAndTheSubImage)
{
    ImageHost host;
    const int W = 7, H = 5;
    // An 11 by 9 parent, all blue at first; the loops below overwrite its middle 7 by 5. Each
    // pixel written there has a blue of 0, the transparent ones included, so any blue in a result
    // can only have come from the border of two pixels.
    std::vector<uint32_t> px((W + 4) * (H + 4), 0xFF0000FF);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x)
            px[(y + 2) * (W + 4) + x + 2] = (x + y) % 3 ? static_cast<uint32_t>(0x70 + 0x8F * (x % 2)) << 24 |
                                                              static_cast<uint32_t>(x * 30) << 16 | 0x4400u
                                                        : 0x00FFFF00u;
    auto parent = std::make_unique<MemoryImage>(&host);
    parent->SetBits(px.data(), W + 4, H + 4);
    Image sub;
    sub.InitSubImage(parent.get(), Rect(2, 2, W, H));
    const Rect clip(3, 2, 9, 8);
    // Its blue is 0 too, so blending with it cannot hide or fake a read from the border.
    const uint32_t canary = 0x805A3C00;
    // The assertions leave only this lambda when they fail, so the calling loops go on to their
    // next case.
    auto check = [&](MemoryImage& dest, const std::string& what)
    {
        const std::vector<uint32_t> out = Pixels(dest);
        for (int y = 0; y < 14; ++y)
            for (int x = 0; x < 16; ++x)
            {
                const bool inside =
                    x >= clip.mX && x < clip.mX + clip.mWidth && y >= clip.mY && y < clip.mY + clip.mHeight;
                // Outside the clip the whole pixel must be unchanged. Inside, drawing may alter
                // the other channels, so only blue is tested.
                if (!inside)
                    ASSERT_EQ(out[y * 16 + x], canary) << what << " wrote outside at " << x << "," << y;
                else
                    ASSERT_EQ(out[y * 16 + x] & 0xFF, 0u) << what << " read outside at " << x << "," << y;
            }
    };
    // 48 steps of kPi / 24 make one full turn; k = 0, 12, 24 and 36 are the quarter turns.
    for (int k = 0; k < 48; ++k)
    {
        // Each fourth angle is shifted by 1e-7, so rounding is also tried just beside a regular
        // step.
        const double angle = k * kPi / 24 + (k % 4 == 1 ? 1e-7 : 0);
        for (int mode : {0, 1})
            for (const Color& colour : {Color::White, Color(200, 120, 255, 160)})
            {
                auto dest = Filled(&host, 16, 14, canary);
                dest->BltRotated(&sub, 4.5f, 3.25f, Rect(0, 0, W, H), clip, colour, mode, angle, 3.5f, 2);
                check(*dest, "rotated at " + std::to_string(angle));
            }
    }
    // From a reduction to one pixel up to 448 by 320, which is 64 times the source in both
    // directions. The larger sizes reach past the 16 by 14 destination, so the clip has to cut
    // them.
    for (const auto& [dw, dh] : {std::pair{1, 1}, {3, 2}, {7, 5}, {11, 9}, {40, 20}, {448, 320}})
        for (const bool fast : {false, true})
        {
            auto dest = Filled(&host, 16, 14, canary);
            dest->StretchBlt(&sub, Rect(2, 1, dw, dh), Rect(0, 0, W, H), clip, Color::White, 0, fast);
            check(*dest, "stretched to " + std::to_string(dw) + (fast ? " fast" : " smooth"));
        }
    // Scale 1/64: a 64 x 64 part of a larger source into one pixel.
    std::vector<uint32_t> big(70 * 66, 0xFF0000FF);
    // The 64 by 64 part is surrounded by blue, 3 columns at each side and 1 row above and below,
    // so reading a single pixel too far shows up.
    for (int y = 1; y < 65; ++y)
        for (int x = 3; x < 67; ++x)
            big[y * 70 + x] = 0xFF804000;
    auto large = std::make_unique<MemoryImage>(&host);
    large->SetBits(big.data(), 70, 66);
    for (const bool fast : {false, true})
    {
        auto dest = Filled(&host, 16, 14, canary);
        dest->StretchBlt(large.get(), Rect(4, 3, 1, 1), Rect(3, 1, 64, 64), clip, Color::White, 0, fast);
        check(*dest, fast ? "reduced fast" : "reduced smooth");
        // Index 3 * 16 + 4 is the one pixel drawn, at (4, 3): 128 * 255 >> 8 = 0x7F for red and 64
        // * 255 >> 8 = 0x3F for green.
        EXPECT_EQ(Pixels(*dest)[3 * 16 + 4] & 0xFFFF00, 0x7F3F00u) << "0x80 and 0x40 laid on at alpha 255";
    }
    // parent is owned by its unique_ptr, so the link is cut before sub is destroyed.
    sub.mParent = nullptr;
}

TEST(MemoryImageTransformTest, MatrixWithoutANumberDrawsNothing)
{
    ImageHost host;
    auto source = Filled(&host, 4, 4, 0xFFFFFFFF);
    auto dest = Filled(&host, 8, 8, 0xFF000000);
    Matrix3x3 m;
    // Not-a-number spreads into each coordinate calculated from it; the draw must then leave all
    // 64 pixels as they were.
    m.m[0][0] = std::numeric_limits<float>::quiet_NaN();
    dest->BltMatrix(source.get(), 4, 4, m, Rect(0, 0, 8, 8), Color::White, 0, Rect(0, 0, 4, 4), false);
    EXPECT_EQ(Pixels(*dest), std::vector<uint32_t>(64, 0xFF000000));
}

} // namespace
