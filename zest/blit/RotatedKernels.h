#pragma once

#include "zest/blit/PixelOps.h"
#include "zest/blit/RotatedSampling.h"
#include "zest/blit/SurfaceFormat.h"

#include <array>
#include <cstdint>

// The per-pixel kernels of the rotated blits: each lays one bilinear sample over one
// destination pixel. The surface kernels write every pixel they are given (a sample of no
// weight keeps the colour fields); the ARGB kernels of memory images leave such a pixel alone.
namespace Zest::blit
{

// The colour of a rotated draw, channels 0 .. 255.
struct RotatedTint
{
    uint32_t red = 255;
    uint32_t green = 255;
    uint32_t blue = 255;
    uint32_t alpha = 255;

    bool white() const { return red == 255 && green == 255 && blue == 255 && alpha == 255; }
};

// n / d for n below 2^17 and d in 1..256, by a multiply: (n · ceil(2^25 / d)) >> 25 is exact
// there, since ceil(2^25 / d) · d exceeds 2^25 by less than 2^(25 - 17).
struct SmallDivision
{
    static constexpr int kShift = 25;
    static constexpr uint32_t kLimit = 1u << 17;

    static uint32_t by(uint32_t n, uint32_t d)
    {
        return static_cast<uint32_t>((static_cast<uint64_t>(n) * reciprocals()[d]) >> kShift);
    }

    // ceil(2^25 / d) at index d, for the vector kernels.
    static const std::array<uint32_t, 257>& reciprocals()
    {
        static constexpr std::array<uint32_t, 257> table = []
        {
            std::array<uint32_t, 257> t{};
            for (uint32_t d = 1; d <= 256; ++d)
                t[d] = ((1u << kShift) + d - 1) / d;
            return t;
        }();
        return table;
    }
};

// Shifts right by s, or left when s is negative (a channel wider than its sum's room).
inline uint64_t shift_down(uint64_t v, int s)
{
    return s >= 0 ? v >> s : v << -s;
}

// 5-6-5 or 5-5-5 in red-green-blue order: all three channels in one multiply, 5-bit weights.
template <class F> struct PackedRotatedKernel
{
    using Pixel = uint16_t;
    Pixel operator()(const BilinearSample& s, Pixel d) const
    {
        const uint32_t D = F::pack(d);
        const uint32_t ia = (0x100 - s.total()) >> 3;
        const uint32_t S = ((s.sum(0xff00ff) & 0xff00ff00) | (s.sum(0xff00) & 0xff0000)) >> 8;
        uint32_t packed;
        if constexpr (F::mask == Format565::mask)
            packed = ((S & 0xfc00) << 11) + ((S >> 8) & 0xf800) + ((S >> 3) & 0x1f);
        else
            packed = ((S & 0xf800) << 10) + ((S >> 9) & 0x7c00) + ((S >> 3) & 0x1f);
        return F::unpack((((D * ia) >> 5) & F::mask) + packed);
    }
};

// 8-8-8 in red-green-blue order: red and blue filtered together in two 16-bit lanes.
struct Rotated32Kernel
{
    using Pixel = uint32_t;
    Pixel operator()(const BilinearSample& s, Pixel d) const
    {
        const uint32_t ia = 0x100 - s.total();
        return ((((d & 0xff00ff) * ia + (s.sum(0xff00ff) & 0xff00ff00)) >> 8) & 0xff00ff) |
               ((((d & 0xff00) * ia + (s.sum(0xff00) & 0xff0000)) >> 8) & 0xff00);
    }
};

// The surface's channels as the mask kernels read them, blue, green, red: mask, the right
// shift that brings a channel sum to the field's width, and the field's shift.
struct RotatedChannels
{
    uint32_t mask[3];
    int down[3];
    int shift[3];

    static RotatedChannels of(const SurfaceView& dest, const DisplayChannels& display)
    {
        // Channel sums sit at bit 8 (blue), 16 (green) and 24 (red) above the weight.
        return {{dest.blue_mask, dest.green_mask, dest.red_mask},
                {16 - display.bits[2], 24 - display.bits[1], 32 - display.bits[0]},
                {display.shift[2], display.shift[1], display.shift[0]}};
    }
};

// Any other layout or channel order with colour White.
template <class P> struct GenericRotatedKernel
{
    using Pixel = P;
    RotatedChannels ch;

    Pixel operator()(const BilinearSample& s, Pixel d) const
    {
        const uint64_t ia = 0x100 - s.total();
        const uint32_t sums[3] = {s.sum(0xff), s.sum(0xff00), s.sum(0xff0000)};
        uint64_t out = 0;
        for (int c = 0; c < 3; ++c)
        {
            const uint64_t m = ch.mask[c];
            out |= (((((d & m) * ia) >> 8) & m) + (shift_down(sums[c], ch.down[c]) << ch.shift[c]));
        }
        return static_cast<Pixel>(out);
    }
};

// Draw mode 0 with a colour other than White: the weights scaled by its alpha, each
// channel by its value + 1.
template <class P> struct ColourRotatedKernel
{
    using Pixel = P;
    RotatedChannels ch;
    RotatedTint tint;

    Pixel operator()(BilinearSample s, Pixel d) const
    {
        s.scale(tint.alpha);
        const uint64_t ia = 0x100 - s.total();
        const uint32_t sums[3] = {s.sum(0xff), s.sum(0xff00), s.sum(0xff0000)};
        const uint64_t factor[3] = {tint.blue + 1, tint.green + 1, tint.red + 1};
        uint64_t out = 0;
        for (int c = 0; c < 3; ++c)
        {
            const uint64_t m = ch.mask[c];
            out |= (((((d & m) * ia) >> 8) & m) +
                    (shift_down((sums[c] >> 8) * factor[c], ch.down[c]) << ch.shift[c]));
        }
        return static_cast<Pixel>(out);
    }
};

// Every draw mode other than 0: the filtered source, scaled by the tint factors (255 each
// under White), added to each field with saturation through the display's tables.
template <class P> struct AdditiveRotatedKernel
{
    using Pixel = P;
    DisplayChannels display; // red, green, blue
    uint32_t mask[3];        // red, green, blue of the surface
    TintFactors tint;

    Pixel operator()(const BilinearSample& s, Pixel d) const
    {
        // Red is shifted down before it is multiplied; green and blue are multiplied first.
        const uint64_t add[3] = {
            (shift_down(s.sum(0xff0000), 32 - display.bits[0]) * tint.cr) >> 8,
            shift_down(static_cast<uint64_t>(s.sum(0xff00)) * tint.cg, 32 - display.bits[1]),
            shift_down(static_cast<uint64_t>(s.sum(0xff)) * tint.cb, 24 - display.bits[2])};
        uint32_t out = 0;
        for (int c = 0; c < 3; ++c)
        {
            const uint32_t field = (d & mask[c]) >> display.shift[c];
            out |= display.clamp(c, field + static_cast<uint32_t>(add[c])) << display.shift[c];
        }
        return static_cast<Pixel>(out);
    }
};

// Memory images, draw mode 0: the alpha-correct blend of the filtered source over the
// destination; a sample of no weight leaves the pixel alone.
struct ArgbRotatedKernel
{
    using Pixel = uint32_t;
    RotatedTint tint;
    bool white;

    // The weights' scale of SampleSums: the colour's alpha unless White.
    uint32_t weight_scale() const { return white ? 256 : tint.alpha; }

    Pixel operator()(const BilinearSample& s, Pixel d) const
    {
        return (*this)(SampleSums::of(s, weight_scale()), d);
    }

    Pixel operator()(const SampleSums& s, Pixel d) const
    {
        const uint32_t tot = s.total;
        if (tot == 0)
            return d;
        const uint32_t SR = s.red;
        const uint32_t SG = s.green;
        const uint32_t SB = s.blue;
        uint32_t R, G, B;
        if (white)
        {
            R = SR & 0xFF000000;
            G = SG & 0xFF0000;
            B = SB & 0xFF00;
        }
        else
        {
            R = ((SR >> 8) * (tint.red + 1)) & 0xFF000000;
            G = (((SG & 0xFF0000) * (tint.green + 1)) & 0xFF000000) >> 8;
            B = (((SB & 0xFF00) * (tint.blue + 1)) & 0xFF0000) >> 8;
        }
        if (tot >= 251)
            return 0xFF000000 | R >> 8 | G >> 8 | B >> 8;
        const uint32_t da = d >> 24;
        const uint32_t keep = 256 - tot;
        const uint32_t A = 256 - ((keep * (256 - da)) >> 8);
        // Each channel is (keep · d' · 2^k + top · 2^(k+8)) / A in 32 bits, d' the channel scaled
        // by da, top the sum's top byte and k its place (red's numerator wraps at 2^32): the
        // same as (keep · d' + top · 256) / A on the numerator's low 16 bits for red.
        const uint32_t red = (keep * ((((d >> 16) & 0xFF) * da) >> 8) + (R >> 16)) & 0xFFFF;
        const uint32_t green = keep * ((((d >> 8) & 0xFF) * da) >> 8) + (G >> 8);
        const uint32_t blue = keep * (((d & 0xFF) * da) >> 8) + B;
        return (A - 1) << 24 | (SmallDivision::by(red, A) & 0xFF) << 16 |
               (SmallDivision::by(green, A) & 0xFF) << 8 | (SmallDivision::by(blue, A) & 0xFF);
    }
};

// Memory images, every other draw mode: saturating addition through the 512-entry table;
// the destination keeps its alpha.
struct ArgbAdditiveRotatedKernel
{
    using Pixel = uint32_t;
    const uint8_t* saturate;
    bool white;
    uint32_t mr, mg, mb;          // each channel × colour alpha / 255
    bool saturate_clamps = false; // the table is min(i, 255)

    uint32_t weight_scale() const { return 256; }

    Pixel operator()(const BilinearSample& s, Pixel d) const { return (*this)(SampleSums::of(s, 256), d); }

    Pixel operator()(const SampleSums& s, Pixel d) const
    {
        if (s.total == 0)
            return d;
        const uint32_t SR = s.red;
        const uint32_t SG = s.green;
        const uint32_t SB = s.blue;
        uint32_t r, g, b;
        if (white)
        {
            r = SR >> 24;
            g = SG >> 16;
            b = SB >> 8;
        }
        else
        {
            r = ((SR >> 24) * mr) >> 8;
            g = static_cast<uint32_t>((static_cast<uint64_t>(SG) * mg) >> 24);
            b = (SB * mb) >> 16;
        }
        return (d & 0xFF000000) | static_cast<uint32_t>(saturate[((d >> 16) & 0xFF) + r]) << 16 |
               static_cast<uint32_t>(saturate[((d >> 8) & 0xFF) + g]) << 8 | saturate[(d & 0xFF) + b];
    }
};

} // namespace Zest::blit
