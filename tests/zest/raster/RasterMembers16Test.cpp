/*
 * Checks triangle members for 16-bit pixels against exact expected words, in the 565 and the 555
 * layout. Tables of cases go through Check, which has DrawPixel16 draw a one-pixel triangle with
 * each layout's member and compares the pixel left behind. Many cases sit on the edges between
 * keeping the old pixel, blending with it and replacing it, and the expected words include the
 * rounding losses. The table tests call the members directly; the last test goes through
 * RasterDrawTriangleStrip, so it sets up the draw table first and looks at whole rows.
 */
#include "zest/graphics/Color.h"
#include "zest/graphics/Rect.h"
#include "zest/raster/RasterDrawTable.h"
#include "zest/raster/RasterDrawTriangleStrip.h"
#include "zest/raster/RasterTriangles.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <vector>

using namespace Zest;

namespace
{

// A triangle over pixel (0, 0) alone, all corners with the same values; returns that pixel.
uint16_t DrawPixel16(RasterTriangleFunc member, uint16_t before, int alpha, int red, int green, int blue,
                     double u, double v, const std::vector<uint32_t>& texels, int width, RasterColor color)
{
    // A 2 by 2 picture with a pitch of 4 bytes: index 1 is the right neighbour and index 2 the
    // pixel below. The 0xBEEF marks reveal a member that draws beyond its one pixel.
    uint16_t pixels[4] = {before, 0xBEEF, 0xBEEF, 0xBEEF};
    RasterVertex vertex[3];
    for (RasterVertex& r : vertex)
    {
        r.a = alpha << 16;
        r.r = red << 16;
        r.g = green << 16;
        r.b = blue << 16;
        // u and v count texels, not fractions of the texture: 1.5 becomes 0x18000, the centre of
        // column 1.
        r.u = static_cast<int32_t>(u * 65536);
        r.v = static_cast<int32_t>(v * 65536);
    }
    vertex[1].x = 1 << 16;
    vertex[2].y = 1 << 16;
    // The last field is the number of texels, not of rows: 16 for a 4 by 4 texture, 0 in the rows
    // without one.
    const RasterTexture texture{texels.data(), width, static_cast<int32_t>(texels.size())};
    member(vertex, pixels, 4, &texture, &color);
    EXPECT_EQ(pixels[1], 0xBEEF);
    EXPECT_EQ(pixels[2], 0xBEEF);
    return pixels[0];
}

// One case for both layouts: the two members with the same letters and the expected words.
struct Case
{
    // The table rows fill these fields by position, so a field added in between shifts the values
    // after it in each row.
    const char* what;
    RasterTriangleFunc rgb565;
    RasterTriangleFunc rgb555;
    // The words already in the destination, each in its own layout. 0x001F is full blue in both.
    uint16_t before565, before555;
    int alpha, red, green, blue; // vertex colour
    double u, v;                 // texels
    std::vector<uint32_t> texels;
    int width;
    RasterColor color;
    uint16_t expected565, expected555;
};

void Check(const std::vector<Case>& cases)
{
    for (const Case& c : cases)
    {
        const uint16_t got565 = DrawPixel16(c.rgb565, c.before565, c.alpha, c.red, c.green, c.blue, c.u, c.v,
                                            c.texels, c.width, c.color);
        const uint16_t got555 = DrawPixel16(c.rgb555, c.before555, c.alpha, c.red, c.green, c.blue, c.u, c.v,
                                            c.texels, c.width, c.color);
        EXPECT_EQ(got565, c.expected565) << c.what << " (565): got 0x" << std::hex << got565;
        EXPECT_EQ(got555, c.expected555) << c.what << " (555): got 0x" << std::hex << got555;
        // Bit 15 has to be clear even where the pixel is kept, so before555 may have it set only
        // in rows that write.
        EXPECT_EQ(got555 & 0x8000, 0) << c.what;
    }
}

const std::vector<uint32_t> White = {0xFFFFFFFF};
const std::vector<uint32_t> White4x4(16, 0xFFFFFFFF);
// The order is alpha, red, green, blue.
constexpr RasterColor Opaque{255, 255, 255, 255};
constexpr RasterColor Unused{};

// Alpha 8 keeps the pixel and 9 already blends. The modulated row scales vertex alpha 255 by the
// constant 128 to 127, so the old blue keeps 31 * 16 >> 5 = 15 where a plain alpha of 128 leaves
// 14. One flat member serves both layouts and writes nothing.
TEST(RasterMembers16Test, GouraudAndFlat)
{
    auto G = RasterTriangleRgb565_G;
    auto G5 = RasterTriangleRgb555_G;
    // The blended words fit (channel * alpha >> 8) cut to the field's bits, plus the old field *
    // (31 - (alpha >> 3)) >> 5. Red at alpha 128 over white: 127 >> 3 = 15 plus 31 * 15 >> 5 = 14
    // gives 29. White at alpha 9 even lowers the blue of 0x1234 from 20 to 19: 8 >> 3 = 1 joins 20
    // * 30 >> 5 = 18.
    Check({
        {"opaque white", G, G5, 0, 0, 255, 255, 255, 255, 0, 0, {}, 0, Unused, 0xFFFF, 0x7FFF},
        {"opaque orange", G, G5, 0, 0xFFFF, 255, 255, 128, 0, 0, 0, {}, 0, Unused, 0xFC00, 0x7E00},
        {"half red over blue", G, G5, 0x001F, 0x001F, 128, 255, 0, 0, 0, 0, {}, 0, Unused, 0x780E, 0x3C0E},
        {"half red over white", G, G5, 0xFFFF, 0xFFFF, 128, 255, 0, 0, 0, 0, {}, 0, Unused, 0xEBAE, 0x75CE},
        {"alpha 8 keeps", G, G5, 0x1234, 0x1234, 8, 255, 255, 255, 0, 0, {}, 0, Unused, 0x1234, 0x1234},
        {"alpha 9 white", G, G5, 0x1234, 0x1234, 9, 255, 255, 255, 0, 0, {}, 0, Unused, 0x1233, 0x1213},
        {"modulated at set-up",
         RasterTriangleRgb565_GM,
         RasterTriangleRgb555_GM,
         0x001F,
         0x001F,
         255,
         255,
         255,
         255,
         0,
         0,
         {},
         0,
         RasterColor{128, 255, 128, 0},
         0x79EF,
         0x3CEF},
        {"flat keeps",
         RasterTriangle16_Flat,
         RasterTriangle16_Flat,
         0x1234,
         0x1234,
         255,
         255,
         255,
         255,
         0,
         0,
         {},
         0,
         Opaque,
         0x1234,
         0x1234},
    });
}

// The T rows store without blending: v 1.5 in a one-texel texture reads index 1, past the end, and
// the resulting 0 replaces 0x1234. Where a constant alpha takes part, the cut-off fits the scaled
// value: 255 * 240 >> 8 = 239 still blends, 255 * 241 >> 8 = 240 replaces the pixel.
TEST(RasterMembers16Test, NearestOpaque)
{
    // Grey 8 is the least value a five-bit field still shows: 8 >> 3 = 1 and 8 >> 2 = 2 give
    // 0x0841. Scaling by 255 makes it 7, which leaves green 1 in 565 (0x0020) and nothing in 555.
    const std::vector<uint32_t> grey = {0x08080808};
    // Constant alpha 0 still rewrites the pixel: old white comes back as 31 * 31 >> 5 = 30 and 63
    // * 31 >> 5 = 61, the word 0xF7BE. The tint row has a different factor for each channel, so
    // swapped channels would show: 127, 63 and 31 become the 565 fields 15, 15 and 3.
    Check({
        {"T white", RasterTriangleRgb565_T, RasterTriangleRgb555_T, 0, 0, 0, 0, 0, 0, 0.5, 0.5, White, 1,
         Unused, 0xFFFF, 0x7FFF},
        {"T ignores alpha",
         RasterTriangleRgb565_T,
         RasterTriangleRgb555_T,
         0,
         0,
         0,
         0,
         0,
         0,
         0.5,
         0.5,
         {0x00123456},
         1,
         Unused,
         0x11AA,
         0x08CA},
        {"T outside", RasterTriangleRgb565_T, RasterTriangleRgb555_T, 0x1234, 0x1234, 0, 0, 0, 0, 0.5, 1.5,
         White, 1, Unused, 0x0000, 0x0000},
        {"TM alpha 0", RasterTriangleRgb565_TM, RasterTriangleRgb555_TM, 0xFFFF, 0x7FFF, 0, 0, 0, 0, 0.5, 0.5,
         White, 1, RasterColor{0, 255, 255, 255}, 0xF7BE, 0x7BDE},
        {"TM alpha 0, bit 15 set", RasterTriangleRgb565_TM, RasterTriangleRgb555_TM, 0xFFFF, 0xFFFF, 0, 0, 0,
         0, 0.5, 0.5, White, 1, RasterColor{0, 255, 255, 255}, 0xF7BE, 0x7BDE},
        {"TM alpha 128", RasterTriangleRgb565_TM, RasterTriangleRgb555_TM, 0xFFFF, 0x7FFF, 0, 0, 0, 0, 0.5,
         0.5, White, 1, RasterColor{128, 255, 255, 255}, 0xF7DE, 0x7BDE},
        {"TM alpha 240", RasterTriangleRgb565_TM, RasterTriangleRgb555_TM, 0xFFFF, 0x7FFF, 0, 0, 0, 0, 0.5,
         0.5, White, 1, RasterColor{240, 255, 255, 255}, 0xF7DE, 0x7BDE},
        {"TM alpha 241", RasterTriangleRgb565_TM, RasterTriangleRgb555_TM, 0, 0, 0, 0, 0, 0, 0.5, 0.5, White,
         1, RasterColor{241, 255, 255, 255}, 0xFFFF, 0x7FFF},
        {"TM 128 over black", RasterTriangleRgb565_TM, RasterTriangleRgb555_TM, 0, 0, 0, 0, 0, 0, 0.5, 0.5,
         White, 1, RasterColor{128, 255, 255, 255}, 0x7BEF, 0x3DEF},
        {"TM opaque tint", RasterTriangleRgb565_TM, RasterTriangleRgb555_TM, 0, 0, 0, 0, 0, 0, 0.5, 0.5,
         White, 1, RasterColor{255, 128, 64, 32}, 0x79E3, 0x3CE3},
        {"TG 255 on grey", RasterTriangleRgb565_TG, RasterTriangleRgb555_TG, 0, 0, 255, 255, 255, 255, 0.5,
         0.5, grey, 1, Unused, 0x0020, 0x0000},
        {"T on grey", RasterTriangleRgb565_T, RasterTriangleRgb555_T, 0, 0, 0, 0, 0, 0, 0.5, 0.5, grey, 1,
         Unused, 0x0841, 0x0421},
        {"TG alpha 200", RasterTriangleRgb565_TG, RasterTriangleRgb555_TG, 0xFFFF, 0x7FFF, 200, 255, 255, 255,
         0.5, 0.5, White, 1, Unused, 0xF7DE, 0x7BDE},
        {"TGM as TM", RasterTriangleRgb565_TGM, RasterTriangleRgb555_TGM, 0, 0, 255, 255, 255, 255, 0.5, 0.5,
         White, 1, RasterColor{128, 255, 255, 255}, 0x7BEF, 0x3DEF},
    });
}

// The texel's own alpha now decides. The rows stand on both sides of each cut-off: 8 keeps, 9 and
// 239 blend, 240 stores.
TEST(RasterMembers16Test, NearestBlended)
{
    auto texel = [](uint32_t alpha, uint32_t rgb = 0xFFFFFF)
    { return std::vector<uint32_t>{alpha << 24 | rgb}; };
    // The last two rows have opaque texels but a scaled alpha of 0, and they still write. The test
    // for keeping the pixel therefore looks at the texel's alpha before scaling.
    Check({
        {"alpha 8 keeps", RasterTriangleRgb565_TA, RasterTriangleRgb555_TA, 0x1234, 0x1234, 0, 0, 0, 0, 0.5,
         0.5, texel(8), 1, Unused, 0x1234, 0x1234},
        {"alpha 9", RasterTriangleRgb565_TA, RasterTriangleRgb555_TA, 0xFFFF, 0x7FFF, 0, 0, 0, 0, 0.5, 0.5,
         texel(9), 1, Unused, 0xF7BE, 0x7BDE},
        {"alpha 239", RasterTriangleRgb565_TA, RasterTriangleRgb555_TA, 0, 0, 0, 0, 0, 0, 0.5, 0.5,
         texel(239), 1, Unused, 0xEF7D, 0x77BD},
        {"alpha 240", RasterTriangleRgb565_TA, RasterTriangleRgb555_TA, 0, 0, 0, 0, 0, 0, 0.5, 0.5,
         texel(240), 1, Unused, 0xFFFF, 0x7FFF},
        {"black half over white", RasterTriangleRgb565_TA, RasterTriangleRgb555_TA, 0xFFFF, 0xFFFF, 0, 0, 0,
         0, 0.5, 0.5, texel(128, 0), 1, Unused, 0x73AE, 0x39CE},
        {"TAM alpha 0", RasterTriangleRgb565_TAM, RasterTriangleRgb555_TAM, 0xFFFF, 0x7FFF, 0, 0, 0, 0, 0.5,
         0.5, texel(255), 1, RasterColor{0, 255, 255, 255}, 0xF7BE, 0x7BDE},
        {"TAG alpha 0", RasterTriangleRgb565_TAG, RasterTriangleRgb555_TAG, 0xFFFF, 0x7FFF, 0, 255, 255, 255,
         0.5, 0.5, texel(255), 1, Unused, 0xF7BE, 0x7BDE},
    });
}

// Texel centres lie at .5, so (1.5, 1.5) hits one texel and (1.0, 1.0) weighs four alike. Texels
// outside count as clear: at v 0.25 a quarter of the weight lies above the first row, which leaves
// 23 of 31. An all-clear texture is stored as 0 and does not keep the old pixel.
TEST(RasterMembers16Test, Bilinear)
{
    auto TL = RasterTriangleRgb565_TL;
    auto TL5 = RasterTriangleRgb555_TL;
    auto TML = RasterTriangleRgb565_TML;
    auto TML5 = RasterTriangleRgb555_TML;
    // TML 241 over white comes out darker than 240. From 241 on the old pixel is dropped while the
    // colour is still scaled by alpha, which gives the 565 fields 29, 59, 29; at 240 the old white
    // is mixed in and gives 30, 62, 30. Small filter losses show first in the six bits of green,
    // hence 0xFFDF beside 0x7FFF.
    Check({
        {"centre", TL, TL5, 0, 0, 0, 0, 0, 0, 1.5, 1.5, White4x4, 4, Unused, 0xFFFF, 0x7FFF},
        {"between", TL, TL5, 0, 0, 0, 0, 0, 0, 1.0, 1.0, White4x4, 4, Unused, 0xFFDF, 0x7FFF},
        {"all clear", TL, TL5, 0x1234, 0x1234, 0, 0, 0, 0, 0.5, 0.5, {0x00FFFFFF}, 1, Unused, 0, 0},
        {"top edge", TL, TL5, 0, 0, 0, 0, 0, 0, 1.5, 0.25, White4x4, 4, Unused, 0xBDF7, 0x5EF7},
        {"TML 255", TML, TML5, 0xFFFF, 0x7FFF, 0, 0, 0, 0, 1.5, 1.5, White4x4, 4, Opaque, 0xFFDF, 0x7FFF},
        {"TML 241", TML, TML5, 0xFFFF, 0xFFFF, 0, 0, 0, 0, 1.5, 1.5, White4x4, 4,
         RasterColor{241, 255, 255, 255}, 0xEF7D, 0x77BD},
        {"TML 240", TML, TML5, 0xFFFF, 0x7FFF, 0, 0, 0, 0, 1.5, 1.5, White4x4, 4,
         RasterColor{240, 255, 255, 255}, 0xF7DE, 0x7BDE},
        {"TML 0", TML, TML5, 0xFFFF, 0xFFFF, 0, 0, 0, 0, 1.5, 1.5, White4x4, 4, RasterColor{0, 255, 255, 255},
         0xF7BE, 0x7BDE},
        {"TGL 255", RasterTriangleRgb565_TGL, RasterTriangleRgb555_TGL, 0, 0, 255, 255, 255, 255, 1.5, 1.5,
         White4x4, 4, Unused, 0xFFDF, 0x7FFF},
        {"TGL alpha 0", RasterTriangleRgb565_TGL, RasterTriangleRgb555_TGL, 0xFFFF, 0x7FFF, 0, 255, 255, 255,
         1.5, 1.5, White4x4, 4, Unused, 0xF7BE, 0x7BDE},
        {"TGML over black", RasterTriangleRgb565_TGML, RasterTriangleRgb555_TGML, 0, 0, 255, 255, 255, 255,
         1.5, 1.5, White4x4, 4, RasterColor{128, 255, 255, 255}, 0x7BEF, 0x3DEF},
        {"TGML over white", RasterTriangleRgb565_TGML, RasterTriangleRgb555_TGML, 0xFFFF, 0x7FFF, 255, 255,
         255, 255, 1.5, 1.5, White4x4, 4, RasterColor{128, 255, 255, 255}, 0xF7DE, 0x7BDE},
    });
}

TEST(RasterMembers16Test, BilinearBlended)
{
    // Alpha 10 loses one in filtering and becomes 9, the first value that blends. One less and the
    // old white would stay 0xFFFF.
    const std::vector<uint32_t> faint(16, 0x0AFFFFFF);
    // The final alphas fit a filtered alpha of 254: 254 * 241 >> 8 = 239 still blends, 254 * 242
    // >> 8 = 240 drops the old pixel. Over white the lower constant therefore gives the brighter
    // result.
    Check({
        {"centre opaque", RasterTriangleRgb565_TAL, RasterTriangleRgb555_TAL, 0, 0, 0, 0, 0, 0, 1.5, 1.5,
         White4x4, 4, Unused, 0xFFFF, 0x7FFF},
        {"between opaque", RasterTriangleRgb565_TAL, RasterTriangleRgb555_TAL, 0, 0, 0, 0, 0, 0, 1.0, 1.0,
         White4x4, 4, Unused, 0xFFDF, 0x7FFF},
        {"filtered alpha 9", RasterTriangleRgb565_TAL, RasterTriangleRgb555_TAL, 0xFFFF, 0x7FFF, 0, 0, 0, 0,
         1.5, 1.5, faint, 4, Unused, 0xF7BE, 0x7BDE},
        {"final alpha 239", RasterTriangleRgb565_TAML, RasterTriangleRgb555_TAML, 0xFFFF, 0x7FFF, 0, 0, 0, 0,
         1.5, 1.5, White4x4, 4, RasterColor{241, 255, 255, 255}, 0xF7DE, 0x7BDE},
        {"final alpha 240", RasterTriangleRgb565_TAML, RasterTriangleRgb555_TAML, 0xFFFF, 0xFFFF, 0, 0, 0, 0,
         1.5, 1.5, White4x4, 4, RasterColor{242, 255, 255, 255}, 0xEF7D, 0x77BD},
        {"constant alpha 0", RasterTriangleRgb565_TAML, RasterTriangleRgb555_TAML, 0xFFFF, 0x7FFF, 0, 0, 0, 0,
         1.5, 1.5, White4x4, 4, RasterColor{0, 255, 255, 255}, 0xF7BE, 0x7BDE},
    });
}

TEST(RasterMembers16Test, RowsAdvanceByThePitchInTwoBytePixels)
{
    RasterInitDrawTable();
    // 10 pixels a row and one spare: the spare column must stay as it was.
    std::vector<uint16_t> pixels(11 * 6, 0x1234);
    // The quad reaches past all four edges, so the clip rectangle alone limits drawing to columns
    // 0 to 9 of rows 0 to 5.
    const TexturedVertex quad[4] = {{-1, -1, 0, 0, 0xFFFFFFFF},
                                    {20, -1, 0, 0, 0xFFFFFFFF},
                                    {-1, 20, 0, 0, 0xFFFFFFFF},
                                    {20, 20, 0, 0, 0xFFFFFFFF}};
    // The buffer is not reset between the formats: the second pass has to turn 0xFFFF into 0x7FFF,
    // and the spare column has to outlive both.
    for (int format : {0x565, 0x555})
    {
        // The pitch is in bytes: 11 pixels of 2 bytes make 22.
        RasterDrawTriangleStrip(quad, 4, nullptr, Color::White, 0, Rect(0, 0, 10, 6), pixels.data(), 22,
                                format, false, true);
        for (int y = 0; y < 6; ++y)
            for (int x = 0; x < 11; ++x)
                ASSERT_EQ(pixels[y * 11 + x], x < 10 ? (format == 0x565 ? 0xFFFF : 0x7FFF) : 0x1234)
                    << x << "," << y;
    }
}

} // namespace
