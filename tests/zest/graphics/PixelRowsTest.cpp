/*
 * Checks the row kernels of PixelRows against arithmetic done one pixel at a time. Each of 200
 * rounds makes fresh rows from one seeded generator, runs a kernel on a copy of the destination
 * and the scalar formula on another, and demands equal rows. The expected values come from
 * PixelBlend for the two over blends and from the local SaturatingAdd for the two additive
 * kernels.
 */
#include "zest/graphics/PixelRows.h"

#include "zest/graphics/PixelBlend.h"

#include <gtest/gtest.h>
#include <random>
#include <vector>

using namespace Zest;

namespace
{

// Random rows with the alpha extremes well represented, and an odd length for the tails.
std::vector<uint32_t> RandomRow(std::mt19937& rng, uint32_t alphaLo, uint32_t alphaHi)
{
    // 37 leaves 1 pixel over after steps of 4, and 5 after steps of 8 or 16.
    std::vector<uint32_t> row(37);
    std::uniform_int_distribution<uint32_t> any;
    std::uniform_int_distribution<uint32_t> alpha(alphaLo, alphaHi);
    for (uint32_t& p : row)
        p = (any(rng) & 0xFFFFFF) | alpha(rng) << 24;
    return row;
}

// Keeps the alpha of d and clamps each colour channel by itself: 200 + 100 gives 255 and carries
// nothing into the next channel.
uint32_t SaturatingAdd(uint32_t d, uint32_t r, uint32_t g, uint32_t b)
{
    auto sat = [](uint32_t v) { return std::min(v, 255u); };
    return (d & 0xFF000000) | sat((d >> 16 & 0xFF) + r) << 16 | sat((d >> 8 & 0xFF) + g) << 8 |
           sat((d & 0xFF) + b);
}

} // namespace

// The vectorised kernels must give exactly the per-pixel results, opaque or not.
TEST(PixelRowsTest, KernelsMatchThePerPixelArithmetic)
{
    std::mt19937 rng(12345);
    for (int round = 0; round < 200; ++round)
    {
        // Even rounds get an opaque destination, odd rounds any alpha.
        const std::vector<uint32_t> dest = RandomRow(rng, round % 2 ? 0 : 255, 255);
        const std::vector<uint32_t> partial = RandomRow(rng, 1, 254);
        const std::vector<uint32_t> any = RandomRow(rng, 0, 255);
        const uint32_t color = any[0];
        // Runs from 1 to 200 over the rounds, so FillOver is not given a weight of 0 here.
        const uint32_t a = 1 + static_cast<uint32_t>(round) % 255;

        std::vector<uint32_t> got = dest, want = dest;
        PixelRows::FillOver(got.data(), 37, color, a);
        for (uint32_t& p : want)
            p = PixelBlend::OverS(p, color, a);
        ASSERT_EQ(got, want) << "FillOver, round " << round;

        got = want = dest;
        PixelRows::BlendOverOpaque(got.data(), partial.data(), 37);
        for (size_t i = 0; i < want.size(); ++i)
            want[i] = PixelBlend::OverOpaque(want[i], partial[i], partial[i] >> 24);
        ASSERT_EQ(got, want) << "BlendOverOpaque, round " << round;

        got = want = dest;
        PixelRows::Add(got.data(), any.data(), 37);
        for (size_t i = 0; i < want.size(); ++i)
            want[i] = SaturatingAdd(want[i], any[i] >> 16 & 0xFF, any[i] >> 8 & 0xFF, any[i] & 0xFF);
        ASSERT_EQ(got, want) << "Add, round " << round;

        got = want = dest;
        PixelRows::AddWeighted(got.data(), any.data(), 37);
        for (size_t i = 0; i < want.size(); ++i)
        {
            // The source alpha scales each channel before the sum: at alpha 255 a channel of 255
            // adds 255 * 255 >> 8 = 254.
            const uint32_t sa = any[i] >> 24;
            want[i] = SaturatingAdd(want[i], (any[i] >> 16 & 0xFF) * sa >> 8, (any[i] >> 8 & 0xFF) * sa >> 8,
                                    (any[i] & 0xFF) * sa >> 8);
        }
        ASSERT_EQ(got, want) << "AddWeighted, round " << round;

        got = dest;
        PixelRows::Fill(got.data(), 37, color);
        ASSERT_EQ(got, std::vector<uint32_t>(37, color));
    }
}
