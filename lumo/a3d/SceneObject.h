#pragma once

#include "lumo/a3d/Material.h"
#include "lumo/a3d/MeshMorph.h"
#include "lumo/a3d/Vertex.h"
#include "tavok/interpolation/DiscreteTransformationController.h"
#include "tavok/interpolation/TransformationController.h"

namespace tavok::lumo::a3d
{

// One drawable object of a scene: its transform, its material and a static or a morphing mesh
// (the static one when it has indices).
struct SceneObject
{
    SceneObject() = default;
    SceneObject(const SceneObject&) = default;
    // Member by member; the controllers are shared as in the members' own assignments.
    SceneObject& operator=(const SceneObject& other);
    ~SceneObject() = default;

    g::TransformationController transformation;
    g::DiscreteTransformationController discrete_transformation;
    Material material;
    StaticMesh static_mesh;
    MeshMorph morph;
    bool use_discrete = false;
};

} // namespace tavok::lumo::a3d
