#pragma once

#include "zest/graphics/TexturedVertex.h"

#include <vector>

namespace tavok::lumo::a3d
{

class Material;

// One scene object projected at a time: a triangle list of screen vertices with the object's
// material, ordered by depth (the negated z of its last vertex).
struct RenderChunk
{
    std::vector<Zest::TexturedVertex> vertices;
    const Material* material = nullptr;
    float depth = 0;
};

} // namespace tavok::lumo::a3d
