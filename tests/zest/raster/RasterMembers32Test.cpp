/*
 * Checks triangle members for 32-bit pixels by drawing one pixel at a time and comparing the whole
 * word, top byte included. A table row gives a member, the old pixel, the vertex values, a texture
 * and a constant colour, and Check hands them to DrawPixel. The Rgb888 tests go from plain vertex
 * colours to nearest and filtered textures, without and with blending by texel alpha; there a
 * written pixel has 0xFF as its top byte. The last test turns to the Argb8888 members, where the
 * old pixel's alpha takes part in the result.
 */
#include "zest/raster/RasterTriangles.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace Zest;

namespace
{

constexpr int32_t Fix(double value)
{
    // The cast cuts toward zero: 0.2 becomes 13107, while halves and quarters, also negative ones,
    // are exact.
    return static_cast<int32_t>(value * 65536);
}

// Texture position of the centre of texel (column, row) and of points between centres.
struct Texels
{
    double u;
    double v;
};

// The values shared by the three corners. Written as {}, they are zero colours at the centre of
// texel (0, 0).
struct Attrs
{
    // Unsigned, so that a row can write 0xFFFFFFFF, which DrawPixel turns into -1, the step just
    // below zero.
    uint32_t a = 0, r = 0, g = 0, b = 0; // 16.16
    Texels uv{0.5, 0.5};
};

// Takes whole channel values; a fraction or a value below zero needs an Attrs written out in
// 16.16, such as 0xF08000 for 240.5.
Attrs Rgba(int alpha, int red, int green, int blue, Texels uv = {0.5, 0.5})
{
    return {static_cast<uint32_t>(alpha) << 16, static_cast<uint32_t>(red) << 16,
            static_cast<uint32_t>(green) << 16, static_cast<uint32_t>(blue) << 16, uv};
}

// Runs a member on a triangle covering pixel (0, 0) alone, all three corners carrying the same
// values so that the pixel sees them exactly, and returns that pixel.
uint32_t DrawPixel(RasterTriangleFunc member, uint32_t before, const Attrs& attrs,
                   const std::vector<uint32_t>& texels, int width, RasterColor color = {})
{
    // Two pixels a row at a pitch of 8 bytes. The marks at index 1 and 2 catch drawing to the
    // right of the pixel or below it.
    uint32_t pixels[4] = {before, 0xDEADBEEF, 0xDEADBEEF, 0xDEADBEEF};
    RasterVertex v[3];
    for (RasterVertex& r : v)
    {
        r.a = static_cast<int32_t>(attrs.a);
        r.r = static_cast<int32_t>(attrs.r);
        r.g = static_cast<int32_t>(attrs.g);
        r.b = static_cast<int32_t>(attrs.b);
        r.u = Fix(attrs.uv.u);
        r.v = Fix(attrs.uv.v);
    }
    v[1].x = 1 << 16;
    v[2].y = 1 << 16;
    // The texture is described by its width and its total texel count, without a row count, so a
    // column past the width can run on into the next row.
    const RasterTexture texture{texels.data(), width, static_cast<int32_t>(texels.size())};
    member(v, pixels, 8, &texture, &color);
    EXPECT_EQ(pixels[1], 0xDEADBEEFu);
    EXPECT_EQ(pixels[2], 0xDEADBEEFu);
    return pixels[0];
}

// Filled by position. Rows for untextured members pass {} and a width of 0.
struct Case
{
    const char* what;
    RasterTriangleFunc member;
    uint32_t before;
    Attrs attrs;
    std::vector<uint32_t> texels;
    int width;
    RasterColor color;
    uint32_t expected;
};

void Check(const std::vector<Case>& cases)
{
    // On a failure the pixel is drawn a second time for the message. DrawPixel builds its data
    // anew on each call, so both draws start from the same input.
    for (const Case& c : cases)
        EXPECT_EQ(DrawPixel(c.member, c.before, c.attrs, c.texels, c.width, c.color), c.expected)
            << c.what << ": got 0x" << std::hex
            << DrawPixel(c.member, c.before, c.attrs, c.texels, c.width, c.color);
}

const std::vector<uint32_t> White = {0xFFFFFFFF};
const std::vector<uint32_t> White4x4(16, 0xFFFFFFFF);
constexpr RasterColor Opaque{255, 255, 255, 255};

// The rows stand on both sides of the cut-offs: alpha 8 keeps the pixel with its top byte, 9 and
// 240 blend, 241 replaces it. An alpha of -1 in 16.16 counts as opaque, not as clear.
TEST(RasterMembers32Test, GouraudOnRgb888)
{
    // The blended words fit (colour * alpha >> 8) + (old * (255 - alpha) >> 8). Red at alpha 128
    // over blue gives 127 and 255 * 127 >> 8 = 126, so 0xFF7F007E. White at alpha 9 adds 8 to the
    // remaining 245, which makes blue 0xFD. In the half modulated row alpha and green both become
    // 255 * 128 >> 8 = 127 first, and green then 127 * 127 >> 8 = 63.
    Check({
        {"half alpha red", RasterTriangleRgb888_G, 0x120000FF, Rgba(128, 255, 0, 0), {}, 0, {}, 0xFF7F007E},
        {"alpha 240 blends", RasterTriangleRgb888_G, 0x120000FF, Rgba(240, 255, 0, 0), {}, 0, {}, 0xFFEF000E},
        {"alpha 241 is opaque",
         RasterTriangleRgb888_G,
         0x120000FF,
         Rgba(241, 255, 0, 0),
         {},
         0,
         {},
         0xFFFF0000},
        {"alpha 8 keeps", RasterTriangleRgb888_G, 0x120000FF, Rgba(8, 255, 0, 0), {}, 0, {}, 0x120000FF},
        {"alpha 9 white", RasterTriangleRgb888_G, 0x120000FF, Rgba(9, 255, 255, 255), {}, 0, {}, 0xFF0808FD},
        {"alpha below zero",
         RasterTriangleRgb888_G,
         0x12000000,
         {0xFFFFFFFF, 0x120000, 0x340000, 0x560000},
         {},
         0,
         {},
         0xFF123456},
        {"modulated opaque",
         RasterTriangleRgb888_GM,
         0x120000FF,
         Rgba(255, 255, 255, 255),
         {},
         0,
         {255, 255, 128, 0},
         0xFFFE7F00},
        {"modulated half",
         RasterTriangleRgb888_GM,
         0x120000FF,
         Rgba(255, 255, 255, 255),
         {},
         0,
         {128, 255, 128, 0},
         0xFF7E3F7F},
    });
}

// A read past the end of the texture yields 0, which is stored as opaque black, since these
// members do not look at the texel's alpha.
TEST(RasterMembers32Test, NearestOnRgb888)
{
    // Two rows of four, the first all zero, so a value from 1 to 4 shows that the read ran on into
    // row 1: column 5 of row 0 is index 5, which holds 0xFF000002.
    const std::vector<uint32_t> row4 = {0, 0, 0, 0, 0xFF000001, 0xFF000002, 0xFF000003, 0xFF000004};
    // Large enough for column -1, taken as 16 bits, to be a valid index: 65535 is the last of 256
    // * 256 texels, and that texel alone has its own colour.
    std::vector<uint32_t> big(256 * 256, 0xFF000000);
    big.back() = 0xFF00ABCD;
    // A factor of 255 is not neutral: 255 * 255 >> 8 = 254. Two factors cost twice, so red 128
    // gives 127 and then 255 * 127 >> 8 = 126, or 0x7E. Constant alpha 240 is itself scaled to
    // 239, and 254 * 239 >> 8 = 237 is 0xED. A vertex red of -1 is not clamped to 0: it turns a
    // texel red of 1 into 255.
    Check({
        {"clear texel lands opaque", RasterTriangleRgb888_T, 0, {}, {0x00123456}, 1, {}, 0xFF123456},
        {"beyond the texture",
         RasterTriangleRgb888_T,
         0x12345678,
         {0, 0, 0, 0, {0.5, 1.5}},
         White,
         1,
         {},
         0xFF000000},
        {"u 5.5 v 0.2 of 4 wide",
         RasterTriangleRgb888_T,
         0,
         {0, 0, 0, 0, {5.5, 0.2}},
         row4,
         4,
         {},
         0xFF000002},
        {"u past the row reads on",
         RasterTriangleRgb888_T,
         0,
         {0, 0, 0, 0, {4.5, 0.5}},
         row4,
         4,
         {},
         0xFF000001},
        {"u just below zero",
         RasterTriangleRgb888_T,
         0,
         {0, 0, 0, 0, {-0.25, 0.5}},
         big,
         256,
         {},
         0xFF00ABCD},
        {"vertex colour 255 scales",
         RasterTriangleRgb888_TG,
         0,
         Rgba(255, 255, 255, 255),
         White,
         1,
         {},
         0xFFFEFEFE},
        {"constant alpha 0 darkens",
         RasterTriangleRgb888_TM,
         0xFFFFFFFF,
         {},
         White,
         1,
         {0, 255, 255, 255},
         0xFFFEFEFE},
        {"constant alpha 241 opaque",
         RasterTriangleRgb888_TM,
         0xFF000000,
         {},
         White,
         1,
         {241, 255, 255, 255},
         0xFFFEFEFE},
        {"constant alpha 240 blends by 239",
         RasterTriangleRgb888_TM,
         0xFF000000,
         {},
         White,
         1,
         {240, 255, 255, 255},
         0xFFEDEDED},
        {"vertex alpha below zero",
         RasterTriangleRgb888_TG,
         0,
         {0xFFFFFFFF, 0xFF0000, 0xFF0000, 0xFF0000},
         {0xFF010080},
         1,
         {},
         0xFF00007F},
        {"vertex red below zero",
         RasterTriangleRgb888_TG,
         0,
         {0xFF0000, 0xFFFFFFFF, 0, 0},
         {0xFF010080},
         1,
         {},
         0xFFFF0000},
        {"TGM factor 127",
         RasterTriangleRgb888_TGM,
         0,
         Rgba(255, 255, 255, 255),
         White,
         1,
         {255, 128, 255, 255},
         0xFF7EFDFD},
    });
}

// Here a read past the end keeps the old pixel, because the alpha of the 0 it yields lies below
// the cut-off.
TEST(RasterMembers32Test, AlphaBlendedNearestOnRgb888)
{
    auto texel = [](uint32_t alpha) { return std::vector<uint32_t>{alpha << 24 | 0xFFFFFF}; };
    // The keep test uses the texel's alpha before scaling, the store test the scaled one. Texel
    // alpha 100 with constant 20 passes the first, so it is drawn although only 100 * 20 >> 8 = 7
    // is left: 254 * 7 >> 8 = 6. Texel alpha 240 is stored by TA, but a constant of 255 makes it
    // 239 and it blends. In the last row alpha comes down to 126 and white to 253, and 253 * 126
    // >> 8 = 124 is 0x7C.
    Check({
        {"outside reads clear",
         RasterTriangleRgb888_TA,
         0x12345678,
         {0, 0, 0, 0, {3.5, 0.5}},
         White,
         1,
         {},
         0x12345678},
        {"alpha 8 keeps", RasterTriangleRgb888_TA, 0x12345678, {}, texel(8), 1, {}, 0x12345678},
        {"alpha 9 blends", RasterTriangleRgb888_TA, 0, {}, texel(9), 1, {}, 0xFF080808},
        {"alpha 239 blends", RasterTriangleRgb888_TA, 0, {}, texel(239), 1, {}, 0xFFEEEEEE},
        {"alpha 240 stores", RasterTriangleRgb888_TA, 0, {}, texel(240), 1, {}, 0xFFFFFFFF},
        {"TAM 240 by 239", RasterTriangleRgb888_TAM, 0, {}, texel(240), 1, Opaque, 0xFFEDEDED},
        {"TAM 241 opaque scaled", RasterTriangleRgb888_TAM, 0, {}, texel(241), 1, Opaque, 0xFFFEFEFE},
        {"cut before scaling",
         RasterTriangleRgb888_TAM,
         0,
         {},
         texel(100),
         1,
         {20, 255, 255, 255},
         0xFF060606},
        {"vertex alpha 0",
         RasterTriangleRgb888_TAG,
         0xFFFFFFFF,
         Rgba(0, 255, 255, 255),
         White,
         1,
         {},
         0xFFFEFEFE},
        {"TAGM by 126",
         RasterTriangleRgb888_TAGM,
         0,
         Rgba(255, 255, 255, 255),
         White,
         1,
         {128, 255, 255, 255},
         0xFF7C7C7C},
    });
}

// An all-clear texture is stored as opaque black. Constant alpha 0 still costs the old pixel a
// step: 0xFF, 0x01 and 0x80 become 0xFE, 0x00 and 0x7F.
TEST(RasterMembers32Test, BilinearOnRgb888)
{
    // The clear texel is white, yet halfway between the two the result is 0x7E0000 with no white
    // in it: each texel's colour is weighted by its alpha.
    const std::vector<uint32_t> redClear = {0xFFFF0000, 0x00FFFFFF};
    // At a width of 2, red ends row 0 and blue opens row 1. u 2.0 lies halfway between columns 1
    // and 2, and column 2 is read as index 2, so red and blue mix.
    const std::vector<uint32_t> redThenBlue = {0, 0xFFFF0000, 0xFF0000FF, 0};
    // Filtering costs a little even on plain white: 0xFD at a texel centre, 0xFB between four.
    // With a quarter of the weight outside, about three quarters of that remain, 0xBE. The
    // constant's blue of 254 comes out one step below red and green, which shows that the tint
    // works by channel. At constant alpha 241 the old 0x123456 leaves no trace; otherwise its
    // unequal channels would show.
    Check({
        {"texel centre", RasterTriangleRgb888_TL, 0, {0, 0, 0, 0, {1.5, 1.5}}, White4x4, 4, {}, 0xFFFDFDFD},
        {"between centres",
         RasterTriangleRgb888_TL,
         0,
         {0, 0, 0, 0, {1.0, 1.0}},
         White4x4,
         4,
         {},
         0xFFFBFBFB},
        {"all clear", RasterTriangleRgb888_TL, 0x12345678, {}, {0x00FFFFFF}, 1, {}, 0xFF000000},
        {"half red half clear",
         RasterTriangleRgb888_TL,
         0,
         {0, 0, 0, 0, {1.0, 0.5}},
         redClear,
         2,
         {},
         0xFF7E0000},
        {"bottom edge fades",
         RasterTriangleRgb888_TL,
         0,
         {0, 0, 0, 0, {1.5, 3.75}},
         White4x4,
         4,
         {},
         0xFFBEBEBE},
        {"top edge fades",
         RasterTriangleRgb888_TL,
         0,
         {0, 0, 0, 0, {1.5, 0.25}},
         White4x4,
         4,
         {},
         0xFFBEBEBE},
        {"right of the row is the next row",
         RasterTriangleRgb888_TL,
         0,
         {0, 0, 0, 0, {2.0, 0.5}},
         redThenBlue,
         2,
         {},
         0xFF7E007E},
        {"TML alpha 0",
         RasterTriangleRgb888_TML,
         0x80FF0180,
         {},
         White4x4,
         4,
         {0, 255, 255, 255},
         0xFFFE007F},
        {"TML alpha 240",
         RasterTriangleRgb888_TML,
         0,
         {0, 0, 0, 0, {1.5, 1.5}},
         White4x4,
         4,
         {240, 255, 255, 254},
         0xFFECECEB},
        {"TML alpha 241",
         RasterTriangleRgb888_TML,
         0x123456,
         {0, 0, 0, 0, {1.5, 1.5}},
         White4x4,
         4,
         {241, 255, 255, 254},
         0xFFEDEDEC},
        {"TML 128 over black",
         RasterTriangleRgb888_TML,
         0,
         {0, 0, 0, 0, {1.5, 1.5}},
         White4x4,
         4,
         {128, 255, 255, 254},
         0xFF7E7E7D},
        {"TML 128 over white",
         RasterTriangleRgb888_TML,
         0xFFFFFFFF,
         {0, 0, 0, 0, {1.5, 1.5}},
         White4x4,
         4,
         {128, 255, 255, 254},
         0xFFFDFDFC},
        {"TGL 255",
         RasterTriangleRgb888_TGL,
         0,
         Rgba(255, 255, 255, 255, {1.5, 1.5}),
         White4x4,
         4,
         {},
         0xFFFBFBFB},
        {"TGML 255", RasterTriangleRgb888_TGML, 0, Rgba(255, 255, 255, 255, {1.5, 1.5}), White4x4, 4, Opaque,
         0xFFF9F9F9},
    });
}

TEST(RasterMembers32Test, AlphaBlendedBilinearOnRgb888)
{
    // Alpha 128 throughout gives 0x7E over black; over white, 0x7F of the old pixel is added, and
    // 126 + 127 = 253 is 0xFD.
    const std::vector<uint32_t> half(16, 0x80FFFFFF);
    // A clear texel leaves the whole word alone, top byte included, while an opaque texel with
    // constant alpha 0 rewrites it and sets the top byte to 0xFF.
    Check({
        {"opaque stays opaque",
         RasterTriangleRgb888_TAL,
         0,
         {0, 0, 0, 0, {1.5, 1.5}},
         White4x4,
         4,
         {},
         0xFFFDFDFD},
        {"clear keeps the pixel", RasterTriangleRgb888_TAL, 0x12345678, {}, {0x00FFFFFF}, 1, {}, 0x12345678},
        {"half alpha over black",
         RasterTriangleRgb888_TAL,
         0,
         {0, 0, 0, 0, {1.5, 1.5}},
         half,
         4,
         {},
         0xFF7E7E7E},
        {"half alpha over white",
         RasterTriangleRgb888_TAL,
         0xFFFFFFFF,
         {0, 0, 0, 0, {1.5, 1.5}},
         half,
         4,
         {},
         0xFFFDFDFD},
        {"TAGML 127 and 254",
         RasterTriangleRgb888_TAGML,
         0,
         Rgba(255, 255, 255, 255, {1.5, 1.5}),
         White4x4,
         4,
         {128, 255, 255, 255},
         0xFF7C7C7C},
        {"TAML alpha 0",
         RasterTriangleRgb888_TAML,
         0x00FF8001,
         {0, 0, 0, 0, {1.5, 1.5}},
         White4x4,
         4,
         {0, 255, 255, 255},
         0xFFFE7F00},
    });
}

// Half red over a clear pixel keeps its red at 0xFE and puts the half into the alpha, 0x7F; over
// opaque black the alpha stays 0xFF and red drops to 0x7F. Colours are thus stored without being
// multiplied by their alpha.
TEST(RasterMembers32Test, Argb8888KeepsTheDestinationAlpha)
{
    const std::vector<uint32_t> halfRed = {0x80FF0000};
    auto white = [](uint32_t alpha) { return std::vector<uint32_t>{alpha << 24 | 0xFFFFFF}; };
    // Constant alpha 0 takes opaque green down one step in both alpha and colour, to 0xFE00FE00,
    // but leaves 0 as 0. For vertex alpha the fraction counts: 240 blends and 240.5 is already
    // opaque. The GM row scales once, 255 * 128 >> 8 = 127; the TGM row scales a texel as well, so
    // 255 * 127 >> 8 = 126.
    Check({
        {"TA over clear", RasterTriangleArgb8888_TA, 0, {}, halfRed, 1, {}, 0x7FFE0000},
        {"TA over opaque black", RasterTriangleArgb8888_TA, 0xFF000000, {}, halfRed, 1, {}, 0xFF7F0000},
        {"TM alpha 0 over green",
         RasterTriangleArgb8888_TM,
         0xFF00FF00,
         {},
         White,
         1,
         {0, 255, 255, 255},
         0xFE00FE00},
        {"TM alpha 0 over clear", RasterTriangleArgb8888_TM, 0, {}, White, 1, {0, 255, 255, 255}, 0},
        {"TA alpha 8 keeps", RasterTriangleArgb8888_TA, 0x12345678, {}, white(8), 1, {}, 0x12345678},
        {"TA alpha 9 blends", RasterTriangleArgb8888_TA, 0xFF000000, {}, white(9), 1, {}, 0xFF080808},
        {"TA alpha 240 opaque", RasterTriangleArgb8888_TA, 0, {}, white(240), 1, {}, 0xFFFFFFFF},
        {"TAM 255 by 128",
         RasterTriangleArgb8888_TAM,
         0xFF000000,
         {},
         white(255),
         1,
         {128, 255, 255, 255},
         0xFF7E7E7E},
        {"modulation by 255", RasterTriangleArgb8888_TM, 0, {}, White, 1, {241, 255, 255, 255}, 0xFFFEFEFE},
        {"TAL texel centre",
         RasterTriangleArgb8888_TAL,
         0,
         {0, 0, 0, 0, {1.5, 1.5}},
         White4x4,
         4,
         {},
         0xFFFDFDFD},
        {"G alpha 240 blends", RasterTriangleArgb8888_G, 0, Rgba(240, 255, 0, 0), {}, 0, {}, 0xEFFE0000},
        {"G alpha 240.5 opaque",
         RasterTriangleArgb8888_G,
         0,
         {0xF08000, 0xFF0000, 0, 0},
         {},
         0,
         {},
         0xFFFF0000},
        {"G alpha 8 keeps", RasterTriangleArgb8888_G, 0x12345678, Rgba(8, 255, 0, 0), {}, 0, {}, 0x12345678},
        {"GM modulates at set-up",
         RasterTriangleArgb8888_GM,
         0,
         Rgba(255, 255, 255, 255),
         {},
         0,
         {255, 255, 128, 0},
         0xFFFE7F00},
        {"TGM per pixel",
         RasterTriangleArgb8888_TGM,
         0,
         Rgba(255, 255, 255, 255),
         White,
         1,
         {255, 255, 128, 0},
         0xFFFD7E00},
        {"flat draws nothing",
         RasterTriangleArgb8888_Flat,
         0x12345678,
         Rgba(255, 255, 255, 255),
         {},
         0,
         {},
         0x12345678},
    });
}

} // namespace
