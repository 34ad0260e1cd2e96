#pragma once

#include "zest/graphics/TexturedVertex.h"

namespace Zest
{

// The vertices that clipping creates for one triangle; emptied before each triangle. A triangle
// needs at most 8 (two per clip edge), so the fixed store never runs out and nothing is allocated.
class RasterClipPool
{
public:
    static constexpr int Capacity = 64;

    void Reset() { mUsed = 0; }
    // The next free vertex, or null when the pool is exhausted.
    TexturedVertex* Take() { return mUsed < Capacity ? &mVertices[mUsed++] : nullptr; }

private:
    TexturedVertex mVertices[Capacity];
    int mUsed = 0;
};

} // namespace Zest
