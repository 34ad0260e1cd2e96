/*
 * Draws rectangles, lines and coverage-weighted spans straight into 16-bit or 32-bit surface
 * pixels. Each routine first turns the colour into terms that match the channel masks, then gives
 * a per-pixel operation to a row loop or a line walk, which supplies the coordinates. Normal
 * drawing scales channels in place under the surface's masks, while additive drawing follows the
 * display's layout and its saturation tables. Rounding differs between the operations, so one
 * colour can land a step apart depending on the routine. No state is kept between calls.
 */
#include "zest/display/SurfaceFill.h"

#include "zest/blit/LineWalk.h"
#include "zest/graphics/Image.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace Zest::SurfaceFill
{
namespace
{
using blit::SurfaceView;

// Masks stay unshifted and colours run from 0 to 255, so a product shifted right by 8 falls back
// into its channel's place. With 32-bit pixels this needs masks within the low 24 bits, or the
// product overflows.
struct Channels
{
    uint32_t m[3];
    uint32_t c[3];
};

Channels Of(const SurfaceView& s, const Color& color)
{
    return {{s.red_mask, s.green_mask, s.blue_mask},
            {static_cast<uint32_t>(color.mRed), static_cast<uint32_t>(color.mGreen),
             static_cast<uint32_t>(color.mBlue)}};
}

// Calls fn with the surface's pixel type; other bit counts draw nothing.
template <class Fn> void WithPixel(const SurfaceView& s, Fn&& fn)
{
    if (s.bit_count == 16)
        fn(uint16_t{});
    else if (s.bit_count == 32)
        fn(uint32_t{});
}

// Writes every pixel of the rectangle through op(old) -> new.
template <class Op> void ForEachPixel(const SurfaceView& s, const Rect& r, Op&& op)
{
    WithPixel(s,
              [&](auto pixel)
              {
                  using Pixel = decltype(pixel);
                  // Nothing is clipped here, so the rectangle must already lie within the surface;
                  // a zero or negative size writes nothing.
                  for (int y = r.mY; y < r.mY + r.mHeight; ++y)
                  {
                      Pixel* row = s.at<Pixel>(r.mX, y);
                      for (int x = 0; x < r.mWidth; ++x)
                          row[x] = static_cast<Pixel>(op(row[x]));
                  }
              });
}

// Sets every pixel of the rectangle to value: row fills, which the compiler turns into wide stores.
void FillEachRow(const SurfaceView& s, const Rect& r, uint32_t value)
{
    WithPixel(s,
              [&](auto pixel)
              {
                  using Pixel = decltype(pixel);
                  for (int y = r.mY; y < r.mY + r.mHeight; ++y)
                      std::fill_n(s.at<Pixel>(r.mX, y), r.mWidth, static_cast<Pixel>(value));
              });
}

// The additive increments: ((c · a) / 255) >> (8 − width) per channel of the display.
struct Additive
{
    const blit::DisplayChannels& d;
    int add[3];

    Additive(const blit::DisplayChannels& display, const Color& color) : d(display)
    {
        const int c[3] = {color.mRed, color.mGreen, color.mBlue};
        // Scales the colour to the channel's width, which may be at most 8 bits: 200 at alpha 128
        // gives 100, and a 5-bit channel shifts that by 3 to 12.
        for (int i = 0; i < 3; ++i)
            add[i] = ((c[i] * color.mAlpha) / 255) >> (8 - d.bits[i]);
    }

    uint32_t operator()(uint32_t px) const
    {
        uint32_t out = 0;
        // The table index is the old level plus the increment, so a 5-bit channel can reach 31 +
        // 31 = 62 and its table must extend that far. Bits outside the three masks come out as
        // zero.
        for (int i = 0; i < 3; ++i)
            out |= static_cast<uint32_t>(
                       d.saturate[i][static_cast<int>((px & d.mask[i]) >> d.shift[i]) + add[i]])
                   << d.shift[i];
        return out;
    }
};

// Pixel writing of the plain line: rounding by half a mask.
struct LinePixel
{
    bool opaque;
    uint32_t value; // the opaque value, or the premultiplied part
    uint32_t ia;
    uint32_t m[3];

    LinePixel(const SurfaceView& s, const Color& color) : opaque(color.mAlpha == 255)
    {
        const Channels k = Of(s, color);
        const auto a = static_cast<uint32_t>(color.mAlpha);
        ia = 256 - a;
        value = 0;
        for (int i = 0; i < 3; ++i)
        {
            m[i] = k.m[i];
            // A translucent colour is premultiplied once here, so each pixel only has to scale its
            // old value: 200 at alpha 128 becomes (25600 + 128) >> 8 = 100.
            const uint32_t c = opaque ? k.c[i] : (k.c[i] * a + 128) >> 8;
            value += ((c * m[i] + (m[i] >> 1)) >> 8) & m[i];
        }
    }

    uint32_t operator()(uint32_t d) const
    {
        if (opaque)
            return value;
        // Plain addition cannot carry into the next channel, because the two weights and both
        // half-mask roundings total at most 257/256 of a mask. At alpha 0 the old channels return
        // unchanged.
        uint32_t out = value;
        for (uint32_t mask : m)
            out += (((d & mask) * ia + (mask >> 1)) >> 8) & mask;
        return out;
    }
};

template <class Op>
void PlotLine(const SurfaceView& s, double x1, double y1, double x2, double y2, const Op& op)
{
    WithPixel(s,
              [&](auto pixel)
              {
                  using Pixel = decltype(pixel);
                  // The walk is not told the surface size, so both ends must be clipped
                  // beforehand.
                  blit::walk_line(x1, y1, x2, y2, blit::LineSeed::Minor,
                                  [&](int x, int y)
                                  {
                                      Pixel* p = s.at<Pixel>(x, y);
                                      *p = static_cast<Pixel>(op(*p));
                                  });
              });
}

// The antialiased blend of colour c into pixel d with weight w (0 to 255) and alpha a.
struct SmoothBlend
{
    uint32_t c;
    uint32_t a1; // alpha + 1
    uint32_t bits;
    uint32_t green;
    uint32_t m[3];

    uint32_t Spread(uint32_t v, uint32_t mask) const { return (v | v << 16) & mask; }

    uint32_t operator()(uint32_t d, uint32_t w) const
    {
        // The weight peaks at (255 · 256) >> 8 = 255, never 256, so even full coverage at full
        // alpha is not a plain overwrite.
        const uint32_t weight = (w * a1) >> 8;
        // Red and blue share one multiplication: the weights total 256, so each product stays
        // within its own 16 bits.
        if (bits == 32)
            return ((((c & 0xFF00FF) * weight + (d & 0xFF00FF) * (256 - weight)) >> 8) & 0xFF00FF) |
                   ((((c & 0xFF00) * weight + (d & 0xFF00) * (256 - weight)) >> 8) & 0xFF00);
        // Moving green to the upper half leaves at least five free bits above each channel, room
        // for a multiplication by up to 32. The green mask tells which of the two layouts applies.
        if (green == 0x3E0 || green == 0x7E0)
        {
            const uint32_t mask = green == 0x3E0 ? 0x3E07C1F : 0x7E0F81F;
            const uint32_t sf = (w * a1) >> 11;
            // The two weights are cut to 32nds and never total more than 32, so the sum cannot
            // carry. Weight 255 gives 31 and 0; weight 0 gives 0 and 32, which keeps the old
            // pixel.
            const uint32_t df = (256 - weight) >> 3;
            const uint32_t t1 = ((Spread(c, mask) * sf) >> 5) & mask;
            const uint32_t t2 = ((Spread(d, mask) * df) >> 5) & mask;
            // Folding the upper half down puts green back between the other two channels.
            return (((t1 >> 16) | t1) + ((t2 >> 16) | t2)) & 0xFFFF;
        }
        uint32_t out = 0;
        for (uint32_t mask : m)
            out |= (((c & mask) * weight + (d & mask) * (256 - weight)) >> 8) & mask;
        return out;
    }
};
} // namespace

void FillRectNormal(const SurfaceView& s, const Rect& rect, const Color& color)
{
    const Channels k = Of(s, color);
    const auto a = static_cast<uint32_t>(color.mAlpha);
    const bool wide = s.bit_count == 32;
    if (a == 255)
    {
        uint32_t value = 0;
        // Adding a whole mask lets 255 reach the full 16-bit channel (255 · 31 + 31 = 7936, >> 8 =
        // 31); without it, a 32-bit channel ends at 254.
        for (int i = 0; i < 3; ++i)
            value |= ((k.c[i] * k.m[i] + (wide ? 0 : k.m[i])) >> 8) & k.m[i];
        FillEachRow(s, rect, value);
        return;
    }
    // The 16-bit fill rounds by a whole mask and 128; the 32-bit one truncates (127, none).
    uint32_t premultiplied = 0;
    // The offset shows at colour 255, alpha 128: 32640 + 128 gives 128 in 16 bits, but 32640 + 127
    // gives 127 in 32 bits.
    for (int i = 0; i < 3; ++i)
        premultiplied += ((((k.c[i] * a + (wide ? 127 : 128)) >> 8) * k.m[i] + k.m[i]) >> 8) & k.m[i];
    const uint32_t ia = 256 - a;
    ForEachPixel(s, rect,
                 [&](uint32_t d)
                 {
                     uint32_t out = premultiplied;
                     for (uint32_t m : k.m)
                         out += (((d & m) * ia + (wide ? 0 : m)) >> 8) & m;
                     return out;
                 });
}

void FillRectAdditive(const SurfaceView& s, const blit::DisplayChannels& display, const Rect& rect,
                      const Color& color)
{
    ForEachPixel(s, rect, Additive(display, color));
}

void DrawLineNormal(const SurfaceView& s, double x1, double y1, double x2, double y2, const Color& color)
{
    PlotLine(s, x1, y1, x2, y2, LinePixel(s, color));
}

void DrawLineAdditive(const SurfaceView& s, const blit::DisplayChannels& display, double x1, double y1,
                      double x2, double y2, const Color& color)
{
    PlotLine(s, x1, y1, x2, y2, Additive(display, color));
}

void DrawLineSmoothNormal(const SurfaceView& s, int width, int height, double x1, double y1, double x2,
                          double y2, const Color& color)
{
    const Channels k = Of(s, color);
    uint32_t c = 0;
    // Truncation without rounding makes 255 in a 5-bit channel 30, not 31.
    for (int i = 0; i < 3; ++i)
        c |= ((k.c[i] * k.m[i]) >> 8) & k.m[i];
    const SmoothBlend blend{
        c, static_cast<uint32_t>(color.mAlpha) + 1, s.bit_count, s.green_mask, {k.m[0], k.m[1], k.m[2]}};
    WithPixel(s,
              [&](auto pixel)
              {
                  using Pixel = decltype(pixel);
                  auto put = [&](int x, int y, uint32_t w)
                  {
                      Pixel* p = s.at<Pixel>(x, y);
                      *p = static_cast<Pixel>(blend(*p, w));
                  };
                  // Here the walk does receive the surface size, and it hands put a weight for
                  // each pixel.
                  blit::walk_smooth_line(x1, y1, x2, y2, width, height, put);
              });
}

void FillSpansWithCoverage(const SurfaceView& s, int width, int height, const Span* spans, int count,
                           const Color& color, const uint8_t* coverage, int coverageX, int coverageY,
                           int coveragePitch)
{
    const Channels k = Of(s, color);
    uint32_t packed = 0;
    // The colour is not premultiplied, since its weight changes from pixel to pixel; alpha goes to
    // the span walk instead.
    for (int i = 0; i < 3; ++i)
        packed |= ((k.c[i] * k.m[i]) >> 8) & k.m[i];
    const auto alpha = static_cast<uint32_t>(color.mAlpha);
    WithPixel(s,
              [&](auto pixel)
              {
                  using Pixel = decltype(pixel);
                  blit::fill_coverage_spans<Pixel>(s.first, s.pitch, width, height, spans, count, coverage,
                                                   coverageX, coverageY, coveragePitch, alpha,
                                                   [&k, packed](Pixel& d, uint32_t a)
                                                   {
                                                       // The weight must not exceed 256, or this
                                                       // subtraction wraps. The two parts total 256, so
                                                       // each channel stays under its mask and can be
                                                       // joined with OR; weight 0 keeps the old channels.
                                                       const uint32_t ia = 256 - a;
                                                       uint32_t out = 0;
                                                       for (uint32_t m : k.m)
                                                           out |=
                                                               (((d & m) * ia + (packed & m) * a) >> 8) & m;
                                                       d = static_cast<Pixel>(out);
                                                   });
              });
}

} // namespace Zest::SurfaceFill
