#pragma once

#include "platform/d3d/Direct3D.h"

#include <cstdint>

namespace Zest
{

// The texel format of an image's tiles; 0 when it has none or making them failed.
enum TileFormat : uint32_t
{
    TileFormatNone = 0,
    TileFormatA8R8G8B8 = 1,
    TileFormatA4R4G4B4 = 2,
    TileFormatR5G6B5 = 4,
    TileFormatPalette8 = 8,
};

platform::d3d::Format TileFormatToD3DFormat(TileFormat format);
int TileBytesPerTexel(TileFormat format);
// The words "A8R8G8B8", "A4R4G4B4", "R5G6B5" and "Palette8" (empty for none).
const char* TileFormatName(TileFormat format);

// An ARGB pixel as a texel of the format (A4R4G4B4 and R5G6B5 keep the upper bits).
uint32_t ArgbToTexel(uint32_t argb, TileFormat format);
// A texel back as an ARGB pixel (R5G6B5 is opaque).
uint32_t TexelToArgb(uint32_t texel, TileFormat format);

} // namespace Zest
