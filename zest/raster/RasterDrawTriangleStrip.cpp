#include "zest/raster/RasterDrawTriangleStrip.h"

#include "zest/graphics/Color.h"
#include "zest/graphics/MemoryImage.h"
#include "zest/graphics/Rect.h"
#include "zest/raster/RasterClip.h"
#include "zest/raster/RasterDrawTable.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace Zest
{
namespace
{

// Positions beyond this lose whole pixels in float and make the clip cuts meaningless.
constexpr float PositionLimit = 16777216.0f;

bool Drawable(const TexturedVertex& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.u) && std::isfinite(v.v) &&
           std::fabs(v.x) <= PositionLimit && std::fabs(v.y) <= PositionLimit;
}

// Clipping would keep such a vertex as it is.
bool Inside(const TexturedVertex& v, float xMin, float xMax, float yMin, float yMax)
{
    return v.x >= xMin && v.x <= xMax && v.y >= yMin && v.y <= yMax;
}

// trunc(value * 65536), kept inside [low, high] (16.16): float rounding in the cuts must not carry a
// vertex past the clip rectangle.
int32_t ToFixed(double value, double low, double high)
{
    const double fixed = std::trunc(std::clamp(value, low, high) * 65536.0);
    return static_cast<int32_t>(fixed);
}

// Texture coordinates far outside the texture read 0 anyway; saturating keeps the conversion defined.
int32_t ToTexels(double extent, float coordinate)
{
    const double fixed = std::trunc(extent * coordinate * 65536.0);
    constexpr double low = std::numeric_limits<int32_t>::min();
    constexpr double high = std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(std::clamp(fixed, low, high));
}

int32_t ChannelAt(uint32_t color, int shift)
{
    return static_cast<int32_t>((color >> shift) & 0xFF) << 16;
}

} // namespace

void RasterDrawTriangleStrip(const TexturedVertex* vertices, int count, MemoryImage* texture,
                             const Color& color, int drawMode, const Rect& clip, void* dest, int pitch,
                             int formatCode, bool bilinear, bool vertexColors)
{
    if (drawMode != 0 || !vertices || count < 3 || !dest || clip.mWidth <= 0 || clip.mHeight <= 0)
        return;

    // The limits lie on the far side of the last column and row: the fill rule leaves out pixels
    // whose centre is on a right or bottom edge, so these are still drawn and nothing beyond them.
    const float xMin = static_cast<float>(clip.mX);
    const float yMin = static_cast<float>(clip.mY);
    const float xMax = static_cast<float>(static_cast<int64_t>(clip.mX) + clip.mWidth);
    const float yMax = static_cast<float>(static_cast<int64_t>(clip.mY) + clip.mHeight);

    const RasterColor colorRecord{color.mAlpha, color.mRed, color.mGreen, color.mBlue};
    const bool modulate = color != Color::White;

    RasterTexture textureRecord;
    double textureWidth = 0;
    double textureHeight = 0;
    bool alpha = false;
    if (texture)
    {
        texture->UpdateAlphaFlags();
        const uint32_t* bits = texture->GetBits();
        if (!bits || texture->GetWidth() <= 0 || texture->GetHeight() <= 0)
            return;
        alpha = texture->mHasAlpha || texture->mHasTrans || bilinear;
        textureRecord.bits = bits;
        textureRecord.width = texture->GetWidth();
        textureRecord.texelCount = static_cast<int32_t>(
            std::min<int64_t>(texture->PixelCount(), std::numeric_limits<int32_t>::max()));
        textureWidth = texture->GetWidth();
        textureHeight = texture->GetHeight();
    }

    // One set per drawing thread, kept between calls so that small triangles pay no set-up for them.
    thread_local RasterClipPool pool;
    thread_local RasterPolygon polygon;
    thread_local RasterVertex records[RasterPolygonCapacity];
    for (int i = 0; i + 3 <= count; ++i)
    {
        const TexturedVertex* triangle[3] = {&vertices[i], &vertices[i + 1], &vertices[i + 2]};
        if (i % 2 == 1)
            std::swap(triangle[1], triangle[2]);
        if (!Drawable(*triangle[0]) || !Drawable(*triangle[1]) || !Drawable(*triangle[2]))
            continue;
        int n = 3;
        if (Inside(*triangle[0], xMin, xMax, yMin, yMax) && Inside(*triangle[1], xMin, xMax, yMin, yMax) &&
            Inside(*triangle[2], xMin, xMax, yMin, yMax))
        {
            polygon[0] = triangle[0];
            polygon[1] = triangle[1];
            polygon[2] = triangle[2];
        }
        else if ((n = RasterClipTriangle(polygon, triangle, xMin, xMax, yMin, yMax, pool)) < 3)
            continue;

        for (int k = 0; k < n; ++k)
        {
            const TexturedVertex& v = *polygon[k];
            RasterVertex& record = records[k];
            record.x = ToFixed(v.x, xMin, xMax);
            record.y = ToFixed(v.y, yMin, yMax);
            if (texture)
            {
                record.u = ToTexels(textureWidth, v.u);
                record.v = ToTexels(textureHeight, v.v);
            }
            if (vertexColors)
            {
                record.a = ChannelAt(v.color, 24);
                record.r = ChannelAt(v.color, 16);
                record.g = ChannelAt(v.color, 8);
                record.b = ChannelAt(v.color, 0);
            }
        }

        const bool textured = texture != nullptr;
        RasterDrawTriangle(textured, alpha, vertexColors, modulate, records, dest, pitch, textureRecord,
                           colorRecord, formatCode, bilinear);
        // The rest of the polygon as a fan around its first vertex.
        for (int m = 2; m <= n - 2; ++m)
        {
            records[1] = records[m];
            records[2] = records[m + 1];
            RasterDrawTriangle(textured, alpha, vertexColors, modulate, records, dest, pitch, textureRecord,
                               colorRecord, formatCode, bilinear);
        }
    }
}

} // namespace Zest
