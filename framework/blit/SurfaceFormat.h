#pragma once

#include <cstdint>

namespace Zest::blit
{

// The four values of a locked surface that the software roads use.
struct SurfaceView
{
    uint8_t* first = nullptr; // pixel (0, 0)
    int32_t pitch = 0;        // bytes from one row to the next
    uint32_t bit_count = 0;
    uint32_t red_mask = 0;
    uint32_t green_mask = 0;
    uint32_t blue_mask = 0;

    template <class Pixel>
    Pixel* at(int x, int y) const
    {
        return reinterpret_cast<Pixel*>(first + static_cast<intptr_t>(y) * pitch) + x;
    }
};

// The display's pixel format as the blitters read it: per channel (red, green, blue) the
// mask, shift and width, and a saturation table of 2 × (2^width − 1) + 1 entries.
struct DisplayChannels
{
    uint32_t mask[3] = {};
    int shift[3] = {};
    int bits[3] = {};
    const int* saturate[3] = {};
};

// The destination formats the families tell apart.
enum class DestFormat
{
    None,    // neither 16 nor 32 bits per pixel: nothing is drawn
    Rgb565,  // 16 bits, green mask 0x07E0
    Rgb555,  // 16 bits, green mask 0x03E0
    Other16, // 16 bits, any other layout
    Bits32,
};

// For native data only the green mask tells the 16-bit layouts apart.
inline DestFormat classify(const SurfaceView& s)
{
    if (s.bit_count == 32)
        return DestFormat::Bits32;
    if (s.bit_count != 16)
        return DestFormat::None;
    if (s.green_mask == 0x07E0)
        return DestFormat::Rgb565;
    if (s.green_mask == 0x03E0)
        return DestFormat::Rgb555;
    return DestFormat::Other16;
}

// Colour modulation by a tint colour.
struct TintFactors
{
    uint32_t ca = 255;
    uint32_t cr = 255;
    uint32_t cg = 255;
    uint32_t cb = 255;

    static TintFactors of(int red, int green, int blue, int alpha)
    {
        const auto a = static_cast<uint32_t>(alpha);
        return {a, static_cast<uint32_t>(red) * a / 255, static_cast<uint32_t>(green) * a / 255,
                static_cast<uint32_t>(blue) * a / 255};
    }
    bool grey() const { return cr == cg && cg == cb; }
    uint32_t factor(int channel) const { return channel == 0 ? cr : channel == 1 ? cg : cb; }
    // The effective alpha of a source pixel of alpha a under the tint.
    uint32_t alpha(uint32_t a) const { return a * ca / 255; }
};

} // namespace Zest::blit
