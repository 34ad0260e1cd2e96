#pragma once

#include "zest/graphics/Rect.h"
#include "zest/graphics/RectD.h"

#include <cstdint>

namespace Zest
{

// The pixels a stretch reads: ARGB bits, or index bytes through a 256-entry colour table.
struct StretchSource
{
    const uint32_t* bits = nullptr;
    const uint8_t* indices = nullptr;
    const uint32_t* table = nullptr;
    int width = 0;
    int height = 0;
};

// The smooth stretch of memory images: a fractional source rectangle resampled into a
// destination rectangle of 32-bit ARGB pixels by one horizontal and one vertical pass,
// area-weighted where it reduces and linear where it enlarges, then laid over the
// destination by its alpha. Colour and draw mode take no part.
class SmoothStretch
{
public:
    // Draws source part sr into rectangle dest of the pixels at bits (pitch in pixels);
    // false, drawing nothing, when the source window holds no whole pixel.
    static bool Draw(const StretchSource& source, const RectD& sr, uint32_t* bits, int pitch,
                     const Rect& dest);
};

} // namespace Zest
