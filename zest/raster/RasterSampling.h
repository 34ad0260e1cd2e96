#pragma once

#include "zest/raster/RasterFixed.h"
#include "zest/raster/RasterTypes.h"

#include <cstdint>

namespace Zest::raster
{

// Texel j, or 0 (transparent black) when j is outside the texture: no clamping, no wrapping.
inline uint32_t Texel(const RasterTexture& texture, uint32_t index)
{
    return index < static_cast<uint32_t>(texture.texelCount) ? texture.bits[index] : 0u;
}

// The texel under (u, v): coordinates shifted as unsigned, so a negative one reads far outside.
inline uint32_t SampleNearest(const RasterTexture& texture, uint32_t u, uint32_t v)
{
    return Texel(texture, (v >> 16) * static_cast<uint32_t>(texture.width) + (u >> 16));
}

// A bilinear sample whose four taps are weighted by their own alpha: the colour (0x00RRGGBB)
// comes out premultiplied by the filtered alpha (0..254).
struct FilteredTexel
{
    uint32_t alpha;
    uint32_t color;
};

inline FilteredTexel SampleBilinear(const RasterTexture& texture, uint32_t u, uint32_t v)
{
    // Texel centres lie half a texel in.
    const int32_t su = static_cast<int32_t>(u - 0x8000u);
    const int32_t sv = static_cast<int32_t>(v - 0x8000u);
    const int32_t iu = RasterFixedFloor(su);
    const int32_t iv = RasterFixedFloor(sv);
    const uint32_t width = static_cast<uint32_t>(texture.width);
    const uint32_t index = static_cast<uint32_t>(iv >> 16) * width + static_cast<uint32_t>(iu >> 16);
    const uint32_t tap00 = Texel(texture, index);
    const uint32_t tapRight = Texel(texture, index + 1);
    const uint32_t tapBelow = Texel(texture, index + width);
    const uint32_t tapBelowRight = Texel(texture, index + width + 1);

    // Odd fractions: no tap ever takes the whole weight, and every product stays in 32 bits.
    const uint32_t fu = ((static_cast<uint32_t>(su - iu)) & 0xFFFEu) + 1;
    const uint32_t fv = ((static_cast<uint32_t>(sv - iv)) & 0xFFFEu) + 1;
    const uint32_t w00 = (((0x10000u - fu) * (0x10000u - fv)) >> 16) * (tap00 >> 24) >> 16;
    const uint32_t wRight = ((fu * (0x10000u - fv)) >> 16) * (tapRight >> 24) >> 16;
    const uint32_t wBelow = (((0x10000u - fu) * fv) >> 16) * (tapBelow >> 24) >> 16;
    const uint32_t wBelowRight = ((fu * fv) >> 16) * (tapBelowRight >> 24) >> 16;

    auto channel = [&](uint32_t mask)
    {
        return (((tap00 & mask) * w00 + (tapRight & mask) * wRight + (tapBelow & mask) * wBelow +
                 (tapBelowRight & mask) * wBelowRight) >>
                8) &
               mask;
    };
    return {w00 + wRight + wBelow + wBelowRight, channel(0xFF0000u) | channel(0xFF00u) | channel(0xFFu)};
}

// Each channel of a 0x00RRGGBB word scaled where it stands: floor(channel * k / 256).
inline uint32_t ScaleChannels(uint32_t color, uint32_t kr, uint32_t kg, uint32_t kb)
{
    return ((((color & 0xFF0000u) * kr) >> 8) & 0xFF0000u) | ((((color & 0xFF00u) * kg) >> 8) & 0xFF00u) |
           ((((color & 0xFFu) * kb) >> 8) & 0xFFu);
}

// Channel factors of a pixel: alpha, red, green, blue.
struct Factors
{
    uint32_t a;
    uint32_t r;
    uint32_t g;
    uint32_t b;
};

inline Factors ConstantFactors(const RasterColor& color)
{
    return {static_cast<uint32_t>(color.alpha), static_cast<uint32_t>(color.red),
            static_cast<uint32_t>(color.green), static_cast<uint32_t>(color.blue)};
}

// The whole parts of the interpolated vertex colour, shifted as unsigned.
template <class Attributes> Factors VertexFactors(const Attributes& at)
{
    return {at.value[0] >> 16, at.value[1] >> 16, at.value[2] >> 16, at.value[3] >> 16};
}

} // namespace Zest::raster
