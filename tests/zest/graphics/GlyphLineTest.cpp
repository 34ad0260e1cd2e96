/*
 * Checks that a GlyphLine, prepared once from several placed glyphs, draws the same pixels as
 * blending those glyphs one by one. The first test builds random glyphs, turns them into
 * GlyphRuns, joins these in a GlyphLine and compares its output with a plain per-pixel loop for a
 * range of clips, destinations and tints. The second calls the line kernels directly with block
 * offsets and alphas. Both do their work inside ForEachKernelSet and use PixelBlend as the measure
 * of a right result.
 */
#include "zest/graphics/GlyphLine.h"

#include "support/KernelSets.h"
#include "zest/blit/PixelBlend.h"
#include "zest/graphics/GlyphRuns.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <random>
#include <vector>

using namespace Zest;

namespace
{

constexpr int kLineDestW = 48, kLineDestH = 12;

// Keeps the raw pixels, row after row without gaps, so that the expected picture can be computed
// from them rather than from the prepared runs.
struct LineGlyph
{
    int width, height;
    std::vector<uint32_t> pixels;
};

// Clear, translucent and opaque pixels with clear margins of any length; white ones when asked.
LineGlyph RandomLineGlyph(std::mt19937& rng, int width, int height, bool white)
{
    std::uniform_int_distribution<uint32_t> any;
    LineGlyph g{width, height, std::vector<uint32_t>(static_cast<size_t>(width) * height)};
    for (uint32_t& p : g.pixels)
    {
        const uint32_t pick = any(rng) % 4;
        // A quarter of the pixels come out clear, a quarter opaque and half translucent with alpha
        // 1 to 254, before the margins are cleared.
        const uint32_t a = pick == 0 ? 0 : (pick == 1 ? 255 : 1 + any(rng) % 254);
        p = a << 24 | (white ? 0xFFFFFFu : any(rng) & 0xFFFFFF);
    }
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < static_cast<int>(any(rng) % 3); ++x)
            g.pixels[static_cast<size_t>(y) * width + x] &= 0xFFFFFF;
    return g;
}

// The glyph is an index into the test's glyph list, and x and y are relative to the origin of the
// line, not to the destination.
struct PlacedGlyph
{
    int glyph, x, y;
};

} // namespace

// A line lands exactly what its glyphs land one after another, white or tinted, over opaque, clear
// and translucent destinations, whole or clipped at each edge: glyphs side by side, overlapping (a
// pixel inked twice, three times), one alone, and every other pixel stays. Its bounds hold every
// pixel it changes.
TEST(GlyphLineTest, DrawsWhatItsGlyphsDrawOneAfterAnother)
{
    // The order in each list matters: where glyphs overlap, a later one blends over what the
    // earlier ones left. The last line uses glyph 4, whose pixels are white with alpha 0, so
    // nothing of it may appear.
    const struct
    {
        const char* name;
        std::vector<PlacedGlyph> placed;
    } lines[] = {
        {"side by side", {{0, 1, 2}, {1, 7, 3}, {2, 13, 2}, {0, 20, 2}, {1, 30, 1}}},
        {"overlapping", {{0, 2, 2}, {1, 5, 3}, {2, 6, 2}, {0, 6, 3}}},
        {"the same place thrice", {{1, 4, 4}, {1, 4, 4}, {1, 4, 4}}},
        {"alone and narrow", {{3, 9, 5}}},
        {"nothing inked", {{4, 3, 3}}},
    };
    const PixelBlend::Modulation tints[] = {{128, 255, 255, 255}, {200, 90, 30, 250}, {255, 0, 0, 0}};
    kernel_sets::ForEachKernelSet(
        [&]
        {
            // Seeding inside the body gives each run of it the same glyphs and destinations, so
            // results under different kernels are comparable.
            std::mt19937 rng(7);
            std::uniform_int_distribution<uint32_t> any;
            for (const bool white : {true, false})
            {
                std::vector<LineGlyph> glyphs = {
                    RandomLineGlyph(rng, 5, 6, white), RandomLineGlyph(rng, 9, 5, white),
                    RandomLineGlyph(rng, 3, 7, white), RandomLineGlyph(rng, 1, 2, white),
                    LineGlyph{2, 2, std::vector<uint32_t>(4, 0x00FFFFFFu)}};
                // The runs are built completely before their addresses are taken below. Adding to
                // the vector later could move its elements and leave the placements with dangling
                // pointers.
                std::vector<GlyphRuns> runs;
                for (const LineGlyph& g : glyphs)
                    runs.emplace_back(g.pixels.data(), g.width, g.width, g.height);
                for (const auto& line : lines)
                {
                    std::vector<GlyphLine::Placement> placements;
                    for (const PlacedGlyph& p : line.placed)
                        placements.push_back({p.x, p.y, &runs[static_cast<size_t>(p.glyph)]});
                    // One prepared line serves all the clips, destinations and tints below, so
                    // drawing it must leave it unchanged.
                    const GlyphLine prepared(placements);
                    const Zest::Rect& b = prepared.Bounds();
                    // A line without ink reports itself as empty through zero-width bounds. A
                    // failed ASSERT here returns from the lambda, not from the whole test.
                    ASSERT_EQ(prepared.Empty(), b.mWidth == 0) << line.name;
                    // The 2 is the horizontal origin ox used below. Ink past column 47 would be
                    // cut by the destination itself and would escape the comparison.
                    ASSERT_LE(2 + b.mX + b.mWidth, kLineDestW) << line.name << ": the bounds must fit";
                    // The whole destination, then clips cutting the line at each edge.
                    const Zest::Rect clips[] = {
                        {0, 0, kLineDestW, kLineDestH}, {8, 0, kLineDestW - 8, kLineDestH},
                        {0, 0, 15, kLineDestH},         {0, 5, kLineDestW, kLineDestH - 5},
                        {0, 0, kLineDestW, 5},          {9, 4, 6, 3}};
                    // Clips are in destination coordinates while placements are relative to the
                    // line. With ox at 2, a clip that starts at column 8 first admits column 6 of
                    // the line.
                    for (const Zest::Rect& clip : clips)
                        for (const int destAlpha : {255, 0, -1})
                            for (int tint = -1; tint < 3; ++tint)
                            {
                                std::vector<uint32_t> dest(kLineDestW * kLineDestH);
                                // A destAlpha of -1 asks for a random alpha in each pixel; 255 and
                                // 0 are used as they stand.
                                for (uint32_t& p : dest)
                                    p = (destAlpha < 0 ? any(rng) & 0xFF : uint32_t(destAlpha)) << 24 |
                                        (any(rng) & 0xFFFFFF);
                                // Both pictures start from the same pixels, and dest keeps the
                                // originals to show later which ones changed.
                                std::vector<uint32_t> got = dest, want = dest;
                                const int ox = 2, oy = 1;
                                // A tint of -1 stands for the untinted call; 0 to 2 pick an entry
                                // of tints.
                                if (tint < 0)
                                    prepared.DrawOver(got.data(), kLineDestW, ox, oy, clip);
                                else
                                    prepared.DrawModulated(got.data(), kLineDestW, ox, oy, clip, tints[tint]);
                                // The expected picture comes from the simplest method: one glyph
                                // after another, one pixel at a time, each clipped on its own.
                                // Reading d from want makes a pixel inked twice blend over its
                                // first result.
                                for (const PlacedGlyph& p : line.placed)
                                {
                                    const LineGlyph& g = glyphs[static_cast<size_t>(p.glyph)];
                                    for (int j = 0; j < g.height; ++j)
                                        for (int i = 0; i < g.width; ++i)
                                        {
                                            const int dx = ox + p.x + i, dy = oy + p.y + j;
                                            if (dx < clip.mX || dx >= clip.mX + clip.mWidth || dy < clip.mY ||
                                                dy >= clip.mY + clip.mHeight)
                                                continue;
                                            uint32_t& d = want[dy * kLineDestW + dx];
                                            const uint32_t s = g.pixels[static_cast<size_t>(j) * g.width + i];
                                            // The tinted blend is given clear source pixels too,
                                            // whereas the plain one skips them, so alpha 0 leaves
                                            // the destination bits exactly as they were.
                                            if (tint >= 0)
                                                d = PixelBlend::Modulated(d, s, tints[tint]);
                                            else if (s >> 24)
                                                d = PixelBlend::OverP(d, s, s >> 24);
                                        }
                                }
                                for (int i = 0; i < kLineDestW * kLineDestH; ++i)
                                {
                                    // The index is turned back into line coordinates, the ones the
                                    // bounds use: pixel 100 is column 4, row 2 of the destination
                                    // and so (2, 1) in the line.
                                    const int x = i % kLineDestW - ox, y = i / kLineDestW - oy;
                                    ASSERT_EQ(got[i], want[i])
                                        << line.name << (white ? ", white" : ", coloured") << ", clip "
                                        << clip.mX << "," << clip.mY << " " << clip.mWidth << "x"
                                        << clip.mHeight << ", destination alpha " << destAlpha << ", tint "
                                        << tint << ", pixel " << x << "," << y;
                                    // Only a visible change counts. Bounds larger than the ink, or
                                    // ink that blends to the same value, do not fail here.
                                    if (got[i] != dest[i])
                                    {
                                        ASSERT_TRUE(x >= b.mX && x < b.mX + b.mWidth && y >= b.mY &&
                                                    y < b.mY + b.mHeight)
                                            << line.name << ": changed outside the bounds at " << x << ","
                                            << y;
                                    }
                                }
                            }
                }
            }
        });
}

// The line kernels, of both block widths, blend every pair of destination and glyph alpha as the
// per-pixel arithmetic does, and a block repeated in its pair lands once.
TEST(GlyphLineTest, KernelsBlendEveryAlphaPairAndARepeatedBlockOnce)
{
    using Kernel = decltype(blit::PixelKernels::white_line_over);
    // Pointers to members are stored instead of function pointers, so that the kernel is looked up
    // again inside each run of the body.
    const struct
    {
        Kernel blit::PixelKernels::*kernel;
        int block;
    } widths[] = {{&blit::PixelKernels::white_line_over, blit::kGlyphLineBlock},
                  {&blit::PixelKernels::white_line_over_wide, blit::kGlyphLineWideBlock}};
    kernel_sets::ForEachKernelSet(
        [&]
        {
            for (const auto& width : widths)
            {
                const Kernel kernel = blit::pixel_kernels().*width.kernel;
                const int block = width.block;
                std::mt19937 rng(11);
                // The index holds the pair: destination alpha times 256 plus glyph alpha, which
                // gives 65536 pixels with one for each combination. The destination colours are
                // random.
                std::vector<uint32_t> dest(256 * 256);
                std::vector<uint8_t> alphas(dest.size());
                for (uint32_t da = 0; da < 256; ++da)
                    for (uint32_t sa = 0; sa < 256; ++sa)
                    {
                        dest[da * 256 + sa] = da << 24 | (rng() & 0xFFFFFF);
                        alphas[da * 256 + sa] = static_cast<uint8_t>(sa);
                    }
                // The blocks in reverse order, so that none lies where its index alone would put it.
                const size_t blocks = dest.size() / static_cast<size_t>(block);
                // The blocks must fill the picture without a remainder. Pixels left over at the
                // end would belong to no block, stay unblended and fail the comparison.
                std::vector<std::ptrdiff_t> offsets(blocks);
                std::vector<uint8_t> blockAlphas(alphas.size());
                for (size_t k = 0; k < blocks; ++k)
                {
                    offsets[k] = static_cast<std::ptrdiff_t>((blocks - 1 - k) * static_cast<size_t>(block));
                    // Offsets say where a block lands, but the alphas are read in list order. List
                    // entry 0 lands on the last block of the picture, so it has to carry the
                    // alphas of that block.
                    std::copy_n(alphas.begin() + offsets[k], block, blockAlphas.begin() + k * block);
                }
                std::vector<uint32_t> got = dest;
                kernel(got.data(), offsets.data(), blockAlphas.data(), static_cast<int>(blocks));
                for (size_t i = 0; i < dest.size(); ++i)
                {
                    const uint32_t sa = alphas[i];
                    // The kernel receives alphas without colours because its ink is white, so the
                    // expected source is 0xFFFFFF under the glyph alpha. Alpha 0 must leave the
                    // pixel untouched.
                    ASSERT_EQ(got[i], sa ? PixelBlend::OverP(dest[i], sa << 24 | 0xFFFFFF, sa) : dest[i])
                        << "block " << block << ", destination alpha " << (dest[i] >> 24) << ", glyph alpha "
                        << sa;
                }

                // Both entries name the middle one of three blocks, so the blocks on either side
                // show any write that strays.
                const std::ptrdiff_t same[] = {block, block};
                std::vector<uint8_t> twice(2 * static_cast<size_t>(block));
                // The two halves carry the same alphas, starting 0, 67, 134, 201, 12, so a clear
                // pixel is among them.
                for (size_t i = 0; i < twice.size(); ++i)
                    twice[i] = static_cast<uint8_t>((i % static_cast<size_t>(block)) * 67 % 256);
                std::vector<uint32_t> once(3 * static_cast<size_t>(block), 0x80402010u), want = once;
                kernel(once.data(), same, twice.data(), 2);
                // The blend is applied a single time. Landing the pair one after the other would
                // blend alpha 67 twice and give a brighter pixel than expected.
                for (int i = 0; i < block; ++i)
                    if (twice[i])
                        want[block + i] =
                            PixelBlend::OverP(want[block + i], uint32_t(twice[i]) << 24 | 0xFFFFFF, twice[i]);
                EXPECT_EQ(once, want) << "block " << block;
            }
        });
}
