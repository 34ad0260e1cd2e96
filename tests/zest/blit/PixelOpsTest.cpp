#include "zest/blit/PixelOps.h"

#include <gtest/gtest.h>
#include <vector>

namespace
{
using namespace Zest::blit;

const Masks k565{{0xF800, 0x07E0, 0x001F}};
const Masks k32{{0xFF0000, 0xFF00, 0xFF}};

struct Display
{
    DisplayChannels ch;
    std::vector<int> tables[3];

    Display(uint32_t r, uint32_t g, uint32_t b)
    {
        const uint32_t masks[3] = {r, g, b};
        for (int c = 0; c < 3; ++c)
        {
            ch.mask[c] = masks[c];
            ch.shift[c] = __builtin_ctz(masks[c]);
            ch.bits[c] = __builtin_popcount(masks[c]);
            const int max = (1 << ch.bits[c]) - 1;
            for (int i = 0; i <= 2 * max; ++i)
                tables[c].push_back(i < max ? i : max);
            ch.saturate[c] = tables[c].data();
        }
    }
};

TEST(PixelOps, OverNativeBlendsByTheSourceAlpha)
{
    // Half-transparent black (premultiplied: colour 0, alpha 128) over white.
    EXPECT_EQ(Format32::over(0x00FFFFFF, 0x80000000, k32), 0x807F7F7Fu);
    // 565: 16/32 of each field stays: 15, 31, 15.
    EXPECT_EQ(Format565::over(0xFFFF, 0x80000000, k565), (15 << 11) | (31 << 5) | 15);
    // The masked form on a 4-4-4 layout: each field 15 * 128 / 256 = 7, plus the source.
    const Masks k444{{0x0F00, 0x00F0, 0x000F}};
    EXPECT_EQ(FormatMasked16::over(0x0FFF, 0x80000001, k444), 0x0777 + 1);
    // Alpha 255 in the partial form replaces the destination (weight 1/256 left over).
    EXPECT_EQ(Format32::over(0x00FFFFFF, 0xFF123456, k32), 0xFF123456u);
}

TEST(PixelOps, GreyTintWeightsTheSource)
{
    // Opaque white under (255, 255, 255, 254): cr = 254, effective alpha 254.
    const TintFactors t = TintFactors::of(255, 255, 255, 254);
    EXPECT_TRUE(t.grey());
    EXPECT_EQ(t.cr, 254u);
    EXPECT_EQ(t.alpha(255), 254u);
    // Partial form over white keeps white; the opaque form would darken it to 253.
    EXPECT_EQ(Format32::grey_partial(0x00FFFFFF, 0xFFFFFFFF, t.alpha(255), t.cr), 0x00FFFFFFu);
    EXPECT_EQ(Format32::grey_opaque(0xFFFFFFFF, t.cr), 0x00FDFDFDu);
    // 565 grey opaque with cr 128: k = 16, each field halves.
    EXPECT_EQ(Format565::grey_opaque(0xFFFF, 128), (15 << 11) | (31 << 5) | 15);
}

TEST(PixelOps, RedTintDropsGreenAndBlueOn565)
{
    const TintFactors red = TintFactors::of(255, 0, 0, 255);
    EXPECT_FALSE(red.grey());
    const uint16_t out = tinted_opaque<uint16_t>(0xFF00FFFF, k565, red);
    EXPECT_EQ(out & 0x07FF, 0);
    EXPECT_EQ(out, 0xF000); // 31 * 255 / 256 truncates to 30
}

TEST(PixelOps, AddNativeSaturatesEachField)
{
    const Display d565(0xF800, 0x07E0, 0x001F);
    EXPECT_EQ((add_native<uint16_t, false>(0xFFFF, 0xFF00FFFF, d565.ch, {})), 0xFFFF);
    EXPECT_EQ((add_native<uint16_t, false>(0x0821, 0xFF000821, d565.ch, {})), 0x1042);
    // A tint scales the source field first: red 31 * 128 >> 8 = 15 added to 1.
    const TintFactors half = TintFactors::of(255, 0, 0, 128);
    EXPECT_EQ(half.cr, 128u);
    EXPECT_EQ((add_native<uint16_t, true>(0x0800, 0xFF00F800, d565.ch, half)), 16 << 11);
    const Display d32(0xFF0000, 0xFF00, 0xFF);
    EXPECT_EQ((add_native<uint32_t, false>(0xFF808080, 0x80808080, d32.ch, {})), 0x00FFFFFFu);
}

TEST(PixelOps, MultiplyNativeScalesByTheSourceField)
{
    const Display d32(0xFF0000, 0xFF00, 0xFF);
    // Half-transparent white, premultiplied to 128 per channel, halves white (to 127).
    EXPECT_EQ(multiply_native<uint32_t>(0x00FFFFFF, 0x80808080, d32.ch), 0x007F7F7Fu);
    const Display d565(0xF800, 0x07E0, 0x001F);
    EXPECT_EQ(multiply_native<uint16_t>(0xFFFF, 0xFF00FFFF, d565.ch), (30 << 11) | (62 << 5) | 30);
}

TEST(PixelOps, BlendArgbForms)
{
    struct Case
    {
        const char* name;
        uint32_t got;
        uint32_t expected;
    } cases[] = {
        // Opaque white over black weighs 31/32: 30 of 31, 61 of 63.
        {"565 packed", blend_argb_565(0, 0xFFFFFFFF), (30u << 11) | (61u << 5) | 30u},
        {"555 packed", blend_argb_555(0, 0xFFFFFFFF), (30u << 10) | (30u << 5) | 30u},
        {"565 alpha 0 keeps", blend_argb_565(0x1234, 0x00FFFFFF), 0x1234},
        // The masked forms round by half a mask but truncate the weighted source.
        {"masked 565 opaque", blend_argb_masked16(0, 0xFFFFFFFF, k565), (30u << 11) | (62u << 5) | 30u},
        {"paired opaque", blend_argb_paired(0xFF000000, 0xFF102030), 0x000F1F2F},
        {"paired alpha 0 keeps colour", blend_argb_paired(0xFF123456, 0x00FFFFFF), 0x00123456},
        {"masked 32 half white over white", blend_argb_masked32(0x00FFFFFF, 0x80FFFFFF, k32), 0x00FEFEFE},
        {"masked 32 bgr red", blend_argb_masked32(0, 0xFFFF0000, Masks{{0xFF, 0xFF00, 0xFF0000}}),
         0x000000FD},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.got, c.expected) << c.name;
}

} // namespace
