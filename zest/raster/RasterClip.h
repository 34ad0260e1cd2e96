#pragma once

#include "zest/graphics/TexturedVertex.h"
#include "zest/raster/RasterClipPool.h"

namespace Zest
{

// Polygons while clipping: pointers to input or pool vertices, ended by null.
inline constexpr int RasterPolygonCapacity = 64;
using RasterPolygon = const TexturedVertex* [RasterPolygonCapacity];

// Clips a triangle against x min <= x <= x max and y min <= y <= y max, one edge at a time; a vertex
// on a limit is inside. Returns the vertex count of the polygon in out, 0 when nothing is left.
int RasterClipTriangle(RasterPolygon& out, const TexturedVertex* const triangle[3], float xMin, float xMax,
                       float yMin, float yMax, RasterClipPool& pool);

// One clip edge: reads the null-ended polygon in, writes the null-ended clipped one to out and
// returns its vertex count.
int RasterClipMinX(const RasterPolygon& in, RasterPolygon& out, float limit, RasterClipPool& pool);
int RasterClipMaxX(const RasterPolygon& in, RasterPolygon& out, float limit, RasterClipPool& pool);
int RasterClipMinY(const RasterPolygon& in, RasterPolygon& out, float limit, RasterClipPool& pool);
int RasterClipMaxY(const RasterPolygon& in, RasterPolygon& out, float limit, RasterClipPool& pool);

// The point where the edge from inside to outside crosses x = limit (or y = limit). Measured from the
// outside vertex, so that an edge shared by two triangles is cut at the same point in both.
void RasterCutAtX(TexturedVertex& dest, const TexturedVertex& inside, const TexturedVertex& outside,
                  float limit);
void RasterCutAtY(TexturedVertex& dest, const TexturedVertex& inside, const TexturedVertex& outside,
                  float limit);

} // namespace Zest
