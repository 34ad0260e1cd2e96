/*
 * Cuts convex polygons against one bound at a time and draws what is left as a triangle fan. Each
 * pass reads one vertex list and writes another, so callers alternate between two lists; the same
 * list must not serve as both, because a pass empties its output first.
 */
#include "zest/d3d/PolyClip.h"

#include "zest/d3d/D3DError.h"

namespace Zest
{

using namespace platform::d3d;

float VertexComponent(const ScreenVertex& v, int component)
{
    switch (component)
    {
    case ComponentX:
        return v.x;
    case ComponentY:
        return v.y;
    case ComponentZ:
        return v.z;
    case ComponentU:
        return v.tu;
    case ComponentV:
        return v.tv;
    default:
        return 0;
    }
}

ScreenVertex LerpVertex(const ScreenVertex& a, const ScreenVertex& b, float t)
{
    ScreenVertex r = a;
    r.x = a.x + (b.x - a.x) * t;
    r.y = a.y + (b.y - a.y) * t;
    r.tu = a.tu + (b.tu - a.tu) * t;
    r.tv = a.tv + (b.tv - a.tv) * t;
    if (a.diffuse != b.diffuse)
    {
        uint32_t packed = 0;
        for (int shift = 24; shift >= 0; shift -= 8)
        {
            const int ca = static_cast<int>((a.diffuse >> shift) & 0xFF);
            const int cb = static_cast<int>((b.diffuse >> shift) & 0xFF);
            // Truncates towards zero: halfway from 0 to 255 is 127.5 and becomes 127.
            const int c = static_cast<int>(static_cast<float>(ca) + t * static_cast<float>(cb - ca));
            packed |= static_cast<uint32_t>(c & 0xFF) << shift;
        }
        r.diffuse = packed;
    }
    return r;
}

namespace
{
template <class Inside>
void ClipPass(int component, float bound, const PolyVertices& in, PolyVertices& out, Inside inside)
{
    out.Clear();
    const int n = in.Count();
    if (n < 2)
        return;
    // Starting from the last vertex makes the closing edge the first one examined.
    const ScreenVertex* prev = &in[n - 1];
    for (int i = 0; i < n; ++i)
    {
        const ScreenVertex& cur = in[i];
        const float p = VertexComponent(*prev, component);
        const float c = VertexComponent(cur, component);
        const bool prevIn = inside(p);
        const bool curIn = inside(c);
        // The edge crosses the bound, so p and c differ and the division is sound. From -2 to 6
        // with bound 0, t is 2 / 8 = 0.25. The crossing point goes in before cur, which keeps the
        // outline in order.
        if (prevIn != curIn)
            out.Add(LerpVertex(*prev, cur, (bound - p) / (c - p)));
        if (curIn)
            out.Add(cur);
        prev = &cur;
    }
}
} // namespace

void ClipAtLeast(int component, float bound, const PolyVertices& in, PolyVertices& out)
{
    ClipPass(component, bound, in, out, [bound](float v) { return v >= bound; });
}

void ClipBelow(int component, float bound, const PolyVertices& in, PolyVertices& out)
{
    ClipPass(component, bound, in, out, [bound](float v) { return v < bound; });
}

void ClipToTile(PolyVertices& polygon)
{
    PolyVertices other;
    // Four passes, an even number, leave the result in polygon again.
    ClipAtLeast(ComponentU, 0, polygon, other);
    ClipAtLeast(ComponentV, 0, other, polygon);
    ClipBelow(ComponentU, 1, polygon, other);
    ClipBelow(ComponentV, 1, other, polygon);
}

void DrawClippedFan(Device* device, const Rect& clip, const PolyVertices& polygon)
{
    PolyVertices a, b;
    // The caller's polygon is const, so the passes work on a copy.
    a.Assign(polygon);
    const float left = static_cast<float>(clip.mX);
    const float top = static_cast<float>(clip.mY);
    ClipAtLeast(ComponentX, left, a, b);
    ClipAtLeast(ComponentY, top, b, a);
    ClipBelow(ComponentX, left + static_cast<float>(clip.mWidth), a, b);
    ClipBelow(ComponentY, top + static_cast<float>(clip.mHeight), b, a);
    // Fewer than three vertices enclose no area, and the triangle count below would not be
    // positive.
    if (a.Count() < 3)
        return;
    device->set_render_state(D3DRS_CULLMODE, D3DCULL_NONE);
    device->set_vertex_shader(D3DFVF_SCREEN_VERTEX);
    D3DCallFailed(device->draw_primitive_up(D3DPT_TRIANGLEFAN, static_cast<uint32_t>(a.Count() - 2), a.Data(),
                                            sizeof(ScreenVertex)),
                  "DrawPrimitive (Tri) 1");
    device->set_render_state(D3DRS_CULLMODE, D3DCULL_NONE);
}

} // namespace Zest
