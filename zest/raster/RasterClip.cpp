/*
 * Cuts a triangle down to a rectangle by running it through four one-edge stages, each taking the
 * previous stage's polygon. The four edge functions differ only in the test and the cut they pass
 * to ClipEdge; new vertices are interpolated by Cut and live in the RasterClipPool. Polygons hold
 * pointers, not copies, so a result stays valid only while the input vertices exist and the pool
 * isn't reset.
 */
#include "zest/raster/RasterClip.h"

#include <cstdint>

namespace Zest
{
namespace
{

// t runs from 0 at the outside vertex to 1 at the inside one. With x from -10 outside to 30 inside
// and a limit of 0, t is 0.25 and x becomes 0; a colour channel going from 0 to 255 gives 63.75,
// cut to 63.
void Cut(TexturedVertex& dest, const TexturedVertex& inside, const TexturedVertex& outside, float t)
{
    dest.x = outside.x + (inside.x - outside.x) * t;
    dest.y = outside.y + (inside.y - outside.y) * t;
    dest.u = outside.u + (inside.u - outside.u) * t;
    dest.v = outside.v + (inside.v - outside.v) * t;
    uint32_t color = 0;
    for (int shift = 0; shift < 32; shift += 8)
    {
        const float from = static_cast<float>((outside.color >> shift) & 0xFF);
        const float to = static_cast<float>((inside.color >> shift) & 0xFF);
        color |= static_cast<uint32_t>(from + (to - from) * t) << shift;
    }
    dest.color = color;
}

// One Sutherland-Hodgman stage; Outside tells a vertex beyond the edge, CutAt makes the crossing.
template <class Outside, class CutAt>
int ClipEdge(const RasterPolygon& in, RasterPolygon& out, RasterClipPool& pool, Outside outside, CutAt cutAt)
{
    // in and out must be different arrays, since out can grow ahead of the reading position. One
    // vertex outside turns a triangle into four vertices, two outside leave three.
    int count = 0;
    for (int k = 0; in[k]; ++k)
    {
        const TexturedVertex* s = in[k];
        // The last vertex pairs with the first, which closes the polygon.
        const TexturedVertex* n = in[k + 1] ? in[k + 1] : in[0];
        const bool sOut = outside(*s);
        const bool nOut = outside(*n);
        if (!sOut)
            out[count++] = s;
        // The cut comes after s, which keeps the winding order. If s is outside, only the cut is
        // added here, and n follows in its own round. An inside vertex exactly on the limit gets a
        // cut at its own position, so repeated points can occur.
        if (sOut != nOut)
        {
            TexturedVertex* cut = pool.Take();
            if (!cut || count + 2 > RasterPolygonCapacity)
                break;
            // The inside vertex goes first whichever way the edge is walked, as Cut's formula
            // depends on the roles.
            if (sOut)
                cutAt(*cut, *n, *s);
            else
                cutAt(*cut, *s, *n);
            out[count++] = cut;
        }
        // Keeps one slot free for the closing null.
        if (count + 1 >= RasterPolygonCapacity)
            break;
    }
    out[count] = nullptr;
    return count;
}

} // namespace

void RasterCutAtX(TexturedVertex& dest, const TexturedVertex& inside, const TexturedVertex& outside,
                  float limit)
{
    // The divisor isn't zero for vertices from ClipEdge: one lies strictly beyond the limit and
    // the other doesn't.
    Cut(dest, inside, outside, (limit - outside.x) / (inside.x - outside.x));
}

void RasterCutAtY(TexturedVertex& dest, const TexturedVertex& inside, const TexturedVertex& outside,
                  float limit)
{
    Cut(dest, inside, outside, (limit - outside.y) / (inside.y - outside.y));
}

int RasterClipMinX(const RasterPolygon& in, RasterPolygon& out, float limit, RasterClipPool& pool)
{
    return ClipEdge(
        in, out, pool, [limit](const TexturedVertex& p) { return p.x < limit; },
        [limit](TexturedVertex& d, const TexturedVertex& i, const TexturedVertex& o)
        { RasterCutAtX(d, i, o, limit); });
}

int RasterClipMaxX(const RasterPolygon& in, RasterPolygon& out, float limit, RasterClipPool& pool)
{
    return ClipEdge(
        in, out, pool, [limit](const TexturedVertex& p) { return p.x > limit; },
        [limit](TexturedVertex& d, const TexturedVertex& i, const TexturedVertex& o)
        { RasterCutAtX(d, i, o, limit); });
}

int RasterClipMinY(const RasterPolygon& in, RasterPolygon& out, float limit, RasterClipPool& pool)
{
    return ClipEdge(
        in, out, pool, [limit](const TexturedVertex& p) { return p.y < limit; },
        [limit](TexturedVertex& d, const TexturedVertex& i, const TexturedVertex& o)
        { RasterCutAtY(d, i, o, limit); });
}

int RasterClipMaxY(const RasterPolygon& in, RasterPolygon& out, float limit, RasterClipPool& pool)
{
    return ClipEdge(
        in, out, pool, [limit](const TexturedVertex& p) { return p.y > limit; },
        [limit](TexturedVertex& d, const TexturedVertex& i, const TexturedVertex& o)
        { RasterCutAtY(d, i, o, limit); });
}

int RasterClipTriangle(RasterPolygon& out, const TexturedVertex* const triangle[3], float xMin, float xMax,
                       float yMin, float yMax, RasterClipPool& pool)
{
    pool.Reset();
    // The stages alternate between scratch and out, so the fourth ends in scratch and has to be
    // copied back. After an early return out holds leftovers, so callers must go by the count.
    RasterPolygon scratch = {triangle[0], triangle[1], triangle[2], nullptr};
    if (RasterClipMinX(scratch, out, xMin, pool) < 3)
        return 0;
    if (RasterClipMaxX(out, scratch, xMax, pool) < 3)
        return 0;
    if (RasterClipMinY(scratch, out, yMin, pool) < 3)
        return 0;
    const int count = RasterClipMaxY(out, scratch, yMax, pool);
    // Runs to count inclusive to copy the closing null too.
    for (int k = 0; k <= count; ++k)
        out[k] = scratch[k];
    return count;
}

} // namespace Zest
