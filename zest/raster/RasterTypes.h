#pragma once

#include <cstdint>

namespace Zest
{

// One corner of a triangle handed to the triangle functions: 16.16 fixed point. Position in
// pixels (centres on whole numbers), colour channels on the 0..255 scale, texture position in texels.
struct RasterVertex
{
    int32_t x = 0;
    int32_t y = 0;
    int32_t a = 0;
    int32_t r = 0;
    int32_t g = 0;
    int32_t b = 0;
    int32_t u = 0;
    int32_t v = 0;
};

// The texture of a textured triangle: 0xAARRGGBB texels, rows of width without gaps. Every
// texel index at or above texelCount reads as 0.
struct RasterTexture
{
    const uint32_t* bits = nullptr;
    int32_t width = 0;
    int32_t texelCount = 0;
};

// The constant colour, each channel 0..255.
struct RasterColor
{
    int32_t alpha = 255;
    int32_t red = 255;
    int32_t green = 255;
    int32_t blue = 255;
};

// One entry of the draw table: draws the triangle of three records into the destination
// (address of pixel (0, 0), pitch in bytes). Reads the records, never writes them.
using RasterTriangleFunc = void (*)(const RasterVertex* vertices, void* dest, int pitch,
                                    const RasterTexture* texture, const RasterColor* color);

// Destination pixel-format codes.
inline constexpr int RasterFormatArgb8888 = 0x8888;
inline constexpr int RasterFormatRgb888 = 0x888;
inline constexpr int RasterFormatRgb565 = 0x565;
inline constexpr int RasterFormatRgb555 = 0x555;

// Feature bits of a draw-table index.
inline constexpr unsigned RasterBilinear = 1;
inline constexpr unsigned RasterModulate = 2;
inline constexpr unsigned RasterVertexColors = 4;
inline constexpr unsigned RasterAlpha = 8;
inline constexpr unsigned RasterTextured = 16;

} // namespace Zest
