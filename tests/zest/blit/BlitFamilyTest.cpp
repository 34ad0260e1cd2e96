/*
 * Checks the software blitters against each other and against pixels worked out by hand, over
 * several surface formats and both ARGB and palettised sources. A table wraps the blitters in one
 * call shape, so the same loops can draw with each and compare whole canvases: cropped source
 * against full, mirrored against straight, span forms against scalar ones. The run tests call the
 * row walker directly, with a source that counts its reads. The last test holds the wide ARGB
 * blend to the one-pixel function.
 */
#include "zest/blit/BlitFamily.h"

#include "BlitFixture.h"
#include "zest/blit/PixelOps.h"
#include "zest/blit/RunWalk.h"

#include <functional>
#include <gtest/gtest.h>
#include <random>
#include <string>

namespace
{
using namespace blit_fixture;

// A 9 × 4 picture whose middle 5 × 2 is drawn. Every row mixes transparent, opaque,
// half-transparent and black pixels, and the pixels around the rectangle continue the
// runs of its edge pixels in other colours, so a walk that reads past the rectangle or
// starts a run at its stored beginning shows up.
const int kW = 9;
// The fields are destination x and y, source x and y, then width and height. Columns 2 to 6 and
// rows 1 to 2 of the picture land on columns 3 to 7 and rows 2 to 3 of the canvas, which leaves a
// border on every side of both.
const BlitRect kRect{3, 2, 2, 1, 5, 2};
const std::vector<uint32_t> kPixels = {
    0xFF0000FF, 0xFF00FF00, 0xFF00FF00, 0xFF00FF00, 0x00000000, 0x80FF8040, 0x80FF8040, 0xFF000000,
    0xFFFFFFFF, 0xFF445566, 0xFF123456, 0xFFABCDEF, 0xFF808080, 0x00FFFFFF, 0x40FFFFFF, 0xC0102030,
    0xFF000000, 0xFF000000, 0x00000000, 0x00000000, 0x00000000, 0xFF000000, 0x7F7F7F7F, 0xFFFFFFFF,
    0xFFFFFFFF, 0x00000000, 0xFFFF00FF, 0xFF00FFFF, 0x11111111, 0x22222222, 0x33333333, 0x44444444,
    0x55555555, 0x66666666, 0x77777777, 0x88888888,
};

// The same five-by-two part alone.
std::vector<uint32_t> cropped()
{
    // Filled row by row, so the result is a picture kRect.w wide whose origin is the rectangle's
    // corner.
    std::vector<uint32_t> out;
    for (int j = 0; j < kRect.h; ++j)
        for (int i = 0; i < kRect.w; ++i)
            out.push_back(kPixels[(kRect.sy + j) * kW + kRect.sx + i]);
    return out;
}

using Draw = std::function<void(const SurfaceView&, const BlitSource&, const BlitRect&)>;

// Holds makers of draws instead of finished draws, because the additive and multiply blitters need
// the saturation tables of the format under test. A null mirrored marks an entry without a
// mirrored form, for which the mirror check is skipped.
struct Family
{
    std::string name;
    std::function<Draw(const Saturation&)> straight, mirrored;
};

std::vector<Family> families()
{
    // Static because the draws refer to these tints by address long after families() has returned.
    static const TintFactors grey = TintFactors::of(255, 255, 255, 254);
    static const TintFactors red = TintFactors::of(255, 40, 0, 200);
    auto normal = [](const TintFactors* t)
    {
        return Family{t ? (t->grey() ? "normal grey tint" : "normal colour tint") : "normal",
                      [t](const Saturation&) -> Draw
                      { return [t](auto& d, auto& s, auto& r) { StraightBlit::normal(d, s, r, t); }; },
                      [t](const Saturation&) -> Draw
                      { return [t](auto& d, auto& s, auto& r) { MirroredBlit::normal(d, s, r, t); }; }};
    };
    // The additive and multiply draws keep a reference to the Saturation they were made from, so
    // it must outlive them; the tests hold it in a local for the whole loop body.
    return {
        normal(nullptr),
        normal(&grey),
        normal(&red),
        {"additive",
         [](const Saturation& sat) -> Draw
         { return [&sat](auto& d, auto& s, auto& r) { StraightBlit::additive(d, sat.ch, s, r, nullptr); }; },
         [](const Saturation& sat) -> Draw
         { return [&sat](auto& d, auto& s, auto& r) { MirroredBlit::additive(d, sat.ch, s, r, nullptr); }; }},
        {"additive tinted",
         [](const Saturation& sat) -> Draw
         { return [&sat](auto& d, auto& s, auto& r) { StraightBlit::additive(d, sat.ch, s, r, &red); }; },
         [](const Saturation& sat) -> Draw
         { return [&sat](auto& d, auto& s, auto& r) { MirroredBlit::additive(d, sat.ch, s, r, &red); }; }},
        {"multiply",
         [](const Saturation& sat) -> Draw
         { return [&sat](auto& d, auto& s, auto& r) { StraightBlit::multiply(d, sat.ch, s, r); }; },
         [](const Saturation& sat) -> Draw
         { return [&sat](auto& d, auto& s, auto& r) { MirroredBlit::multiply(d, sat.ch, s, r); }; }},
        {"opaque copy keyed",
         [](const Saturation&) -> Draw
         { return [](auto& d, auto& s, auto& r) { copy_opaque(d, s, r, true); }; },
         nullptr},
        {"opaque copy",
         [](const Saturation&) -> Draw
         { return [](auto& d, auto& s, auto& r) { copy_opaque(d, s, r, false); }; },
         nullptr},
        {"blend argb",
         [](const Saturation&) -> Draw
         { return [](auto& d, auto& s, auto& r) { blend_argb(d, s, r, true); }; },
         nullptr},
        {"blend argb unordered",
         [](const Saturation&) -> Draw
         { return [](auto& d, auto& s, auto& r) { blend_argb(d, s, r, false); }; },
         nullptr},
    };
}

// A 16-bit canvas keeps only the low half, 0x5A3C, which is why the check in draw masks it.
const uint32_t kCanary = 0x9C6A5A3Cu;

// Draws into a 12 × 6 canvas of canary pixels and checks that nothing outside the
// destination rectangle changed; returns the canvas.
Canvas draw(const Draw& fn, const Picture& pic, const BlitRect& r, const Format& f)
{
    Canvas canvas(12, 6, f, kCanary);
    // The padding is compared with this copy because its starting bytes need not be the canary.
    const std::vector<uint8_t> before = canvas.mem;
    fn(canvas.view(), pic.source(), r);
    for (int y = 0; y < canvas.h; ++y)
        for (int x = 0; x < canvas.w; ++x)
        {
            // Pixels inside the rectangle are not judged here, since a transparent source pixel
            // may rightly leave the canary; the callers compare those.
            if (x < r.x || x >= r.x + r.w || y < r.y || y >= r.y + r.h)
            {
                EXPECT_EQ(canvas.get(x, y), canvas.f.bits == 16 ? (kCanary & 0xFFFF) : kCanary)
                    << "write outside the destination at " << x << "," << y;
            }
        }
    // The row padding past the width is never touched either.
    for (int y = 0; y < canvas.h; ++y)
        for (int32_t b = canvas.w * static_cast<int32_t>(f.bits / 8); b < canvas.pitch; ++b)
            EXPECT_EQ(canvas.mem[y * canvas.pitch + b], before[y * canvas.pitch + b]);
    return canvas;
}

TEST(BlitFamily, WritesOnlyTheRectangleAndReadsOnlyTheSourceRectangle)
{
    for (const Format& f : formats)
        for (const bool palettised : {false, true})
            for (const Family& family : families())
            {
                // Several hundred draws share these checks, so a failure, even one inside draw,
                // needs the format and family named.
                SCOPED_TRACE(std::string(f.name) + " " + family.name + (palettised ? " palettised" : ""));
                const Saturation sat(f);
                const Picture whole(kPixels, kW, f, palettised);
                const Picture part(cropped(), kRect.w, f, palettised);
                // The destination stays the same, but the source origin becomes 0, 0 because part
                // holds nothing but the rectangle's pixels.
                const BlitRect alone{kRect.x, kRect.y, 0, 0, kRect.w, kRect.h};
                const Canvas a = draw(family.straight(sat), whole, kRect, f);
                const Canvas b = draw(family.straight(sat), part, alone, f);
                EXPECT_EQ(a.mem, b.mem) << "the result depends on pixels outside the source rectangle";
                if (!family.mirrored)
                    continue;
                const Canvas m = draw(family.mirrored(sat), whole, kRect, f);
                // Each straight column must reappear at the opposite end of the rectangle: with x
                // = 3 and w = 5, column 3 of the straight canvas matches column 7 of the mirrored
                // one.
                for (int y = kRect.y; y < kRect.y + kRect.h; ++y)
                    for (int i = 0; i < kRect.w; ++i)
                        EXPECT_EQ(m.get(kRect.x + kRect.w - 1 - i, y), a.get(kRect.x + i, y))
                            << "mirror column " << i;
            }
}

// The ARGB-bits road takes the four-pixel span forms on 32 bits; the palettised road the
// scalar operations. Both must give the same pixels, on every destination.
TEST(BlitFamily, SpanFormsMatchThePixelOperations)
{
    // A small generator with a fixed seed gives the same pixels on every run. The low eight bits
    // of its state are dropped because in such a generator they repeat after short periods.
    uint32_t state = 12345;
    auto next = [&state]
    {
        state = state * 214013 + 2531011;
        return state >> 8;
    };
    std::vector<uint32_t> pixels(24 * 8);
    for (uint32_t& p : pixels)
    {
        // About a quarter of the pixels come out transparent, a quarter opaque and the rest with a
        // random alpha, so groups of four often mix the kinds and a span form has to treat them
        // separately.
        const uint32_t pick = next() % 4;
        const uint32_t alpha = pick == 0 ? 0 : pick == 1 ? 255 : next() % 256;
        p = alpha << 24 | (next() & 0xFFFFFF);
    }
    // At most 256 colours, so the palettised copy is exact.
    for (size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = pixels[i % 200];
    const BlitRect all{0, 0, 0, 0, 24, 8};
    for (const Format& f : formats)
        for (const Family& family : families())
        {
            SCOPED_TRACE(std::string(f.name) + " " + family.name);
            const Saturation sat(f);
            const Picture bits(pixels, 24, f, false);
            const Picture palette(pixels, 24, f, true);
            // White drives the additive sums to their limit, and the last value has unequal
            // channels so that swapped ones would show.
            for (const uint32_t background : {0x00000000u, 0x00FFFFFFu, 0x00804020u})
            {
                Canvas a(24, 8, f, background);
                Canvas b(24, 8, f, background);
                family.straight(sat)(a.view(), bits.source(), all);
                family.straight(sat)(b.view(), palette.source(), all);
                EXPECT_EQ(a.mem, b.mem) << std::hex << background;
            }
        }
}

TEST(BlitFamily, NormalBlitOnWhiteByHand)
{
    const Format& f = formats[3];
    const Picture pic({0x00000000, 0xFFFF0000, 0x80000000, 0xFF00FF00}, 4, f, false);
    Canvas canvas(4, 1, f, 0x00FFFFFF);
    StraightBlit::normal(canvas.view(), pic.source(), {0, 0, 0, 0, 4, 1}, nullptr);
    // The transparent pixel leaves the background alone, zero top byte included, and the opaque
    // ones replace it whole. Half-transparent black keeps about half of the white, 255 becoming
    // 127 (0x7F), and puts its own alpha 0x80 in the top byte.
    const uint32_t expected[] = {0x00FFFFFF, 0xFFFF0000, 0x807F7F7F, 0xFF00FF00};
    for (int x = 0; x < 4; ++x)
        EXPECT_EQ(canvas.get(x, 0), expected[x]) << x;

    Canvas mirrored(4, 1, f, 0x00FFFFFF);
    MirroredBlit::normal(mirrored.view(), pic.source(), {0, 0, 0, 0, 4, 1}, nullptr);
    for (int x = 0; x < 4; ++x)
        EXPECT_EQ(mirrored.get(3 - x, 0), expected[x]) << x;
}

TEST(BlitFamily, TransparentLeftRunLeavesTheRightEndOfAMirroredRow)
{
    const Format& f = formats[0];
    // The transparent run comes first in the source but has to be skipped at the right end of the
    // destination: source pixels 0 and 1 fall on columns 2 and 1, and the white pixel 2 falls on
    // column 0.
    const Picture pic({0x00000000, 0x00000000, 0xFFFFFFFF}, 3, f, false);
    Canvas canvas(3, 1, f, 0x1234);
    MirroredBlit::normal(canvas.view(), pic.source(), {0, 0, 0, 0, 3, 1}, nullptr);
    EXPECT_EQ(canvas.get(0, 0), 0xFFFFu);
    EXPECT_EQ(canvas.get(1, 0), 0x1234u);
    EXPECT_EQ(canvas.get(2, 0), 0x1234u);
}

TEST(BlitFamily, MultiplyIgnoresTheColourAndBlackRunsAreSkipped)
{
    const Format& f = formats[0];
    const Saturation sat(f);
    const Picture pic({0xFF000000, 0x00FFFFFF, 0xFFFFFFFF, 0x80FFFFFF}, 4, f, false);
    // Starting from full white makes a skipped pixel read back as exactly 0xFFFF, while any
    // multiplied one comes out lower.
    Canvas canvas(4, 1, f, 0xFFFF);
    MirroredBlit::multiply(canvas.view(), sat.ch, pic.source(), {0, 0, 0, 0, 4, 1});
    // Mirrored: source 0 (black) at 3 and 1 (transparent) at 2 stay; white keeps 30/62/30.
    EXPECT_EQ(canvas.get(3, 0), 0xFFFFu);
    EXPECT_EQ(canvas.get(2, 0), 0xFFFFu);
    // Even full white darkens by one step, because the shift divides by 32 or 64 and not by 31 or
    // 63: 31 * 31 >> 5 = 30 and, for green, 63 * 63 >> 6 = 62. In the next check green gives 63 *
    // 32 >> 6 = 31.
    EXPECT_EQ(canvas.get(1, 0), (30u << 11) | (62u << 5) | 30u);
    // Half-transparent white: premultiplied to 16 of 31 and 32 of 63: 31 * 16 >> 5 = 15.
    EXPECT_EQ(canvas.get(0, 0), (15u << 11) | (31u << 5) | 15u);
}

// A source that counts its reads, to see how a walk steps.
struct CountingSource
{
    const std::vector<uint32_t>* px;
    // Mutable so that a source declared const, as both tests do, can still count.
    mutable int reads = 0;
    uint32_t at(size_t p) const
    {
        ++reads;
        return (*px)[p];
    }
};

// Both operations return the source pixel and ignore the background, so a destination pixel that
// keeps its old value must have been skipped by the walk.
struct CopyOp
{
    bool copy_ok = true;
    uint32_t opaque(uint32_t n) const { return n; }
    uint32_t partial(uint32_t, uint32_t n) const { return n; }
};

TEST(RunWalk, SkipsLongTransparentRowsInRunsOf255)
{
    std::vector<uint32_t> row(300, 0);
    const auto runs = runs_of(row, 300, alpha_class);
    // A stored run length stops at 255, so 300 transparent pixels split into 255 and 45. The
    // second length sits at index 255, exactly where the walk lands after skipping the first.
    EXPECT_EQ(runs[0], 255);
    EXPECT_EQ(runs[255], 45);
    std::vector<uint32_t> dest(300, 7);
    const CountingSource src{&row};
    alpha_run_walk<1>(src, 0, runs.data(), dest.data(), 300, CopyOp{});
    EXPECT_EQ(src.reads, 2); // one read per run
    EXPECT_EQ(dest, std::vector<uint32_t>(300, 7));
}

TEST(RunWalk, StartsInTheMiddleOfARunWithItsRemainingLength)
{
    const std::vector<uint32_t> row = {0xFF000001, 0xFF000002, 0xFF000003, 0xFF000004, 0, 0};
    const auto runs = runs_of(row, 6, alpha_class);
    // An entry inside a run holds what is left of it from that pixel on: at index 2 of four opaque
    // pixels that is 2. This lets a walk start there without looking back for the beginning of the
    // run.
    ASSERT_EQ(runs[2], 2);
    std::vector<uint32_t> dest(3, 9);
    const CountingSource src{&row};
    // From pixel 2, three pixels: two opaque copied, one transparent skipped.
    alpha_run_walk<1>(src, 2, runs.data(), dest.data(), 3, CopyOp{});
    EXPECT_EQ(dest, (std::vector<uint32_t>{0xFF000003, 0xFF000004, 9}));
}

} // namespace

namespace
{
// The wide straight-alpha road on 32 bits gives the one-pixel result on every pixel: random
// colours and alphas (whole transparent blocks among them), every start and tail length.
TEST(BlendArgbWide, MatchesThePixelOperationOnLongRows)
{
    constexpr int kWidth = 301;
    std::mt19937 rng(7);
    std::vector<uint32_t> src(kWidth), dest(kWidth);
    for (int i = 0; i < kWidth; ++i)
    {
        const uint32_t alphas[] = {0, 0, 1, 128, 254, 255, static_cast<uint32_t>(rng() & 0xFF)};
        // Alpha is chosen in blocks of 16 pixels: blocks 0, 3, 6 and so on are wholly transparent,
        // and the others draw from the list, which favours the edge values 0, 1, 254 and 255.
        const uint32_t a = (i / 16) % 3 == 0 ? 0 : alphas[rng() % 7];
        src[i] = a << 24 | (rng() & 0xFFFFFF);
        // The top byte is random too, so the treatment of the destination's alpha is compared as
        // well.
        dest[i] = rng();
    }
    BlitSource source;
    source.width = kWidth;
    source.argb = src.data();
    // Starts 1, 3 and 7 move the first pixel off a multiple of four. The long widths 301, 300, 298
    // and 294 leave 1, 0, 2 and 2 pixels after groups of four, and 9 and 17 cover short rows.
    for (int start : {0, 1, 3, 7})
        for (int w : {kWidth - start, 9, 17})
        {
            // The blend works in place, so each run gets a fresh copy, and dest stays unchanged
            // for computing the expected pixels.
            std::vector<uint32_t> out = dest;
            const SurfaceView view{
                reinterpret_cast<uint8_t*>(out.data()), kWidth * 4, 32, 0xFF0000, 0xFF00, 0xFF};
            blend_argb(view, source, BlitRect{start, 0, start, 0, w, 1}, true);
            for (int i = 0; i < kWidth; ++i)
            {
                // Pixels outside the drawn span must keep their old value, which catches a wide
                // store that runs past either end.
                const bool inside = i >= start && i < start + w;
                ASSERT_EQ(out[i], inside ? blend_argb_paired(dest[i], src[i]) : dest[i])
                    << "pixel " << i << " start " << start << " width " << w;
            }
        }
}
} // namespace
