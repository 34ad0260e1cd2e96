/*
 * Checks the rotated blit in two stages. The first tests feed bilinear samples of tiny 2 x 2
 * pictures to the pixel kernels and compare the results with values worked out by hand. The later
 * ones turn a Rotation into a RotatedGeometry through geometry(), draw it with
 * RotatedBlit::surface onto a fresh Canvas and read the pixels back. They cover which edge pixels
 * are lost, staying inside the clip and the source rectangle, the direction of turning and where
 * quarter turns land.
 */
#include "zest/blit/RotatedBlit.h"

#include "BlitFixture.h"
#include "zest/graphics/MemoryImage.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <gtest/gtest.h>
#include <string>

namespace
{
using namespace blit_fixture;

// Carries only the depth and masks, which is enough to build RotatedChannels. With null pixels and
// a pitch of 0 it must not be drawn to.
SurfaceView view_of(const Format& f)
{
    return {nullptr, 0, f.bits, f.r, f.g, f.b};
}

// One sample of a 2 x 2 picture (c00, c10 / c01, c11) at fractions (u, v).
BilinearSample sample(const std::vector<uint32_t>& quad, int64_t u, int64_t v)
{
    // The row length is 2, so the quad is stored as c00, c10, c01, c11. Fractions count in
    // 65536ths of a pixel: 0x8000 is half.
    return BilinearSample::at(RotatedBits{quad.data(), 2}, u, v);
}

TEST(RotatedKernels, WorkedPixels)
{
    const std::vector<uint32_t> white(4, 0xFFFFFFFF);
    // Each colour channel is full in exactly two of the four pixels: red in c00 and c11, green in
    // c10 and c11, blue in c01 and c11. Equal weights must therefore give a grey.
    const std::vector<uint32_t> rgbw = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFFFF};
    // White with alpha 0: any colour that leaks from these pixels in spite of their alpha would
    // brighten the result.
    const std::vector<uint32_t> clear(4, 0x00FFFFFF);
    const Format& f565 = formats[0];
    const Format& f555 = formats[1];
    const Format& f888 = formats[3];
    const Saturation d565(f565), d888(f888), d555(f555);
    // With a single non-zero weight the expected values can be worked from one product: 255 × 254
    // / 256 truncates to 253, the 0xFD in the table.
    const BilinearSample whole = sample(white, 0, 0);
    // Whole-pixel placement: fu = fv = 1, so the opaque pixel alone weighs 254.
    EXPECT_EQ(whole.w00, 254u);
    EXPECT_EQ(whole.w10 + whole.w01 + whole.w11, 0u);

    const RotatedChannels c888 = RotatedChannels::of(view_of(f888), d888.ch);
    const RotatedChannels c565 = RotatedChannels::of(view_of(f565), d565.ch);
    // One step below a full tint, so a kernel that took it for no tint at all would give 0xFD
    // where 0xFB is expected.
    const RotatedTint almost{255, 255, 255, 254};
    const TintFactors none;
    struct Case
    {
        const char* name;
        uint32_t got, expected;
    };
    const BilinearSample middle = sample(rgbw, 0x8001, 0x8001);
    // The kernels run while this table is being built; the loop below only compares. At the middle
    // each channel gets two weights of 63, and 255 × 126 / 256 truncates to 125 = 0x7D. In the
    // additive 565 case red is cut to 5 bits first, so 31 × 254 / 256 truncates to 30 and the
    // pixel is 0xF7FF, not 0xFFFF.
    const Case cases[] = {
        {"565 opaque white over black", PackedRotatedKernel<Format565>{}(whole, 0), 0xFFFF},
        {"555 opaque white over black", PackedRotatedKernel<Format555>{}(whole, 0), 0x7FFF},
        {"32-bit 253 and a top byte of 0", Rotated32Kernel{}(whole, 0xFF000000), 0x00FDFDFD},
        {"generic 32-bit likewise", GenericRotatedKernel<uint32_t>{c888}(whole, 0xFF000000), 0x00FDFDFD},
        {"generic 565 over black", GenericRotatedKernel<uint16_t>{c565}(whole, 0),
         (31u << 11) | (63u << 5) | 31u},
        {"colour 254 alpha is a tint", ColourRotatedKernel<uint32_t>{c888, almost}(whole, 0), 0x00FBFBFB},
        {"additive 565 on black: red shifted before it is multiplied",
         AdditiveRotatedKernel<uint16_t>{d565.ch, {0xF800, 0x07E0, 0x1F}, none}(whole, 0), 0xF7FF},
        {"additive 565 on white saturates",
         AdditiveRotatedKernel<uint16_t>{d565.ch, {0xF800, 0x07E0, 0x1F}, none}(whole, 0xFFFF), 0xFFFF},
        {"additive 555 on black",
         AdditiveRotatedKernel<uint16_t>{d555.ch, {0x7C00, 0x03E0, 0x1F}, none}(whole, 0),
         (30u << 10) | (31u << 5) | 31u},
        {"four weights of 63 at the middle", Rotated32Kernel{}(middle, 0), 0x007D7D7D},
        {"no weight keeps the colour fields, 32-bit top byte 0",
         Rotated32Kernel{}(sample(clear, 0x8000, 0x8000), 0xFF123456), 0x00123456},
        {"no weight on 565 keeps the pixel",
         PackedRotatedKernel<Format565>{}(sample(clear, 0x4000, 0), 0x1234), 0x1234},
        {"memory: opaque white replaces", ArgbRotatedKernel{{}, true}(whole, 0xFF000000), 0xFFFDFDFD},
        {"memory: no weight leaves the pixel", ArgbRotatedKernel{{}, true}(sample(clear, 0, 0), 0x12345678),
         0x12345678},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.got, c.expected) << c.name;
    // The four weights add up to 252, not 256, so even a fully opaque quad does not quite reach
    // full weight here.
    EXPECT_EQ(middle.w00, 63u);
    EXPECT_EQ(middle.w10, 63u);
    EXPECT_EQ(middle.w01, 63u);
    EXPECT_EQ(middle.w11, 63u);
}

TEST(RotatedKernels, MemoryKernelsBlendAndAddByHand)
{
    // Half a pixel to the right: the weights of c00 and c10 are about half each.
    const std::vector<uint32_t> quad = {0xFFFF0000, 0x800000FF, 0xFFFF0000, 0x800000FF};
    // The weights already include alpha: c00 keeps about half of 255 and c10 about half of 128,
    // which is 64. The lower row repeats the upper one.
    const BilinearSample s = sample(quad, 0x8000, 0);
    // These are fatal checks because the results below are worked out from 127 and 64.
    ASSERT_EQ(s.w00, 127u);
    ASSERT_EQ(s.w10, 64u);
    // Over opaque black, Tot 191 < 251: the alpha-correct blend with A = 256, red 0x7E000000 / 256
    // and blue (0xFF × 64) & 0xFF00 / 256.
    const ArgbRotatedKernel over{{}, true};
    // Red is 255 × 127 = 0x7E81 and blue 255 × 64 = 0x3FC0; their high bytes, 0x7E and 0x3F, are
    // the expected fields.
    EXPECT_EQ(over(s, 0xFF000000), 0xFF7E003Fu);
    // Additive under a colour of alpha 128 on red only: (0x7E × 128) >> 8 = 63 more red; the
    // destination keeps its alpha.
    std::array<uint8_t, 512> saturate;
    // Two channel bytes add up to at most 510, so 512 entries cover every sum.
    for (int i = 0; i < 512; ++i)
        saturate[i] = static_cast<uint8_t>(std::min(i, 255));
    const ArgbAdditiveRotatedKernel add{saturate.data(), false, 255 * 128 / 255, 0, 0};
    // Red becomes 0x10 + 63 = 79 = 0x4F. Green and blue have a factor of 0, so the blue in the
    // sample adds nothing and 0x20 and 0x30 stay.
    EXPECT_EQ(add(s, 0x80102030), 0x804F2030u);
}

// The memory kernel divides by a multiply; it must agree with the division everywhere it is used.
TEST(RotatedKernels, SmallDivisionIsExactOverItsWholeRange)
{
    // Tries every numerator below the limit with every divisor from 1 to 256. A plain comparison
    // keeps the millions of passing pairs free of assertion overhead, and FAIL leaves the test at
    // the first mismatch.
    for (uint32_t d = 1; d <= 256; ++d)
        for (uint32_t n = 0; n < SmallDivision::kLimit; ++n)
            if (SmallDivision::by(n, d) != n / d)
                FAIL() << n << " / " << d << " gave " << SmallDivision::by(n, d);
}

TEST(RotatedKernels, PalettisedSourceSamplesAsItsColours)
{
    const std::vector<uint32_t> colours = {0xFFFF0000, 0x80123456, 0x00000000, 0xC0FFFFFF};
    // The order differs from the palette's, so a sampler that ignored the indices would pick other
    // colours. Every index must stay below 4, the size of the palette.
    const std::vector<uint8_t> indices = {3, 0, 1, 2};
    const std::vector<uint32_t> bits = {colours[3], colours[0], colours[1], colours[2]};
    // A third across and a fifth down, so the four pixels get unequal shares and swapping two of
    // them would change the result.
    const BilinearSample a =
        BilinearSample::at(RotatedPalette{indices.data(), 2, colours.data()}, 0x5555, 0x3333);
    const BilinearSample b = sample(bits, 0x5555, 0x3333);
    // Compares the samples through a kernel's result and their total weight rather than weight by
    // weight.
    EXPECT_EQ(Rotated32Kernel{}(a, 0x404040), Rotated32Kernel{}(b, 0x404040));
    EXPECT_EQ(a.total(), b.total());
}

// The rotated blit of a W x H rectangle into a canvas through the bounds of the memory image.
struct Rotation
{
    // x and y place the top-left corner of the unturned rectangle; cx and cy give the pivot
    // measured from that corner, and may lie outside the rectangle.
    float x, y, cx, cy;
    // In radians; positive angles turn counter-clockwise on the screen.
    double angle;
};

// Returns false when the bounds call reports nothing to draw, and then leaves g untouched, so
// callers must not draw with it. Otherwise g takes the clipped bounds, the placement, the cosine
// and sine, and the source size.
bool geometry(const Rotation& r, int w, int h, const Zest::Rect& clip, RotatedGeometry& g)
{
    Zest::RectD b;
    if (!Zest::MemoryImage::GetRotatedBounds(r.x, r.y, Zest::Rect(0, 0, w, h), clip, r.angle, r.cx, r.cy, b))
        return false;
    g = {b.mX, b.mY, b.mWidth, b.mHeight, r.x, r.y, r.cx, r.cy, std::cos(r.angle), std::sin(r.angle), w, h};
    return true;
}

TEST(RotatedBlit, AngleZeroLosesTheFirstColumnAndTheLastColumnAndRow)
{
    const int W = 5, H = 4;
    std::vector<uint32_t> px;
    // Red numbers the pixels from 1, so a canvas pixel tells which source pixel it came from.
    for (int i = 0; i < W * H; ++i)
        px.push_back(0xFF000000u | static_cast<uint32_t>(i + 1) << 16);
    const Format& f = formats[3];
    const Saturation display(f);
    struct Case
    {
        float x;
        // All three limits are inclusive. With W = 5 and x = 3 the rectangle would cover columns 3
        // to 7, but only 4 to 6 are drawn; with H = 4 the last row drawn is 2.
        int firstColumn, lastColumn, lastRow;
    };
    // Whole pixels: columns x + 1 .. x + W - 2; half a pixel in: 1 .. W - 1.
    for (const Case c : {Case{3, 4, 6, 2}, Case{0.5f, 1, 4, 2}})
    {
        SCOPED_TRACE(c.x);
        // Filled with 0, so a non-zero pixel is one the blit has drawn.
        Canvas canvas(12, 8, f, 0);
        RotatedGeometry g;
        ASSERT_TRUE(geometry({c.x, 0, 2, 1, 0.0}, W, H, Zest::Rect(0, 0, 12, 8), g));
        RotatedBlit::surface(canvas.view(), display.ch, true, {px.data(), nullptr, nullptr, W, 0, 0}, g, {},
                             0);
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 12; ++x)
            {
                const bool drawn = x >= c.firstColumn && x <= c.lastColumn && y <= c.lastRow;
                EXPECT_EQ(canvas.get(x, y) != 0, drawn) << x << "," << y;
                // Only the whole-pixel case has one source pixel per destination pixel; at half a
                // pixel neighbouring columns mix.
                if (drawn && c.x == 3)
                {
                    // Pixel (6, 2) takes source column 3 of row 2, whose red is 14, and 14 × 254
                    // >> 8 = 13. The top byte is not masked off, so it has to be 0 as well.
                    EXPECT_EQ(canvas.get(x, y) >> 16, (static_cast<uint32_t>(y * W + x - 3 + 1) * 254) >> 8)
                        << "pixel " << x << "," << y << " takes its own source pixel alone";
                }
            }
    }
    // A rectangle one pixel wide or high draws nothing at any angle.
    for (const double angle : {0.0, 0.3, 2.0})
        for (const auto& [w, h] : {std::pair{1, 4}, std::pair{5, 1}})
        {
            Canvas canvas(12, 8, f, 0);
            RotatedGeometry g;
            // No bounds is as good an outcome as an empty drawing, since the canvas is compared
            // either way.
            if (geometry({4, 3, 0.5f, 0.5f, angle}, w, h, Zest::Rect(0, 0, 12, 8), g))
                RotatedBlit::surface(canvas.view(), display.ch, true, {px.data(), nullptr, nullptr, W, 0, 0},
                                     g, {}, 0);
            // Comparing the whole memory with a fresh canvas covers the row padding too.
            EXPECT_EQ(canvas.mem, Canvas(12, 8, f, 0).mem) << w << "x" << h << " at " << angle;
        }
}

// Around the full circle, at whole and fractional places, with the clip cutting every side:
// nothing is written outside the clip and nothing is read outside the source rectangle (the
// pixels around it are opaque blue and the rectangle has no blue). Every kernel and both kinds
// of source are run; the exact-sized pictures let the address checker catch a read past them.
TEST(RotatedBlit, StaysInsideTheClipAndTheSourceRectangleAroundTheCircle)
{
    const double pi = std::acos(-1.0);
    // Exact quarter turns, angles a hair beside them where the sine or cosine is tiny but not 0, a
    // negative half turn and one angle past the full circle.
    std::vector<double> angles = {0,   pi / 2, pi, 3 * pi / 2, 1e-7, -1e-7, 2 * pi - 1e-7, pi / 2 + 1e-6,
                                  -pi, 7.5};
    // Steps of 15 degrees, moved by 0.01 so that none falls exactly on a quarter turn.
    for (int k = 1; k < 24; ++k)
        angles.push_back(k * pi / 12 + 0.01);
    const uint32_t kPoison = 0xFF0000FFu;
    // The low byte is 0, so the blue field is 0 in all four formats. Pixels inside the clip that
    // the blit leaves alone therefore pass the blue check too.
    const uint32_t kCanary = 0x9C6A5A00u;
    const int W = 9, H = 6;
    // Leaves a border around the rectangle: two columns on the left, one on the right, and one row
    // above and below.
    const int PW = W + 3, PH = H + 2;
    std::vector<uint32_t> px(PW * PH, kPoison);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x)
            px[(y + 1) * PW + x + 2] = (x * 7 + y) % 4 == 0
                                           ? 0x00FFFF00
                                           : static_cast<uint32_t>(0x60 + 0x9F * (x % 2)) << 24 |
                                                 static_cast<uint32_t>(x * 29) << 16 |
                                                 static_cast<uint32_t>(y * 41) << 8;
    // A palettised copy of the same picture.
    const Picture palette(px, PW, formats[3], true);
    // The offsets 2, 1 select the rectangle inside the border. The picture has at most 54
    // rectangle colours plus the border's, so it fits a 256-entry palette.
    const RotatedSource sources[] = {{px.data(), nullptr, nullptr, PW, 2, 1},
                                     {nullptr, palette.indices.data(), palette.color_table.data(), PW, 2, 1}};
    const RotatedTint tints[] = {{}, {200, 100, 255, 180}};
    // As x, y, width and height: the whole canvas, a small box that can cut all four sides, and a
    // strip three rows high.
    const Zest::Rect clips[] = {{0, 0, 24, 20}, {6, 5, 7, 6}, {0, 8, 24, 3}};
    // In turn: a central pivot, a fractional place turning about its corner, a start left of the
    // canvas with the pivot on the far corner, and a pivot outside the rectangle. The angle is
    // filled in by the loop.
    const Rotation places[] = {
        {8, 6, 4.5f, 3, 0}, {7.5f, 6.25f, 0, 0, 0}, {-3, 12, 9, 6, 0}, {9, 4, -2, 8.5f, 0}};
    for (const Format& f : formats)
    {
        const Saturation display(f);
        for (const double angle : angles)
            for (Rotation place : places)
                for (const Zest::Rect& clip : clips)
                {
                    place.angle = angle;
                    RotatedGeometry g;
                    if (!geometry(place, W, H, clip, g))
                        continue;
                    for (const RotatedSource& src : sources)
                        for (const RotatedTint& tint : tints)
                            for (const bool order : {true, false})
                                for (const int mode : {0, 1})
                                {
                                    // A new canvas for every combination, so that a stray write is
                                    // reported with the settings that caused it.
                                    Canvas canvas(24, 20, f, kCanary);
                                    const std::vector<uint8_t> before = canvas.mem;
                                    RotatedBlit::surface(canvas.view(), display.ch, order, src, g, tint,
                                                         mode);
                                    for (int y = 0; y < canvas.h; ++y)
                                        for (int x = 0; x < canvas.w; ++x)
                                        {
                                            const uint32_t v = canvas.get(x, y);
                                            const bool inside = x >= clip.mX && x < clip.mX + clip.mWidth &&
                                                                y >= clip.mY && y < clip.mY + clip.mHeight;
                                            // A 16-bit canvas stores only the low half of the fill
                                            // value, 0x5A00.
                                            if (!inside)
                                                ASSERT_EQ(v, f.bits == 16 ? (kCanary & 0xFFFF) : kCanary)
                                                    << f.name << " angle " << angle << " wrote outside at "
                                                    << x << "," << y;
                                            else
                                                ASSERT_EQ(v & f.b, 0u) << f.name << " angle " << angle
                                                                       << " read outside the source for " << x
                                                                       << "," << y << " mode " << mode;
                                        }
                                    // The pixel loops stop at the canvas width, so the padding
                                    // bytes are compared separately to catch a write that runs off
                                    // the end of a row.
                                    for (int y = 0; y < canvas.h; ++y)
                                        for (int32_t b = canvas.w * static_cast<int32_t>(f.bits / 8);
                                             b < canvas.pitch; ++b)
                                            ASSERT_EQ(canvas.mem[y * canvas.pitch + b],
                                                      before[y * canvas.pitch + b]);
                                }
                }
    }
}

TEST(RotatedBlit, TurnsCounterClockwiseOnTheScreen)
{
    // A 4 x 3 rectangle turned a quarter about its top-left corner at (10, 10): the source's
    // top row runs upwards from there.
    std::vector<uint32_t> px(4 * 3, 0xFF000000);
    // Only the middle row carries red; the rows around it are opaque black. Red rising upwards in
    // one canvas column then shows which way that row was turned.
    for (int x = 0; x < 4; ++x)
        px[4 + x] = 0xFF000000u | static_cast<uint32_t>(0x40 * (x + 1)) << 16;
    const Format& f = formats[3];
    const Saturation display(f);
    Canvas canvas(20, 20, f, 0);
    RotatedGeometry g;
    // The pivot is the rectangle's own top-left corner, so that corner stays at (10, 10).
    ASSERT_TRUE(geometry({10, 10, 0, 0, std::acos(-1.0) / 2}, 4, 3, Zest::Rect(0, 0, 20, 20), g));
    RotatedBlit::surface(canvas.view(), display.ch, true, {px.data(), nullptr, nullptr, 4, 0, 0}, g, {}, 0);
    // Source (u, 1) lands at (10 + 1, 10 - u); red grows with u.
    EXPECT_GT(canvas.get(11, 8) >> 16 & 0xFF, canvas.get(11, 9) >> 16 & 0xFF);
    EXPECT_EQ(canvas.get(11, 12), 0u) << "nothing below the pivot";
}

// A quarter turn about the picture's centre lands where the 3D road puts it: destination pixel
// (X, Y) is sampled at its centre, so at 180 degrees pixel x + W - 1 - i takes source column i.
TEST(RotatedBlit, QuarterTurnsAboutTheCentrePlaceAsThe3DRoad)
{
    const int W = 6, H = 6;
    const float x0 = 10, y0 = 10;
    // Red encodes the column and green the row. Starting at 20 keeps every drawn pixel from being
    // 0, and steps of 30 keep neighbours far apart compared with the tolerance below.
    std::vector<uint32_t> px;
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x)
            px.push_back(0xFF000000u | static_cast<uint32_t>(20 + 30 * x) << 16 |
                         static_cast<uint32_t>(20 + 30 * y) << 8);
    const Format& f = formats[3];
    const Saturation display(f);
    const double pi = std::acos(-1.0);
    for (const int quarter : {0, 1, 2, 3})
    {
        const double angle = quarter * pi / 2;
        SCOPED_TRACE(quarter);
        Canvas canvas(30, 30, f, 0);
        RotatedGeometry g;
        ASSERT_TRUE(geometry({x0, y0, W / 2.0f, H / 2.0f, angle}, W, H, Zest::Rect(0, 0, 30, 30), g));
        RotatedBlit::surface(canvas.view(), display.ch, true, {px.data(), nullptr, nullptr, W, 0, 0}, g, {},
                             0);
        int drawn = 0;
        for (int y = 0; y < canvas.h; ++y)
            for (int x = 0; x < canvas.w; ++x)
            {
                const uint32_t v = canvas.get(x, y);
                // Pixels left at 0 were not drawn; edge pixels may be missing, so they are skipped
                // here and only counted at the end.
                if (v == 0)
                    continue;
                ++drawn;
                // The 3D road's source texel for this pixel centre, worked out in doubles.
                const double dx = x + 0.5 - x0 - W / 2.0, dy = y + 0.5 - y0 - H / 2.0;
                // Turns the pixel centre back about the picture's centre, then takes off 0.5 to
                // get a texel index. At 90 degrees pixel (10, 12) has dx = -2.5 and dy = -0.5,
                // which gives column 0.5 + 3 - 0.5 = 3 and row -2.5 + 3 - 0.5 = 0. At quarter
                // turns the values are whole apart from floating-point noise, which lround
                // removes.
                const auto su = std::lround(dx * std::cos(angle) - dy * std::sin(angle) + W / 2.0 - 0.5);
                const auto sv = std::lround(dy * std::cos(angle) + dx * std::sin(angle) + H / 2.0 - 0.5);
                ASSERT_TRUE(su >= 0 && su < W && sv >= 0 && sv < H) << "drew outside at " << x << "," << y;
                // An opaque pixel is weighted by at most 254 / 256, so column 3 with red 110 is
                // expected near 109; values from 107 to 111 pass.
                const auto near = [](uint32_t got, long source)
                { return std::abs(static_cast<long>(got) - source * 254 / 256) <= 2; };
                EXPECT_TRUE(near(v >> 16 & 0xFF, 20 + 30 * su) && near(v >> 8 & 0xFF, 20 + 30 * sv))
                    << "pixel " << x << "," << y << " holds " << std::hex << v << std::dec << ", not source "
                    << su << "," << sv;
            }
        // The loop checks only pixels that were drawn, so an empty canvas would pass without this
        // count. It asks for at least the 4 x 4 interior, leaving room for lost edges.
        EXPECT_GE(drawn, (W - 2) * (H - 2));
    }
}

} // namespace
