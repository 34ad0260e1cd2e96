#include "lumo/a3d/SceneObject.h"

#include <memory>

namespace tavok::lumo::a3d
{

SceneObject& SceneObject::operator=(const SceneObject& other)
{
    if (this == &other)
        return *this;
    // The transformation controllers copy but do not assign: rebuilt from copies of the source's.
    std::destroy_at(&transformation);
    std::construct_at(&transformation, other.transformation);
    std::destroy_at(&discrete_transformation);
    std::construct_at(&discrete_transformation, other.discrete_transformation);
    material = other.material;
    static_mesh = other.static_mesh;
    morph = other.morph;
    use_discrete = other.use_discrete;
    return *this;
}

} // namespace tavok::lumo::a3d
