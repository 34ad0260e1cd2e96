#pragma once

#include <cstdint>
#include <vector>

// A 64-bit FNV-1a fingerprint of a picture's pixels: tests pin a drawing's exact result with it.
inline uint64_t PixelFingerprint(const std::vector<uint32_t>& pixels)
{
    uint64_t h = 1469598103934665603ull;
    for (uint32_t p : pixels)
        h = (h ^ p) * 1099511628211ull;
    return h;
}
