#pragma once

#include "zest/d3d/PolyVertices.h"
#include "zest/graphics/Rect.h"

namespace platform::d3d
{
class Device;
}

namespace Zest
{

// Vertex components the clipper cuts on.
enum VertexComponentId
{
    ComponentX = 0,
    ComponentY = 1,
    ComponentZ = 2,
    ComponentU = 3,
    ComponentV = 4,
};

// Component 0 x, 1 y, 2 z, 3 tu, 4 tv; any other 0.
float VertexComponent(const ScreenVertex& v, int component);
// a + (b - a) t in position and texture coordinates, the colour channels truncated; the rest from a.
ScreenVertex LerpVertex(const ScreenVertex& a, const ScreenVertex& b, float t);
// One clipper pass: keep component >= bound, or component < bound.
void ClipAtLeast(int component, float bound, const PolyVertices& in, PolyVertices& out);
void ClipBelow(int component, float bound, const PolyVertices& in, PolyVertices& out);
// The four passes to the unit square of texture space.
void ClipToTile(PolyVertices& polygon);
// Clips a convex polygon to the rectangle (right and bottom exclusive) and draws the rest as a fan.
void DrawClippedFan(platform::d3d::Device* device, const Rect& clip, const PolyVertices& polygon);

} // namespace Zest
