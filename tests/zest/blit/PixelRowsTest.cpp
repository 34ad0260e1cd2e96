#include "zest/blit/PixelRows.h"

#include "platform/system/Cpu.h"
#include "platform/system/FakeCpu.h"
#include "support/KernelSets.h"
#include "zest/blit/BlitFamily.h"
#include "zest/blit/PixelBlend.h"
#include "zest/blit/PixelKernels.h"
#include "zest/blit/PixelOps.h"

#include <gtest/gtest.h>
#include <random>
#include <vector>

using namespace Zest;
using namespace kernel_sets;

namespace
{

// Random rows with the alpha extremes well represented, and an odd length for the tails.
std::vector<uint32_t> RandomRow(std::mt19937& rng, uint32_t alphaLo, uint32_t alphaHi)
{
    std::vector<uint32_t> row(37);
    std::uniform_int_distribution<uint32_t> any;
    std::uniform_int_distribution<uint32_t> alpha(alphaLo, alphaHi);
    for (uint32_t& p : row)
        p = (any(rng) & 0xFFFFFF) | alpha(rng) << 24;
    return row;
}

uint32_t SaturatingAdd(uint32_t d, uint32_t r, uint32_t g, uint32_t b)
{
    auto sat = [](uint32_t v) { return std::min(v, 255u); };
    return (d & 0xFF000000) | sat((d >> 16 & 0xFF) + r) << 16 | sat((d >> 8 & 0xFF) + g) << 8 |
           sat((d & 0xFF) + b);
}

// The vectorised kernels must give exactly the per-pixel results, opaque or not.
void CheckRowsAgainstThePerPixelArithmetic()
{
    std::mt19937 rng(12345);
    for (int round = 0; round < 200; ++round)
    {
        const std::vector<uint32_t> dest = RandomRow(rng, round % 2 ? 0 : 255, 255);
        const std::vector<uint32_t> partial = RandomRow(rng, 1, 254);
        const std::vector<uint32_t> any = RandomRow(rng, 0, 255);
        const uint32_t color = any[0];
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
            const uint32_t sa = any[i] >> 24;
            want[i] = SaturatingAdd(want[i], (any[i] >> 16 & 0xFF) * sa >> 8, (any[i] >> 8 & 0xFF) * sa >> 8,
                                    (any[i] & 0xFF) * sa >> 8);
        }
        ASSERT_EQ(got, want) << "AddWeighted, round " << round;

        got = dest;
        PixelRows::Fill(got.data(), 37, color);
        ASSERT_EQ(got, std::vector<uint32_t>(37, color));

        // The straight blend onto a 32-bit surface row, transparent blocks among the rest.
        std::vector<uint32_t> source = any;
        std::fill_n(source.begin() + 8, 8, 0x00FFFFFFu & source[8]);
        got = want = dest;
        const blit::SurfaceView view{
            reinterpret_cast<uint8_t*>(got.data()), 37 * 4, 32, 0xFF0000, 0xFF00, 0xFF};
        blit::BlitSource src;
        src.width = 37;
        src.argb = source.data();
        blit::blend_argb(view, src, blit::BlitRect{0, 0, 0, 0, 37, 1}, true);
        for (size_t i = 0; i < want.size(); ++i)
            want[i] = blit::blend_argb_paired(want[i], source[i]);
        ASSERT_EQ(got, want) << "blend_argb, round " << round;
    }
}

// The modulated blend over every pair of source and destination channel values (the same in
// all three channels), with the source alpha whole or stepping through every value, opaque
// destinations with a translucent pixel now and then (those blocks go pixel by pixel).
void CheckModulatedRowsAgainstThePerPixelArithmetic()
{
    const PixelBlend::Modulation modulations[] = {
        {128, 255, 255, 255}, {255, 100, 100, 100}, {1, 7, 7, 7},      {200, 255, 0, 128},
        {1, 10, 200, 30},     {255, 0, 0, 0},       {0, 255, 90, 255}, {255, 255, 255, 254},
        {128, 300, 300, 300}, {256, 255, 128, 0},
    };
    constexpr int kCount = 65536;
    std::vector<uint32_t> dest(kCount), source(kCount);
    for (bool wholeAlpha : {true, false})
    {
        for (int i = 0; i < kCount; ++i)
        {
            const uint32_t d = static_cast<uint32_t>(i) >> 8, s = static_cast<uint32_t>(i) & 0xFF;
            const uint32_t da = i % 97 == 5 ? static_cast<uint32_t>(i * 7) & 0xFF : 255;
            const uint32_t sa = wholeAlpha ? 255 : static_cast<uint32_t>(i * 13 + i / 256) & 0xFF;
            dest[i] = da << 24 | d * 0x010101u;
            source[i] = sa << 24 | s * 0x010101u;
        }
        for (const PixelBlend::Modulation& m : modulations)
        {
            std::vector<uint32_t> got = dest;
            PixelRows::ModulateOver(got.data(), source.data(), kCount - 3, m);
            for (int i = 0; i < kCount; ++i)
            {
                const uint32_t want = i < kCount - 3 ? PixelBlend::Modulated(dest[i], source[i], m) : dest[i];
                ASSERT_EQ(got[i], want) << "pixel " << i << " whole alpha " << wholeAlpha << " colour "
                                        << m.red << "," << m.green << "," << m.blue << " alpha " << m.alpha;
            }
        }
    }
}

// The white over blend against the per-pixel arithmetic for every pair of destination and source
// alpha, with random channels and with the channel extremes; the row ends off the vector width.
void CheckBlendOverForEveryAlphaPair()
{
    constexpr int kCount = 65536;
    std::mt19937 rng(42);
    std::uniform_int_distribution<uint32_t> any;
    std::vector<uint32_t> dest(kCount), source(kCount);
    for (bool extremes : {false, true})
    {
        for (int i = 0; i < kCount; ++i)
        {
            const uint32_t da = static_cast<uint32_t>(i) >> 8, sa = static_cast<uint32_t>(i) & 0xFF;
            const uint32_t dc = extremes ? (i % 3 == 0 ? 0xFFFFFF : 0) : any(rng) & 0xFFFFFF;
            const uint32_t sc = extremes ? (i % 5 < 2 ? 0xFFFFFF : 0) : any(rng) & 0xFFFFFF;
            dest[i] = da << 24 | dc;
            source[i] = sa << 24 | sc;
        }
        std::vector<uint32_t> got = dest;
        PixelRows::BlendOver(got.data(), source.data(), kCount - 3);
        for (int i = 0; i < kCount; ++i)
        {
            const uint32_t sa = source[i] >> 24;
            const uint32_t want =
                i < kCount - 3 && sa != 0 ? PixelBlend::OverP(dest[i], source[i], sa) : dest[i];
            ASSERT_EQ(got[i], want) << "pixel " << i << " extremes " << extremes;
        }
        // Short rows, whose last block overlaps the one before it or which have no block at all.
        for (int n = 1; n <= 19; ++n)
        {
            const int at = 256 * 128 + 250; // translucent destinations, the source alphas wrapping
            got = dest;
            PixelRows::BlendOver(got.data() + at, source.data() + at, n);
            for (int i = at - 1; i <= at + n; ++i)
            {
                const uint32_t sa = source[i] >> 24;
                const bool inside = i >= at && i < at + n && sa != 0;
                ASSERT_EQ(got[i], inside ? PixelBlend::OverP(dest[i], source[i], sa) : dest[i])
                    << "row of " << n << ", pixel " << i - at;
            }
        }
    }
}

// The over blend of an area a glyph's rows at a time: every width up to past two wide blocks, rows
// starting clear (stepped over through the run-length table) or not, over opaque, clear and
// translucent destinations; pixels beside the area stay.
void CheckBlendOverRowsForEveryWidth()
{
    constexpr int kPitch = 40, kHeight = 6;
    std::mt19937 rng(7);
    std::uniform_int_distribution<uint32_t> any;
    const uint32_t destAlphas[] = {255, 0, 128};
    for (const uint32_t destAlpha : destAlphas)
        for (int width = 1; width <= 19; ++width)
        {
            std::vector<uint32_t> dest(kPitch * kHeight), source(kPitch * kHeight);
            for (int y = 0; y < kHeight; ++y)
                for (int x = 0; x < kPitch; ++x)
                {
                    // Row y starts with y clear pixels; the rest mixes clear, translucent and opaque.
                    const uint32_t pick = any(rng);
                    const uint32_t sa =
                        x < y ? 0 : (pick % 3 == 0 ? 0 : (pick % 3 == 1 ? 255 : 1 + pick % 254));
                    source[y * kPitch + x] = sa << 24 | (any(rng) & 0xFFFFFF);
                    const uint32_t da = destAlpha == 128 ? any(rng) & 0xFF : destAlpha;
                    dest[y * kPitch + x] = da << 24 | (any(rng) & 0xFFFFFF);
                }
            std::vector<uint8_t> runs(source.size());
            for (int y = 0; y < kHeight; ++y)
                for (int x = kPitch - 1; x >= 0; --x)
                {
                    const auto alphaClass = [&](int at)
                    { return std::min(source[at] >> 24, 1u) + (source[at] >> 24 == 255); };
                    const int at = y * kPitch + x;
                    runs[at] = x + 1 < kPitch && alphaClass(at) == alphaClass(at + 1) ? runs[at + 1] + 1 : 1;
                }
            std::vector<uint32_t> got = dest;
            // The area starts one pixel in, so a stray store before or after it shows.
            PixelRows::BlendOverRows(got.data() + 1, kPitch, source.data() + 1, runs.data() + 1, kPitch,
                                     width, kHeight);
            for (int y = 0; y < kHeight; ++y)
                for (int x = 0; x < kPitch; ++x)
                {
                    const int at = y * kPitch + x;
                    const uint32_t sa = source[at] >> 24;
                    const bool inside = x >= 1 && x <= width && sa != 0;
                    ASSERT_EQ(got[at], inside ? PixelBlend::OverP(dest[at], source[at], sa) : dest[at])
                        << "width " << width << ", pixel " << x << "," << y << ", destination alpha "
                        << destAlpha;
                }
        }
}

} // namespace

TEST(PixelKernelsTest, ProbeAsksTheProcessorServiceForEveryCondition)
{
    const uint32_t both = kOsSaves | kAvx;
    const struct
    {
        const char* name;
        platform::FakeCpu cpu;
        bool avx2;
        bool avx512;
    } cases[] = {
        {"all present", Processor(7, both, kWideSaved, kAvx2 | kAvx512), true, true},
        {"AVX2 alone", Processor(7, both, 0x7, kAvx2), true, false},
        {"no leaf 7", Processor(6, both, kWideSaved, kAvx2 | kAvx512), false, false},
        {"system does not save the registers", Processor(7, kAvx, kWideSaved, kAvx2 | kAvx512), false, false},
        {"no AVX", Processor(7, kOsSaves, 0x7, kAvx2), false, false},
        {"wide halves not saved", Processor(7, both, 0x3, kAvx2), false, false},
        {"no AVX2", Processor(7, both, kWideSaved, kAvx512), false, false},
        {"no byte and word lanes", Processor(7, both, kWideSaved, kAvx2 | 1u << 16), true, false},
        {"widest state not saved", Processor(7, both, 0x7, kAvx2 | kAvx512), true, false},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(blit::cpu_runs_avx2(c.cpu), c.avx2) << c.name;
        EXPECT_EQ(blit::cpu_runs_avx512(c.cpu), c.avx512) << c.name;
    }
    platform::FakeCpu noCpuid = Processor(7, both, 0x7, kAvx2);
    noCpuid.cpuid_present = false;
    EXPECT_FALSE(blit::cpu_runs_avx2(noCpuid));
}

// Both kernel sets, picked through a fake processor, on the same pixels.
TEST(PixelKernelsTest, PlainAndWideKernelsGiveThePerPixelResults)
{
    {
        const platform::FakeCpu plain = Processor(7, kOsSaves | kAvx, 0x7, 0);
        KernelChoice choice(plain);
        EXPECT_STRNE(blit::pixel_kernels().name, "avx2");
        CheckRowsAgainstThePerPixelArithmetic();
        CheckModulatedRowsAgainstThePerPixelArithmetic();
        CheckBlendOverForEveryAlphaPair();
        CheckBlendOverRowsForEveryWidth();
    }
    if (!blit::cpu_runs_avx2(platform::SystemCpu()) || !blit::avx2_kernels())
        GTEST_SKIP() << "this processor or build has no AVX2 kernels";
    const platform::FakeCpu wide = Processor(7, kOsSaves | kAvx, 0x7, kAvx2);
    KernelChoice choice(wide);
    EXPECT_STREQ(blit::pixel_kernels().name, "avx2");
    CheckRowsAgainstThePerPixelArithmetic();
    CheckModulatedRowsAgainstThePerPixelArithmetic();
    CheckBlendOverForEveryAlphaPair();
    CheckBlendOverRowsForEveryWidth();
}

// The over blend's weights skip the division over opaque and transparent destinations; they must
// be the divided ones for every destination and source alpha.
TEST(PixelBlendTest, OverWeightsMatchTheDivisionForEveryAlpha)
{
    for (uint32_t da = 0; da < 256; ++da)
        for (uint32_t a = 1; a < 256; ++a)
        {
            const uint32_t na = da + (255 - da) * a / 255;
            const PixelBlend::OverWeights w = PixelBlend::Weights(da << 24, a);
            ASSERT_EQ(w.na, na) << da << " " << a;
            ASSERT_EQ(w.ws, a * 255 / na) << da << " " << a;
            ASSERT_EQ(w.wd, 256 - a * 255 / na) << da << " " << a;
        }
}
