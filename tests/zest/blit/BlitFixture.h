/*
 * Builds the inputs and targets that blit tests draw with, using plain per-pixel loops. A Format
 * supplies the channel masks the other types work from: Picture turns ARGB pixels into
 * premultiplied native values, run-length tables and, if asked, palette tables, while Saturation
 * and Canvas provide the display channels and the surface to draw on. Picture::source,
 * Saturation::ch and Canvas::view hand out raw pointers into vectors their objects own, so those
 * objects must outlive the blit that uses them.
 */
#pragma once

#include "zest/blit/BlitSource.h"
#include "zest/blit/SurfaceFormat.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <vector>

// Test pictures and surfaces for the blit families, built the simple way.
namespace blit_fixture
{
using namespace Zest::blit;

struct Format
{
    const char* name;
    uint32_t bits;
    uint32_t r, g, b;
};

inline const Format formats[] = {
    {"565", 16, 0xF800, 0x07E0, 0x001F},
    {"555", 16, 0x7C00, 0x03E0, 0x001F},
    {"444", 16, 0x0F00, 0x00F0, 0x000F},
    {"888", 32, 0xFF0000, 0xFF00, 0xFF},
};

// The premultiplied native value of an ARGB pixel for the masks, alpha in the top byte.
inline uint32_t native_of(uint32_t argb, const Format& f)
{
    const uint32_t a = argb >> 24;
    const uint32_t masks[3] = {f.r, f.g, f.b};
    uint32_t out = a << 24;
    for (int c = 0; c < 3; ++c)
    {
        // Multiplying by a + 1 keeps both ends exact: alpha 255 leaves 255 as it is, alpha 0 gives
        // 0, and alpha 128 turns 255 into 128.
        const uint32_t v = ((argb >> (16 - 8 * c)) & 0xFF) * (a + 1) >> 8;
        const int width = std::popcount(masks[c]);
        // Low bits are cut, not rounded: 128 becomes 128 >> 3 = 16 in a 5-bit field.
        out |= (v >> (8 - width)) << std::countr_zero(masks[c]);
    }
    return out;
}

// Runs of equal class from each pixel to the end of its run in the row, at most 255.
template <class Class> std::vector<uint8_t> runs_of(const std::vector<uint32_t>& px, int w, Class cls)
{
    std::vector<uint8_t> runs(px.size());
    // The width must be above 0 and divide the pixel count. Going right to left lets a pixel
    // extend its neighbour's finished count, so classes 1 1 0 give runs 2 1 1.
    for (size_t row = 0; row < px.size(); row += w)
        for (int x = w - 1; x >= 0; --x)
        {
            const bool joins = x + 1 < w && cls(px[row + x]) == cls(px[row + x + 1]);
            // A run of 300 holds 255 in its first 46 pixels, so stepping by a count may land
            // inside the same run.
            runs[row + x] = static_cast<uint8_t>(joins ? std::min(runs[row + x + 1] + 1, 255) : 1);
        }
    return runs;
}

inline int alpha_class(uint32_t n)
{
    const uint32_t a = n >> 24;
    return a == 0 ? 0 : a == 255 ? 1 : 2;
}

// A source picture with all the tables a blit reads, as ARGB bits or palettised.
struct Picture
{
    int w = 0;
    std::vector<uint32_t> argb, native, native_table, color_table;
    std::vector<uint8_t> indices, rl_alpha, rl_additive;

    Picture(const std::vector<uint32_t>& pixels, int width, const Format& f, bool palettised)
        : w(width), argb(pixels)
    {
        for (uint32_t p : pixels)
            native.push_back(native_of(p, f));
        rl_alpha = runs_of(native, w, alpha_class);
        // Only native colour bits count, so a colour the format cuts to 0 joins the black run:
        // opaque red 7 is 7 >> 3 = 0 in 565.
        rl_additive = runs_of(native, w, [](uint32_t n) { return (n & 0xFFFFFF) != 0; });
        if (palettised)
        {
            for (uint32_t p : pixels)
            {
                auto it = std::find(color_table.begin(), color_table.end(), p);
                if (it == color_table.end())
                    it = color_table.insert(color_table.end(), p);
                // An index is one byte, so a palettised picture may hold at most 256 different
                // colours.
                indices.push_back(static_cast<uint8_t>(it - color_table.begin()));
            }
            // Unused slots become 0, which gives both tables an entry for every possible index.
            color_table.resize(256);
            for (uint32_t c : color_table)
                native_table.push_back(native_of(c, f));
        }
    }

    BlitSource source() const
    {
        BlitSource s;
        s.width = w;
        s.rl_alpha = rl_alpha.data();
        s.rl_additive = rl_additive.data();
        if (indices.empty())
        {
            s.native = native.data();
            s.argb = argb.data();
        }
        else
        {
            s.indices = indices.data();
            s.native_table = native_table.data();
            s.color_table = color_table.data();
        }
        return s;
    }
};

// The display's channels of a format with their saturation tables.
struct Saturation
{
    DisplayChannels ch;
    std::vector<int> tables[3];

    explicit Saturation(const Format& f)
    {
        const uint32_t masks[3] = {f.r, f.g, f.b};
        for (int c = 0; c < 3; ++c)
        {
            ch.mask[c] = masks[c];
            ch.shift[c] = std::countr_zero(masks[c]);
            ch.bits[c] = std::popcount(masks[c]);
            const int max = (1 << ch.bits[c]) - 1;
            // Two fields sum to at most 2 * max, so every sum has an entry: with 5 bits the table
            // runs from 0 to 62 and entry 40 reads 31.
            for (int i = 0; i <= 2 * max; ++i)
                tables[c].push_back(std::min(i, max));
            // The pointer is taken once the table is full, because push_back may move the storage.
            ch.saturate[c] = tables[c].data();
        }
    }
};

// A destination surface filled with one value, rows padded past the width.
struct Canvas
{
    int w, h;
    Format f;
    int32_t pitch;
    // Must stay declared after pitch, which its initialiser reads.
    std::vector<uint8_t> mem;

    // The 8 bytes after each row keep 0x5A, so a write past the right edge shows.
    Canvas(int width, int height, const Format& format, uint32_t fill)
        : w(width), h(height), f(format), pitch(static_cast<int32_t>(width * format.bits / 8 + 8)),
          mem(static_cast<size_t>(pitch) * height, 0x5A)
    {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                set(x, y, fill);
    }

    SurfaceView view() { return {mem.data(), pitch, f.bits, f.r, f.g, f.b}; }
    uint32_t get(int x, int y) const
    {
        uint32_t v = 0;
        std::memcpy(&v, mem.data() + y * pitch + x * (f.bits / 8), f.bits / 8);
        return v;
    }
    void set(int x, int y, uint32_t v)
    {
        std::memcpy(mem.data() + y * pitch + x * (f.bits / 8), &v, f.bits / 8);
    }
};

} // namespace blit_fixture
