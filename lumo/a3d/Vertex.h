#pragma once

#include "tavok/math/Vector2.h"
#include "tavok/math/Vector3.h"

#include <cstdint>
#include <vector>

namespace tavok::lumo::a3d
{

// A mesh corner: position, texture coordinates (0..1 across the texture) and an ARGB colour
// (0: none of its own).
struct Vertex
{
    math::Vector3<float> position;
    math::Vector2<float> uv;
    uint32_t colour = 0;

    friend bool operator==(const Vertex&, const Vertex&) = default;
};

// A rigid mesh: a flat triangle list of indices into the vertices.
struct StaticMesh
{
    std::vector<Vertex> vertices;
    std::vector<int32_t> indices;

    friend bool operator==(const StaticMesh&, const StaticMesh&) = default;
};

} // namespace tavok::lumo::a3d
