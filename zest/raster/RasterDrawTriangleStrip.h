#pragma once

#include "zest/graphics/TexturedVertex.h"

namespace Zest
{

class Color;
class MemoryImage;
class Rect;

// The software rasterizer's entry: draws a strip of triangles ((i, i+1, i+2), every odd one as
// (i, i+2, i+1)) into pixel memory, textured from the image when one is given, modulated by the
// colour when it is not opaque white, with vertex colours when asked. Each triangle is clipped to the
// clip rectangle, which must lie inside the destination; dest is pixel (0, 0), pitch the bytes per
// row, formatCode 0x888, 0x565, 0x555 or (any other value) 32-bit ARGB. Only draw mode 0 draws.
// Triangles with a non-finite coordinate or a position beyond +-2^24 pixels draw nothing.
void RasterDrawTriangleStrip(const TexturedVertex* vertices, int count, MemoryImage* texture,
                             const Color& color, int drawMode, const Rect& clip, void* dest, int pitch,
                             int formatCode, bool bilinear, bool vertexColors);

} // namespace Zest
