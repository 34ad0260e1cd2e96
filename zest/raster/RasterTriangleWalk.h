#pragma once

#include "zest/raster/RasterFixed.h"
#include "zest/raster/RasterTypes.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace Zest::raster
{

// Interpolated attributes, by bit: a, r, g, b, u, v.
inline constexpr unsigned ColorAttributes = 0x0F;
inline constexpr unsigned TextureAttributes = 0x30;
inline constexpr int AttributeCount = 6;

// The values a pixel stage reads: 16.16 attributes held unsigned so that stepping wraps.
struct Attributes
{
    uint32_t value[AttributeCount] = {};
};

inline constexpr int32_t RasterVertex::*AttributeField[AttributeCount] = {&RasterVertex::a, &RasterVertex::r,
                                                                          &RasterVertex::g, &RasterVertex::b,
                                                                          &RasterVertex::u, &RasterVertex::v};

// Vertex colours times the constant colour, once per vertex (32-bit unsigned products).
inline void ModulateVertexColors(RasterVertex& vertex, const RasterColor& color)
{
    auto scale = [](int32_t value, int32_t channel)
    { return static_cast<int32_t>((static_cast<uint32_t>(value) * static_cast<uint32_t>(channel)) >> 8); };
    vertex.a = scale(vertex.a, color.alpha);
    vertex.r = scale(vertex.r, color.red);
    vertex.g = scale(vertex.g, color.green);
    vertex.b = scale(vertex.b, color.blue);
}

// A stage's whole-span shortcut where it has one (a texture row copied one texel a pixel): true
// when it wrote the span's pixels exactly as the pixel-by-pixel walk would have.
template <class Stage>
bool CopiesSpan(const Stage& stage, typename Stage::Pixel* pixel, const Attributes& at,
                const uint32_t* gradient, int64_t count)
{
    if constexpr (requires { stage.CopySpan(pixel, at, gradient, count); })
        return stage.CopySpan(pixel, at, gradient, count);
    else
        return false;
}

// The scan conversion every triangle function shares: orders the corners by y, walks the long edge
// and the two short edges one pixel row at a time and runs the stage on every pixel whose centre lies
// in top <= y < bottom and left <= x < right. Spans are kept inside the triangle's own bounding box so
// that a sliver whose slopes overflow 16.16 cannot write beyond the polygon the caller clipped.
//
// Stage supplies: Pixel (the destination word), Mask (the attributes it reads), SetupModulate
// (vertex colours times the constant colour before the walk) and operator()(Pixel*, Attributes&).
template <class Stage>
void WalkTriangle(const RasterVertex* records, void* dest, int pitch, const RasterColor& color,
                  const Stage& stage)
{
    using Pixel = typename Stage::Pixel;
    constexpr unsigned Mask = Stage::Mask;

    RasterVertex modulated[3];
    const RasterVertex* A = &records[0];
    const RasterVertex* B = &records[1];
    const RasterVertex* C = &records[2];
    if constexpr (Stage::SetupModulate)
    {
        for (int k = 0; k < 3; ++k)
        {
            modulated[k] = records[k];
            ModulateVertexColors(modulated[k], color);
        }
        A = &modulated[0];
        B = &modulated[1];
        C = &modulated[2];
    }
    if (A->y > B->y)
        std::swap(A, B);
    if (B->y > C->y)
        std::swap(B, C);
    if (A->y > B->y)
        std::swap(A, B);

    const int64_t yStart = Fixed::Ceil16(A->y);
    const int64_t yEnd = Fixed::Ceil16(C->y);
    if (yStart == yEnd)
        return;
    const int64_t yMid = Fixed::Ceil16(B->y);

    const int64_t columnMin = Fixed::Ceil16(std::min({A->x, B->x, C->x}));
    const int64_t columnEnd = Fixed::Ceil16(std::max({A->x, B->x, C->x}));

    // Long edge, top to bottom.
    const int64_t longRecip = Fixed::Recip48(int64_t{C->y} - A->y);
    const int32_t longStepX = Fixed::MulHi32(int64_t{C->x} - A->x, longRecip);
    const int32_t xMid = Fixed::Wrap(A->x + int64_t{Fixed::Mul16(int64_t{B->y} - A->y, longStepX)});
    if (xMid == B->x)
        return;

    const int64_t prestep = (yStart << 16) - A->y;
    uint32_t longX = static_cast<uint32_t>(Fixed::Wrap(A->x + int64_t{Fixed::Mul16(longStepX, prestep)}));

    uint32_t longStep[AttributeCount] = {};
    uint32_t longValue[AttributeCount] = {};
    uint32_t gradient[AttributeCount] = {};
    const int64_t rowRecip = Fixed::Recip48(int64_t{B->x} - xMid);
    for (int k = 0; k < AttributeCount; ++k)
    {
        if (!(Mask & (1u << k)))
            continue;
        const int32_t RasterVertex::*field = AttributeField[k];
        const int64_t top = A->*field;
        const int32_t step = Fixed::MulHi32(int64_t{C->*field} - top, longRecip);
        longStep[k] = static_cast<uint32_t>(step);
        longValue[k] = static_cast<uint32_t>(Fixed::Wrap(top + Fixed::Mul16(step, prestep)));
        const int64_t atMid = top + (Fixed::WrapMul(int64_t{B->y} - A->y, step) >> 16);
        gradient[k] = static_cast<uint32_t>(Fixed::MulHi32(B->*field - atMid, rowRecip));
    }
    const bool longOnLeft = xMid < B->x;

    const ptrdiff_t rowStride = static_cast<ptrdiff_t>(static_cast<uint32_t>(pitch) / sizeof(Pixel));
    Pixel* row = static_cast<Pixel*>(dest) + static_cast<ptrdiff_t>(yStart) * rowStride;

    auto drawRows = [&](int64_t rows, uint32_t shortX, uint32_t shortStep)
    {
        for (; rows > 0; --rows)
        {
            const int32_t longAt = static_cast<int32_t>(longX);
            const int32_t shortAt = static_cast<int32_t>(shortX);
            const int64_t first = std::max(Fixed::Ceil16(longOnLeft ? longAt : shortAt), columnMin);
            const int64_t end = std::min(Fixed::Ceil16(longOnLeft ? shortAt : longAt), columnEnd);
            if (end > first)
            {
                const int64_t offset = (first << 16) - longAt;
                Attributes at;
                for (int k = 0; k < AttributeCount; ++k)
                    if (Mask & (1u << k))
                        at.value[k] =
                            longValue[k] +
                            static_cast<uint32_t>(Fixed::Mul16(static_cast<int32_t>(gradient[k]), offset));
                Pixel* pixel = row + first;
                if (!CopiesSpan(stage, pixel, at, gradient, end - first))
                    for (int64_t n = end - first; n > 0; --n, ++pixel)
                    {
                        stage(pixel, at);
                        for (int k = 0; k < AttributeCount; ++k)
                            if (Mask & (1u << k))
                                at.value[k] += gradient[k];
                    }
            }
            longX += static_cast<uint32_t>(longStepX);
            shortX += shortStep;
            for (int k = 0; k < AttributeCount; ++k)
                if (Mask & (1u << k))
                    longValue[k] += longStep[k];
            row += rowStride;
        }
    };

    if (yMid != yStart)
    {
        const int32_t step = Fixed::MulHi32(int64_t{B->x} - A->x, Fixed::Recip48(int64_t{B->y} - A->y));
        const int32_t x = Fixed::Wrap(A->x + int64_t{Fixed::Mul16(step, prestep)});
        drawRows(yMid - yStart, static_cast<uint32_t>(x), static_cast<uint32_t>(step));
    }
    if (yEnd != yMid)
    {
        const int32_t step = Fixed::MulHi32(int64_t{C->x} - B->x, Fixed::Recip48(int64_t{C->y} - B->y));
        const int64_t prestepMid = (yMid << 16) - B->y;
        const int32_t x = Fixed::Wrap(B->x + int64_t{Fixed::Mul16(step, prestepMid)});
        drawRows(yEnd - yMid, static_cast<uint32_t>(x), static_cast<uint32_t>(step));
    }
}

// One triangle function: the shared walk with the stage of one format and feature set.
template <template <unsigned> class Stage, unsigned Features>
void DrawTriangle(const RasterVertex* vertices, void* dest, int pitch, const RasterTexture* texture,
                  const RasterColor* color)
{
    WalkTriangle(vertices, dest, pitch, *color, Stage<Features>{{}, *texture, *color});
}

} // namespace Zest::raster
