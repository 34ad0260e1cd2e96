#pragma once

#include <cstddef>
#include <cstdint>

namespace Zest::blit
{

// What a blit reads of its source image. Per-pixel tables are indexed sy × width + sx.
// An ARGB-bits source has native (and argb); a palettised one has indices with
// native_table (and color_table). Tables a road does not use may be null.
struct BlitSource
{
    int width = 0;
    const uint32_t* native = nullptr;       // NativeAlpha data per pixel
    const uint8_t* indices = nullptr;       // one index byte per pixel
    const uint32_t* native_table = nullptr; // NativeAlpha data of the 256 colours
    const uint32_t* argb = nullptr;         // straight 0xAARRGGBB per pixel
    const uint32_t* color_table = nullptr;  // straight colours of a palettised source
    const uint8_t* rl_alpha = nullptr;      // runs of equal alpha class
    const uint8_t* rl_additive = nullptr;   // runs of black or not black

    bool palettised() const { return indices != nullptr; }
};

// A source rectangle (sx, sy, w, h) and where its top-left lands (x, y). Already clipped.
struct BlitRect
{
    int x = 0;
    int y = 0;
    int sx = 0;
    int sy = 0;
    int w = 0;
    int h = 0;
};

// Values of an ARGB-bits source: one table entry per pixel.
struct PixelTable
{
    const uint32_t* values;
    uint32_t at(size_t p) const { return values[p]; }
};

// Values of a palettised source: its 256-entry table through the index bytes.
struct PaletteTable
{
    const uint8_t* indices;
    const uint32_t* table;
    uint32_t at(size_t p) const { return table[indices[p]]; }
};

} // namespace Zest::blit
