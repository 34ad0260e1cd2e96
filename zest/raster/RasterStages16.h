#pragma once

#include "zest/raster/RasterStages32.h"

#include <cstdint>

namespace Zest::raster
{

// 16-bit destinations: the colour is worked out as for 32 bits, then packed by truncating each channel
// to its field. A blend adds the packed weighted source to the old pixel weighed by a 5-bit factor;
// no field can carry into the next.
template <uint32_t RedMask, uint32_t GreenMask, int RedShift, int GreenShift> struct Rgb16Format
{
    using Pixel = uint16_t;
    static constexpr uint32_t RedBlue = RedMask | 0x1Fu;

    static uint32_t Pack(uint32_t c)
    {
        return ((c >> RedShift) & RedMask) | ((c >> GreenShift) & GreenMask) | ((c >> 3) & 0x1Fu);
    }
    static Pixel Store(uint32_t c) { return static_cast<Pixel>(Pack(c)); }
    static Pixel Mix(uint32_t weighted, uint32_t w, Pixel d)
    {
        const uint32_t k = (255 - w) >> 3;
        const uint32_t keep =
            ((((d & RedBlue) * k) >> 5) & RedBlue) | ((((d & GreenMask) * k) >> 5) & GreenMask);
        return static_cast<Pixel>(Pack(weighted) + keep);
    }
};

using Rgb565Format = Rgb16Format<0xF800, 0x07E0, 8, 5>;
// Bit 15 lies outside every mask, so it is clear in every written pixel.
using Rgb555Format = Rgb16Format<0x7C00, 0x03E0, 9, 6>;

template <unsigned Features> using Rgb565Stage = RgbStage<Features, Rgb565Format>;
template <unsigned Features> using Rgb555Stage = RgbStage<Features, Rgb555Format>;

} // namespace Zest::raster
