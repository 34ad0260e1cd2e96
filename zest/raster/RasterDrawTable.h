#pragma once

#include "zest/raster/RasterTypes.h"

namespace Zest
{

// One triangle function per destination format group (0x00 Argb8888, 0x20 Rgb888, 0x40 Rgb565,
// 0x60 Rgb555) and feature bits; null until RasterInitDrawTable runs. Filled once on the drawing
// thread before the first triangle, read without locks after.
extern RasterTriangleFunc RasterDrawTable[128];

// Fills every entry; calling it again writes the same values.
void RasterInitDrawTable();

// The table index of a request: format group | T 16 | A 8 | G 4 | M 2 | L 1. Codes other than
// 0x888, 0x565 and 0x555 select the 32-bit ARGB group.
int RasterDrawIndex(bool textured, bool alpha, bool vertexColors, bool modulate, int formatCode,
                    bool bilinear);

// Draws one triangle with the member its flags and format select; nothing when that entry is null.
void RasterDrawTriangle(bool textured, bool alpha, bool vertexColors, bool modulate,
                        const RasterVertex* vertices, void* dest, int pitch, const RasterTexture& texture,
                        const RasterColor& color, int formatCode, bool bilinear);

} // namespace Zest
