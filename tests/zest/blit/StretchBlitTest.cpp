/*
 * Checks the scaled blits StretchBlit and MirroredStretchBlit against pixels worked out
 * separately. A Picture holds the source, a Canvas receives the draw, both in one pixel Format,
 * and canvas.get reads the result back. Source positions are 16.16 fixed point: StretchSteps gives
 * a start and a step per axis, and the source column for destination x is (x0 + x * x_step) >> 16.
 * The tests that predict a stretched picture pixel by pixel use those steps and pic.native, so
 * rounding in the format conversion is the same on both sides.
 */
#include "zest/blit/StretchBlit.h"

#include "BlitFixture.h"
#include "support/KernelSets.h"
#include "zest/graphics/MemoryImage.h"

#include <bit>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <utility>

namespace
{
using namespace blit_fixture;

// Maps a whole source of sw by sh onto a destination of dw by dh at the origin, with nothing
// clipped. The first four values are the destination in whole pixels, the last four the source as
// doubles, because a clipped draw can start between two source pixels.
StretchRect whole(int dw, int dh, double sw, double sh)
{
    return {0, 0, dw, dh, 0, 0, sw, sh};
}

// Source columns a stretch takes, read off a picture whose pixel i has blue value i + 1.
std::vector<uint32_t> columns_taken(int sourceWidth, int destWidth)
{
    // Numbering from 1 keeps an undrawn pixel apart from column 0: the canvas starts at 0, so such
    // a pixel comes back as 0 - 1 = 0xFFFFFFFF. The number has to fit in the blue byte, which
    // limits sourceWidth to 255.
    std::vector<uint32_t> px;
    for (int i = 0; i < sourceWidth; ++i)
        px.push_back(0xFF000000u | static_cast<uint32_t>(i + 1));
    // The 8-8-8 format, since one with fewer blue bits would round the numbers and merge
    // neighbouring columns.
    const Format& f = formats[3];
    const Picture pic(px, sourceWidth, f, false);
    Canvas canvas(destWidth, 1, f, 0);
    StretchBlit::normal(canvas.view(), pic.source(), whole(destWidth, 1, sourceWidth, 1), nullptr);
    std::vector<uint32_t> out;
    for (int x = 0; x < destWidth; ++x)
        out.push_back((canvas.get(x, 0) & 0xFF) - 1);
    return out;
}

TEST(StretchBlit, StepsAndColumnsOfWorkedStretches)
{
    // 3 columns over 2 is 1.5, times 65536 is 98304; positions 0 and 98304 shift down to columns 0
    // and 1, and column 2 is skipped. 2 over 5 is 26214.4, kept as 26214: positions 0, 26214,
    // 52428, 78642 and 104856 give columns 0, 0, 0, 1, 1.
    EXPECT_EQ(StretchSteps::of(whole(2, 1, 3, 1)).x_step, 98304);
    EXPECT_EQ(columns_taken(3, 2), (std::vector<uint32_t>{0, 1}));
    EXPECT_EQ(StretchSteps::of(whole(5, 1, 2, 1)).x_step, 26214);
    EXPECT_EQ(columns_taken(2, 5), (std::vector<uint32_t>{0, 0, 0, 1, 1}));
    // A third clipped away keeps 16 fractional bits of the start.
    EXPECT_EQ(StretchSteps::of({0, 0, 2, 1, 1.0 / 3, 0, 2.0 / 3, 1}).x0, 21845);
}

TEST(StretchBlit, PositionsBeyondThirtyTwoBitsStayExact)
{
    // 40000 << 16 passes 2^31: the start must not wrap into a negative column.
    const StretchSteps s = StretchSteps::of({0, 0, 4, 4, 40000.5, 70000.25, 2, 2});
    // In 32 signed bits this start would come back as 40000 - 65536 = -25536. 70000 << 16 passes
    // 2^32 too, so the y start also rules out an unsigned 32-bit position.
    EXPECT_EQ(s.x0 >> 16, 40000);
    EXPECT_EQ(s.y0 >> 16, 70000);
}

TEST(StretchBlit, PixelOperationsByHand)
{
    struct Case
    {
        const char* name;
        const Format& f;
        uint32_t source, dest;
        // Null draws untinted.
        const TintFactors* tint;
        bool additive;
        uint32_t expected;
    };
    static const TintFactors red = TintFactors::of(255, 0, 0, 255);
    // The tinted grey gives 0x80 * 255 >> 8 = 0x7F in red and nothing in green and blue. Added to
    // 0x010203 it makes red 0x01 + 0x7F = 0x80 and leaves 0x02 and 0x03 alone. In the saturating
    // case 0x8410 holds the fields 16, 32 and 16; adding 31, 63 and 31 overflows each one, and
    // each must stop at its own maximum without carrying into its neighbour.
    const Case cases[] = {
        // Half-transparent white over white in the masked form: 15 + 16 fills each field.
        {"565 masked over", formats[0], 0x80FFFFFF, 0xFFFF, nullptr, false, 0xFFFF},
        {"565 transparent skipped", formats[0], 0x00FFFFFF, 0x1234, nullptr, false, 0x1234},
        {"888 red tint", formats[3], 0xFF808080, 0, &red, false, 0x007F0000},
        {"888 over keeps the source alpha", formats[3], 0xFF102030, 0x00FFFFFF, nullptr, false, 0xFF102030},
        {"565 additive saturates", formats[0], 0xFFFFFFFF, 0x8410, nullptr, true, 0xFFFF},
        {"888 additive red tint", formats[3], 0xFF808080, 0x00010203, &red, true, 0x00800203},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const Saturation sat(c.f);
        const Picture pic({c.source}, 1, c.f, false);
        for (const bool mirrored : {false, true})
        {
            Canvas canvas(3, 2, c.f, c.dest);
            // One source pixel over 3 by 2 gives positions 0, 21845 and 43690 across and 0 and
            // 32768 down. All are below 65536, so the six pixels read the same source pixel, and
            // one expected value serves the straight and the mirrored draw.
            const StretchRect r = whole(3, 2, 1, 1);
            if (c.additive)
                mirrored ? MirroredStretchBlit::additive(canvas.view(), sat.ch, pic.source(), r, c.tint)
                         : StretchBlit::additive(canvas.view(), sat.ch, pic.source(), r, c.tint);
            else
                mirrored ? MirroredStretchBlit::normal(canvas.view(), pic.source(), r, c.tint)
                         : StretchBlit::normal(canvas.view(), pic.source(), r, c.tint);
            for (int y = 0; y < 2; ++y)
                for (int x = 0; x < 3; ++x)
                    EXPECT_EQ(canvas.get(x, y), c.expected) << x << "," << y;
        }
    }
}

// The 8-8-8 stretch blends a block of pixels at a time (four, or eight with AVX2) and takes blocks
// that are wholly opaque or wholly clear without blending: every pixel must still be the over
// blend worked out alone, whether its source row is picked as it is drawn (one row down) or
// gathered once and kept (a row drawn three times).
TEST(StretchBlit, WideRowsOfOpaqueClearAndTranslucentGroupsBlendExactly)
{
    // The forty pixels come in runs: 0 to 11 opaque, 12 to 19 clear, 20 to 27 translucent with
    // alpha 180 to 243, then clear and opaque in turn. Drawn one to one, the first blocks of four
    // lie wholly inside a run, while a block of eight such as 8 to 15 straddles opaque and clear.
    const Format& f = formats[3];
    std::vector<uint32_t> px;
    for (int i = 0; i < 40; ++i)
    {
        const uint32_t a = i < 12   ? 255u
                           : i < 20 ? 0u
                           : i < 28 ? static_cast<uint32_t>(i * 9)
                                    : (i % 2) * 255u;
        px.push_back(a << 24 | static_cast<uint32_t>(i * 6) << 16 | static_cast<uint32_t>(200 - i) << 8 |
                     static_cast<uint32_t>(i * 5));
    }
    const Picture pic(px, 40, f, false);
    // The alpha of 0x40 tells the two outcomes apart: a skipped pixel keeps it, a blended one
    // takes the alpha of the source.
    const uint32_t background = 0x40C08020;
    kernel_sets::ForEachKernelSet(
        [&]
        {
            for (const int height : {1, 3})
                for (const int width : {40, 29, 57})
                {
                    // Width 40 is one to one and a multiple of both block sizes. 29 shrinks and 57
                    // enlarges, and both leave a tail after the last full block: 29 = 3 * 8 + 5
                    // and 57 = 7 * 8 + 1. A new canvas inside the callback keeps one kernel set
                    // from seeing pixels drawn by another.
                    Canvas canvas(width, height, f, background);
                    StretchBlit::normal(canvas.view(), pic.source(), whole(width, height, 40, 1), nullptr);
                    const StretchSteps steps = StretchSteps::of(whole(width, height, 40, 1));
                    for (int y = 0; y < height; ++y)
                        for (int x = 0; x < width; ++x)
                        {
                            const uint32_t n =
                                pic.native[static_cast<size_t>((steps.x0 + x * steps.x_step) >> 16)];
                            // Runs from 1 for an opaque pixel to 256 for a clear one. At 1 the
                            // background adds 255 * 1 >> 8 = 0, so an opaque pixel needs no case
                            // of its own.
                            const uint32_t ia = 256 - (n >> 24);
                            uint32_t want = background;
                            // Blending a clear pixel would keep the background's colours, as c *
                            // 256 >> 8 is c, but would replace its alpha 0x40 with 0, so the
                            // expected value has to skip it.
                            if ((n >> 24) != 0)
                            {
                                want = n & 0xFF000000;
                                for (const int shift : {0, 8, 16})
                                    want |=
                                        ((((background >> shift) & 0xFF) * ia >> 8) + ((n >> shift) & 0xFF))
                                        << shift;
                            }
                            EXPECT_EQ(canvas.get(x, y), want)
                                << "width " << width << " pixel " << x << "," << y;
                        }
                }
        });
}

using Draw = std::function<void(const SurfaceView&, const BlitSource&, const StretchRect&)>;

// Every loop of both families, at scales from 1/64 to 64 and with the clip cutting each side:
// no write outside the clipped rectangle, no read outside the source rectangle (the pixels
// around it are opaque blue, the rectangle has no blue), and the mirrored loop draws the
// straight picture flipped.
TEST(StretchBlit, StaysInsideTheClipAndTheSourceRectangleAtEveryScale)
{
    // Static, so that the lambdas below can use it without capturing it.
    static const TintFactors tint = TintFactors::of(100, 200, 255, 200);
    const uint32_t kPoison = 0xFF0000FFu;
    // Blue-free in every format: what is drawn keeps blue at 0 unless a blue pixel is read.
    const uint32_t kCanary = 0x9C6A5A00u;
    struct Size
    {
        int sw, sh, dw, dh;
    };
    const Size sizes[] = {{64, 64, 1, 1}, {64, 48, 3, 5}, {7, 5, 5, 7},
                          {5, 5, 5, 5},   {3, 2, 11, 9},  {2, 1, 128, 64}};
    // As x, y, width and height: a clip that cuts nothing, one that cuts the left and top, one
    // that cuts the right and bottom of the larger destinations, and a 2 by 1 window. The 1 by 1
    // destination lies outside the second and the fourth.
    const Zest::Rect clips[] = {{-100, -100, 1000, 1000}, {3, 2, 1000, 1000}, {-5, -5, 9, 8}, {4, 3, 2, 1}};
    for (const Format& f : formats)
        for (const bool palettised : {false, true})
            for (const Size& z : sizes)
            {
                // The source rectangle sits at (2, 1) inside a picture two pixels bigger each way.
                const int pw = z.sw + 4;
                // With the rectangle at (2, 1), the poison is two columns wide on either side, one
                // row deep above and two below, so a position that strays by one pixel in any
                // direction lands on blue.
                const int ph = z.sh + 3;
                std::vector<uint32_t> px(static_cast<size_t>(pw) * ph, kPoison);
                // Mixes the three kinds of pixel: clear on every third diagonal, otherwise alpha
                // 0x80 in even columns and 0x80 + 0x7F = 0xFF in odd ones. The lowest byte, blue,
                // stays 0 throughout.
                for (int y = 0; y < z.sh; ++y)
                    for (int x = 0; x < z.sw; ++x)
                        px[static_cast<size_t>(y + 1) * pw + x + 2] =
                            (x + y) % 3 == 0 ? 0
                                             : static_cast<uint32_t>(0x80 + 0x7F * (x % 2)) << 24 |
                                                   static_cast<uint32_t>(x * 17 % 256) << 16 |
                                                   static_cast<uint32_t>(y * 29 % 256) << 8;
                // The 64 by 64 source makes a picture of 68 * 67 = 4556 pixels and is not
                // palettised in either pass; 64 by 48 makes 68 * 51 = 3468 and is.
                const Picture pic(px, pw, f, palettised && pw * ph < 4096);
                const Saturation sat(f);
                // Each entry takes the mirrored flag and returns the matching draw, so the checks
                // below are written once for all six loops.
                const std::pair<const char*, std::function<Draw(bool)>> loops[] = {
                    {"normal",
                     [](bool m) -> Draw
                     {
                         return [m](auto& d, auto& s, auto& r) {
                             m ? MirroredStretchBlit::normal(d, s, r, nullptr)
                               : StretchBlit::normal(d, s, r, nullptr);
                         };
                     }},
                    {"tinted",
                     [](bool m) -> Draw
                     {
                         return [m](auto& d, auto& s, auto& r) {
                             m ? MirroredStretchBlit::normal(d, s, r, &tint)
                               : StretchBlit::normal(d, s, r, &tint);
                         };
                     }},
                    {"additive",
                     [&sat](bool m) -> Draw
                     {
                         return [m, &sat](auto& d, auto& s, auto& r)
                         {
                             m ? MirroredStretchBlit::additive(d, sat.ch, s, r, &tint)
                               : StretchBlit::additive(d, sat.ch, s, r, &tint);
                         };
                     }},
                };
                for (const auto& [name, loop] : loops)
                    for (const Zest::Rect& clip : clips)
                    {
                        SCOPED_TRACE(std::string(f.name) + " " + name + " " + std::to_string(z.sw) + "x" +
                                     std::to_string(z.sh) + " to " + std::to_string(z.dw) + "x" +
                                     std::to_string(z.dh) + " clip " + std::to_string(clip.mX) +
                                     (palettised ? " palettised" : ""));
                        const Zest::Rect dest(2, 1, z.dw, z.dh);
                        // Leaves two columns to the left of the destination and three to the
                        // right, one row above and two below, where a write past the edge shows up
                        // as a changed canary.
                        const Zest::Rect canvasRect(0, 0, z.dw + 5, z.dh + 3);
                        for (const bool mirrored : {false, true})
                        {
                            // Worked out again for each direction, because the mirrored pass
                            // overwrites part.mX. A false result means the clip leaves nothing to
                            // draw.
                            Zest::RectD part;
                            Zest::Rect cd;
                            if (!Zest::MemoryImage::ComputeStretchRects(Zest::Rect(2, 1, z.sw, z.sh),
                                                                        clip.Intersection(canvasRect), dest,
                                                                        part, cd))
                                continue;
                            // Mirrored, the right end of the destination shows the left end of the
                            // source, so the columns cut off at the right decide where reading
                            // starts. For 7 by 5 drawn as 5 by 7 under the third clip, the
                            // destination ends at 7 and the clipped part at 4: 3 columns * 7 / 5 =
                            // 4.2, and reading starts at 2 + 4.2 = 6.2.
                            if (mirrored)
                                part.mX = 2 + ((dest.mX + dest.mWidth) - (cd.mX + cd.mWidth)) *
                                                  (static_cast<double>(z.sw) / z.dw);
                            Canvas canvas(canvasRect.mWidth, canvasRect.mHeight, f, kCanary);
                            // Kept for the padding check, as canvas.get reaches pixels only.
                            const std::vector<uint8_t> before = canvas.mem;
                            loop(mirrored)(canvas.view(), pic.source(),
                                           {cd.mX, cd.mY, cd.mWidth, cd.mHeight, part.mX, part.mY,
                                            part.mWidth, part.mHeight});
                            for (int y = 0; y < canvas.h; ++y)
                                for (int x = 0; x < canvas.w; ++x)
                                {
                                    const uint32_t v = canvas.get(x, y);
                                    const bool inside = x >= cd.mX && x < cd.mX + cd.mWidth && y >= cd.mY &&
                                                        y < cd.mY + cd.mHeight;
                                    // A 16-bit canvas holds just the low half of the canary,
                                    // 0x5A00. Inside the clip the value depends on the loop, so
                                    // only the blue field is tested there.
                                    if (!inside)
                                        ASSERT_EQ(v, f.bits == 16 ? (kCanary & 0xFFFF) : kCanary)
                                            << "write outside at " << x << "," << y;
                                    else
                                        ASSERT_EQ(v & f.b, 0u)
                                            << "a pixel outside the source was read at " << x << "," << y;
                                }
                            // The bytes between the last pixel of a row and the pitch belong to no
                            // pixel; a block store that runs past the row's end would change them.
                            for (int y = 0; y < canvas.h; ++y)
                                for (int32_t b = canvas.w * static_cast<int32_t>(f.bits / 8);
                                     b < canvas.pitch; ++b)
                                    ASSERT_EQ(canvas.mem[y * canvas.pitch + b], before[y * canvas.pitch + b]);
                        }
                    }
            }
}

TEST(StretchBlit, MirroredDrawsTheStraightPictureFlipped)
{
    // Alpha i * 37 % 256 is 0 for the first pixel only and scattered for the rest. The multiplier
    // puts i, 3i and 5i into the three colour bytes, at most 20, 60 and 100, so nothing carries
    // between them.
    std::vector<uint32_t> px;
    for (int i = 0; i < 7 * 3; ++i)
        px.push_back(static_cast<uint32_t>(i * 37 % 256) << 24 | static_cast<uint32_t>(i * 0x10305));
    kernel_sets::ForEachKernelSet(
        [&]
        {
            // An enlargement, whose rows repeat, and a reduction, whose rows do not.
            for (const auto& [w, h] : {std::pair{13, 4}, std::pair{5, 2}})
                for (const Format& f : formats)
                {
                    SCOPED_TRACE(f.name + std::string(" ") + std::to_string(w) + "x" + std::to_string(h));
                    const Picture pic(px, 7, f, false);
                    Canvas straight(w, h, f, 0x123456);
                    Canvas mirrored(w, h, f, 0x123456);
                    StretchBlit::normal(straight.view(), pic.source(), whole(w, h, 7, 3), nullptr);
                    MirroredStretchBlit::normal(mirrored.view(), pic.source(), whole(w, h, 7, 3), nullptr);
                    const StretchSteps steps = StretchSteps::of(whole(w, h, 7, 3));
                    for (int y = 0; y < h; ++y)
                        for (int x = 0; x < w; ++x)
                        {
                            // Comparing the two draws alone would miss an error they share, so the
                            // straight one is also checked against the blend worked out below.
                            EXPECT_EQ(mirrored.get(w - 1 - x, y), straight.get(x, y)) << x << "," << y;
                            // The masked over blend one pixel at a time; a clear pixel leaves the destination
                            // whole.
                            const uint32_t n = pic.native[((steps.y0 + y * steps.y_step) >> 16) * 7 +
                                                          ((x * steps.x_step) >> 16)];
                            const uint32_t ia = 256 - (n >> 24);
                            uint32_t expected = 0x123456 & (f.bits == 16 ? 0xFFFF : 0xFFFFFFFF);
                            if (n >> 24)
                            {
                                // Each field is scaled in place, and the mask drops the bits that
                                // slide into the field below. For a 5-6-5 red of 6, 0x3000, and
                                // alpha 37: 0x3000 * 219 >> 8 = 0x2910, masked to 0x2800, which is
                                // 5. Starting the sum from n brings in the source colour and, in
                                // the top byte, its alpha.
                                uint32_t sum = n;
                                for (const uint32_t m : {f.r, f.g, f.b})
                                    sum += (((expected & m) * ia) >> 8) & m;
                                // Cuts the alpha byte off for 16-bit formats; 32-bit ones store
                                // it.
                                expected = sum & (f.bits == 16 ? 0xFFFF : 0xFFFFFFFF);
                            }
                            EXPECT_EQ(straight.get(x, y), expected) << x << "," << y;
                        }
                }
        });
}

} // namespace
