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

} // namespace Zest::PixelBlend
