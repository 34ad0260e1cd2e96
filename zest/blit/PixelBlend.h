#pragma once

#include <cstdint>

// Exact per-pixel arithmetic shared by the software drawing paths (0xAARRGGBB, straight alpha).
namespace Zest::PixelBlend
{

// Alpha-correct over blend: the new alpha and the source and destination weights.
struct OverWeights
{
    uint32_t na;
    uint32_t ws;
    uint32_t wd;
};

inline OverWeights Weights(uint32_t d, uint32_t a)
{
    const uint32_t da = d >> 24;
    // The two common destinations need no division: an opaque one stays opaque and takes the
    // source by its alpha; a transparent one takes the source whole (a · 255 / a = 255).
    if (da == 255)
        return {255, a, 256 - a};
    if (da == 0)
        return {a, 255, 1};
    const uint32_t na = da + (255 - da) * a / 255;
    const uint32_t ws = a * 255 / na;
    return {na, ws, 256 - ws};
}

// Form S: red and blue summed under one mask, then shifted (exact per channel). a >= 1.
inline uint32_t OverS(uint32_t d, uint32_t s, uint32_t a)
{
    const uint32_t da = d >> 24;
    const uint32_t na = da + (255 - da) * a / 255;
    if (na == 0)
        return 0;
    const uint32_t ws = a * 255 / na;
    const uint32_t wd = 256 - ws;
    const uint32_t rb = (((d & 0xFF00FF) * wd + (s & 0xFF00FF) * ws) >> 8) & 0xFF00FF;
    const uint32_t g = (((d & 0xFF00) * wd + (s & 0xFF00) * ws) >> 8) & 0xFF00;
    return na << 24 | rb | g;
}

// Form P: each pair shifted before the sum (blue may come out one lower than form S). a >= 1.
inline uint32_t OverP(uint32_t d, uint32_t s, uint32_t a)
{
    const OverWeights w = Weights(d, a);
    const uint32_t rb = ((((d & 0xFF00FF) * w.wd) >> 8) + (((s & 0xFF00FF) * w.ws) >> 8)) & 0xFF00FF;
    const uint32_t g = ((((d & 0xFF00) * w.wd) >> 8) + (((s & 0xFF00) * w.ws) >> 8)) & 0xFF00;
    return w.na << 24 | rb | g;
}

// Onto an opaque destination: mixes with the source alpha, result opaque.
inline uint32_t OverOpaque(uint32_t d, uint32_t s, uint32_t sa)
{
    const uint32_t rb = ((((d & 0xFF00FF) * (256 - sa)) >> 8) + (((s & 0xFF00FF) * sa) >> 8)) & 0xFF00FF;
    const uint32_t g = ((((d & 0xFF00) * (256 - sa)) >> 8) + (((s & 0xFF00) * sa) >> 8)) & 0xFF00;
    return 0xFF000000 | rb | g;
}

// The memory-image blit's over blend of a source modulated by a colour other than White: the
// source alpha scaled by the colour's alpha ca, the channels by the colour's. Colours are taken
// as they come (nothing clamps them). A pixel whose scaled alpha is 0 stays as it is.
struct Modulation
{
    uint32_t alpha;
    uint32_t red;
    uint32_t green;
    uint32_t blue;

    // Grey colours (red = green = blue) take their own arithmetic, ModulatedGrey.
    bool Grey() const { return red == green && green == blue; }
    // Every value 0..255: what the vectorised kernels are exact for.
    bool InByteRange() const { return (alpha | red | green | blue) <= 255; }
};

// Grey: red and blue through one packed multiply by the colour, then by the weight.
inline uint32_t ModulatedGrey(uint32_t d, uint32_t s, uint32_t ca, uint32_t c)
{
    const uint32_t a = (s >> 24) * ca / 255;
    if (a == 0)
        return d;
    const OverWeights w = Weights(d, a);
    const uint32_t rb =
        ((((d & 0xFF00FF) * w.wd) >> 8) + (((((s & 0xFF00FF) * c) >> 8) & 0xFF00FF) * w.ws >> 8)) & 0xFF00FF;
    const uint32_t g = ((((d & 0xFF00) * w.wd) >> 8) + (((s & 0xFF00) * c * w.ws) >> 16)) & 0xFF00;
    return w.na << 24 | rb | g;
}

// Any other colour: each channel on its own.
inline uint32_t ModulatedColour(uint32_t d, uint32_t s, const Modulation& m)
{
    const uint32_t a = (s >> 24) * m.alpha / 255;
    if (a == 0)
        return d;
    const OverWeights w = Weights(d, a);
    const uint32_t b = ((((d & 0xFF) * w.wd) >> 8) + (((s & 0xFF) * w.ws * m.blue) >> 16)) & 0xFF;
    const uint32_t g = ((((d & 0xFF00) * w.wd) >> 8) + (((s & 0xFF00) * w.ws * m.green) >> 16)) & 0xFF00;
    const uint32_t r =
        ((((d & 0xFF0000) * w.wd) >> 8) + (((((s & 0xFF0000) * w.ws) >> 8) * m.red) >> 8)) & 0xFF0000;
    return w.na << 24 | r | g | b;
}

inline uint32_t Modulated(uint32_t d, uint32_t s, const Modulation& m)
{
    return m.Grey() ? ModulatedGrey(d, s, m.alpha, m.red) : ModulatedColour(d, s, m);
}

} // namespace Zest::PixelBlend
