#pragma once

#include "zest/blit/SurfaceFormat.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <vector>

// Pictures and surface layouts shared by the blit benchmarks.
namespace blit_bench
{

struct Layout
{
    uint32_t bits, r, g, b;
};
constexpr Layout k32{32, 0xFF0000, 0xFF00, 0xFF};
constexpr Layout k565{16, 0xF800, 0x07E0, 0x001F};

// A sprite: an opaque disc with a soft rim on a transparent square, in straight ARGB;
// or, translucent, every pixel at alpha 128.
inline std::vector<uint32_t> picture(bool translucent, int w, int h)
{
    std::vector<uint32_t> px(static_cast<size_t>(w) * h);
    const int radius = std::min(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
        {
            const double d = std::hypot(x - w / 2 + 0.5, y - h / 2 + 0.5);
            const int a = translucent ? 128 : std::clamp(static_cast<int>((radius * 0.45 - d) * 32), 0, 255);
            px[static_cast<size_t>(y) * w + x] =
                static_cast<uint32_t>(a) << 24 | static_cast<uint32_t>(x & 0xFF) << 16 |
                static_cast<uint32_t>(y & 0xFF) << 8 | static_cast<uint32_t>((x ^ y) & 0xFF);
        }
    return px;
}

// The premultiplied native value of an ARGB pixel in a layout, alpha in the top byte.
inline uint32_t native_of(uint32_t argb, const Layout& f)
{
    const uint32_t a = argb >> 24;
    const uint32_t masks[3] = {f.r, f.g, f.b};
    uint32_t out = a << 24;
    for (int c = 0; c < 3; ++c)
    {
        const uint32_t v = ((argb >> (16 - 8 * c)) & 0xFF) * (a + 1) >> 8;
        out |= (v >> (8 - std::popcount(masks[c]))) << std::countr_zero(masks[c]);
    }
    return out;
}

// The display's channels of a layout, with saturation tables kept in tables.
inline Zest::blit::DisplayChannels channels_of(const Layout& f, std::vector<int> (&tables)[3])
{
    Zest::blit::DisplayChannels display;
    const uint32_t masks[3] = {f.r, f.g, f.b};
    for (int c = 0; c < 3; ++c)
    {
        display.mask[c] = masks[c];
        display.shift[c] = std::countr_zero(masks[c]);
        display.bits[c] = std::popcount(masks[c]);
        const int max = (1 << display.bits[c]) - 1;
        tables[c].clear();
        for (int i = 0; i <= 2 * max; ++i)
            tables[c].push_back(std::min(i, max));
        display.saturate[c] = tables[c].data();
    }
    return display;
}

} // namespace blit_bench
