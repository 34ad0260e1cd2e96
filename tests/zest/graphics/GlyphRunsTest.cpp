/*
 * Checks that a glyph prepared as GlyphRuns draws the same pixels as a plain blend over its whole
 * rectangle. Glyph makes random glyphs whose clear margins and gaps give the prepared form
 * something to skip, and the first test draws them at widths 1 to 19, plain and tinted, at two
 * positions. It compares the entire destination, so a stray write fails as surely as a wrong
 * blend. The second test covers glyphs that have nothing to draw.
 */
#include "zest/graphics/GlyphRuns.h"

#include "support/KernelSets.h"
#include "zest/blit/PixelBlend.h"

#include <gtest/gtest.h>
#include <random>
#include <vector>

using namespace Zest;

namespace
{

// The destination is wide enough for the widest glyph, 19 pixels from column 1, and its 7 rows
// hold the 5 glyph rows from row 2 down to the last one.
constexpr int kDestW = 24, kDestH = 7, kGlyphH = 5;

// A glyph of the given width: a clear row, a row with a clear gap inside its ink, and rows of
// clear, translucent and opaque pixels with clear margins of any length.
std::vector<uint32_t> Glyph(std::mt19937& rng, int width)
{
    std::uniform_int_distribution<uint32_t> any;
    std::vector<uint32_t> glyph(static_cast<size_t>(width) * kGlyphH);
    for (int y = 0; y < kGlyphH; ++y)
    {
        // The ink of the lower rows lies in the columns from left up to but not including right.
        // Equal values are possible and leave the row clear.
        const int left = y < 2 ? 0 : static_cast<int>(any(rng) % static_cast<uint32_t>(width));
        const int right =
            y < 2 ? width : left + static_cast<int>(any(rng) % static_cast<uint32_t>(width - left + 1));
        for (int x = 0; x < width; ++x)
        {
            const uint32_t pick = any(rng) % 3;
            uint32_t a = pick == 0 ? 255 : (pick == 1 ? 0 : 1 + any(rng) % 254);
            // Row 1 loses its middle pixel, column 2 of a glyph 5 wide. At width 1 that is the
            // only column, so the row is clear like row 0.
            if (y == 0 || x < left || x >= right || (y == 1 && x == width / 2))
                a = 0;
            // Clear pixels keep a random colour, so a draw that looked at the colour before the
            // alpha would be noticed.
            glyph[static_cast<size_t>(y) * width + x] = a << 24 | (any(rng) & 0xFFFFFF);
        }
    }
    return glyph;
}

} // namespace

// A prepared glyph lands exactly the per-pixel blend of its whole rectangle, white or tinted, over
// opaque, clear and translucent destinations, inside the picture and against its right edge
// (where whole blocks would reach past the row); every other pixel stays.
TEST(GlyphRunsTest, DrawsThePerPixelBlendOfTheWholeRectangle)
{
    kernel_sets::ForEachKernelSet(
        []
        {
            // The seed is set inside the body, so each run of it draws the same glyphs.
            std::mt19937 rng(3);
            std::uniform_int_distribution<uint32_t> any;
            const PixelBlend::Modulation tints[] = {{128, 255, 255, 255}, {200, 90, 30, 250}};
            // Consecutive widths leave different remainders after whole blocks, including glyphs
            // narrower than a block.
            for (int width = 1; width <= 19; ++width)
            {
                const std::vector<uint32_t> glyph = Glyph(rng, width);
                const GlyphRuns runs(glyph.data(), width, width, kGlyphH);
                ASSERT_EQ(runs.GetWidth(), width);
                ASSERT_EQ(runs.GetHeight(), kGlyphH);
                for (const int destAlpha : {255, 0, -1})
                    for (const int x : {1, kDestW - width})
                        for (int tint = -1; tint < 2; ++tint)
                        {
                            std::vector<uint32_t> dest(kDestW * kDestH);
                            for (uint32_t& p : dest)
                                p = (destAlpha < 0 ? any(rng) & 0xFF : uint32_t(destAlpha)) << 24 |
                                    (any(rng) & 0xFFFFFF);
                            std::vector<uint32_t> got = dest, want = dest;
                            // Starting at row 2, the glyph's last row is the destination's last.
                            // At the right-hand position its final pixel is the final one of the
                            // buffer, with no slack for a write past the end.
                            const int y = 2;
                            if (tint < 0)
                                runs.DrawOver(got.data(), kDestW, kDestW, x, y);
                            else
                                runs.DrawModulated(got.data(), kDestW, x, y, tints[tint]);
                            for (int j = 0; j < kGlyphH; ++j)
                                for (int i = 0; i < width; ++i)
                                {
                                    uint32_t& d = want[(y + j) * kDestW + x + i];
                                    const uint32_t s = glyph[static_cast<size_t>(j) * width + i];
                                    // Tinted blending runs for clear source pixels as well; plain
                                    // blending leaves the destination alone at alpha 0.
                                    if (tint >= 0)
                                        d = PixelBlend::Modulated(d, s, tints[tint]);
                                    else if (s >> 24)
                                        d = PixelBlend::OverP(d, s, s >> 24);
                                }
                            for (int i = 0; i < kDestW * kDestH; ++i)
                                ASSERT_EQ(got[i], want[i])
                                    << "width " << width << " at " << x << ", destination alpha " << destAlpha
                                    << ", tint " << tint << ", pixel " << i % kDestW << "," << i / kDestW;
                        }
            }
        });
}

TEST(GlyphRunsTest, ClearOrEmptyGlyphsDrawNothing)
{
    // The pixels are white under alpha 0, so a draw that ignored alpha would show at once. At (2,
    // 1) the 6 by 3 glyph reaches the right and bottom edges of the 8 by 4 destination.
    const std::vector<uint32_t> clear(6 * 3, 0x00FFFFFFu);
    const GlyphRuns cases[] = {GlyphRuns(clear.data(), 6, 6, 3), GlyphRuns(nullptr, 0, 0, 0)};
    for (const GlyphRuns& runs : cases)
    {
        std::vector<uint32_t> dest(8 * 4, 0x80123456u);
        // Both draws go to the same buffer, which must come through them unchanged. The second
        // glyph was built from a null pointer with zero size.
        runs.DrawOver(dest.data(), 8, 8, 2, 1);
        runs.DrawModulated(dest.data(), 8, 2, 1, {255, 10, 20, 30});
        EXPECT_EQ(dest, std::vector<uint32_t>(8 * 4, 0x80123456u));
    }
}
