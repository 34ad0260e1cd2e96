#pragma once

#include <cstdint>

namespace Zest
{

// A triangle corner: position before translation, texture coordinates 0..1 across the
// source image, and a packed ARGB colour (0: no colour of its own).
struct TexturedVertex
{
    float x = 0;
    float y = 0;
    float u = 0;
    float v = 0;
    uint32_t color = 0;
};

using TexturedTriangle = TexturedVertex[3];

} // namespace Zest
