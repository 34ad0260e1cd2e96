#pragma once

#include "zest/graphics/Rect.h"

#include <cstdint>
#include <map>

namespace Zest
{

// One glyph of a font layer.
class CharData
{
public:
    virtual ~CharData() = default;

    Rect mImageRect;
    int mOffsetX = 0;
    int mOffsetY = 0;
    // Extra advance when the keyed character follows this glyph.
    std::map<uint16_t, int8_t> mKerning;
    int mWidth = 0;
    int mOrder = 0;
};

} // namespace Zest
