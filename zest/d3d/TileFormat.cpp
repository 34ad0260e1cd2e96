/*
 * Maps tile formats to Direct3D formats, texel sizes and names, and packs and unpacks single
 * texels. Formats other than A4R4G4B4 and R5G6B5 pass pixels through unchanged.
 */
#include "zest/d3d/TileFormat.h"

namespace Zest
{

using namespace platform::d3d;

Format TileFormatToD3DFormat(TileFormat format)
{
    switch (format)
    {
    case TileFormatA8R8G8B8:
        return D3DFMT_A8R8G8B8;
    case TileFormatA4R4G4B4:
        return D3DFMT_A4R4G4B4;
    case TileFormatR5G6B5:
        return D3DFMT_R5G6B5;
    case TileFormatPalette8:
        return D3DFMT_P8;
    default:
        return D3DFMT_UNKNOWN;
    }
}

int TileBytesPerTexel(TileFormat format)
{
    return bytes_per_texel(TileFormatToD3DFormat(format));
}

const char* TileFormatName(TileFormat format)
{
    switch (format)
    {
    case TileFormatA8R8G8B8:
        return "A8R8G8B8";
    case TileFormatA4R4G4B4:
        return "A4R4G4B4";
    case TileFormatR5G6B5:
        return "R5G6B5";
    case TileFormatPalette8:
        return "Palette8";
    default:
        return "";
    }
}

uint32_t ArgbToTexel(uint32_t c, TileFormat format)
{
    switch (format)
    {
    case TileFormatA4R4G4B4:
        // Each channel keeps its top four bits: 0x80FF4020 becomes 0x8F42.
        return ((c >> 16) & 0xF000) | ((c >> 12) & 0x0F00) | ((c >> 8) & 0x00F0) | ((c >> 4) & 0x000F);
    case TileFormatR5G6B5:
        return ((c >> 8) & 0xF800) | ((c >> 5) & 0x07E0) | ((c >> 3) & 0x001F);
    default:
        return c;
    }
}

uint32_t TexelToArgb(uint32_t t, TileFormat format)
{
    switch (format)
    {
    case TileFormatA4R4G4B4:
        // The low bits come back as 0, so 0x8F42 gives 0x80F04020, and a full alpha of 0xFF
        // returns as 0xF0.
        return ((t & 0xF000) << 16) | ((t & 0x0F00) << 12) | ((t & 0x00F0) << 8) | ((t & 0x000F) << 4);
    case TileFormatR5G6B5:
        // No alpha is stored, so it is set to 0xFF. 0xFF123456, packed as 0x11AA, comes back as
        // 0xFF103450.
        return 0xFF000000u | ((t >> 11) << 19) | ((t & 0x07E0) << 5) | ((t & 0x001F) << 3);
    default:
        return t;
    }
}

} // namespace Zest
