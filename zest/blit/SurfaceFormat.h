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

    template <class Pixel> Pixel* at(int x, int y) const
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

    // A field value clamped to the channel's maximum through its table.
    uint32_t clamp(int c, uint32_t v) const { return static_cast<uint32_t>(saturate[c][v]); }
};

// The same for a layout known when compiling (8-8-8, 5-6-5, 5-5-5): every value is a
// constant, and clamping is a minimum, which is what the tables hold.
template <uint32_t R, uint32_t G, uint32_t B> struct FixedChannels
{
    static constexpr uint32_t mask[3] = {R, G, B};
    static constexpr int shift[3] = {__builtin_ctz(R), __builtin_ctz(G), __builtin_ctz(B)};
    static constexpr int bits[3] = {__builtin_popcount(R), __builtin_popcount(G), __builtin_popcount(B)};

    static constexpr uint32_t clamp(int c, uint32_t v)
    {
        const uint32_t max = (1u << bits[c]) - 1;
        return v < max ? v : max;
    }
    static bool matches(uint32_t r, uint32_t g, uint32_t b) { return r == R && g == G && b == B; }
};

using Channels888 = FixedChannels<0xFF0000, 0xFF00, 0xFF>;
using Channels565 = FixedChannels<0xF800, 0x07E0, 0x001F>;
using Channels555 = FixedChannels<0x7C00, 0x03E0, 0x001F>;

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
    // The effective alpha a · ca / 255 of a source pixel of alpha a under the tint; the
    // division is done exactly by shifts (a · ca is at most 65025).
    uint32_t alpha(uint32_t a) const
    {
        const uint32_t x = a * ca;
        return (x + 1 + (x >> 8)) >> 8;
    }
};

} // namespace Zest::blit
