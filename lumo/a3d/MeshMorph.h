#pragma once

#include "lumo/a3d/Vertex.h"
#include "tavok/interpolation/ControlledObj.h"
#include "tavok/interpolation/LinearInterpolator.h"

#include <cstdint>
#include <vector>

namespace tavok::lumo::a3d
{

// A mesh whose vertices blend between frames: keys (frame number, morph time) say which frame
// stands when, and a morph-time controller in its list drives the morph time.
class MeshMorph : public g::ControlledObj
{
public:
    using FrameKeys = g::LinearInterpolator<g::LinearKey<int>>;

    MeshMorph() = default;
    // Copies the controllers, the frames, the keys, the indices and the morph time.
    MeshMorph(const MeshMorph& other);
    // Shares the source's controllers.
    MeshMorph& operator=(const MeshMorph& other);

    void set_morph_time(float time) { morph_time = time; }

    std::vector<std::vector<Vertex>> frames;
    FrameKeys frame_interpolator;
    std::vector<int32_t> indices;
    float morph_time = 0;
};

} // namespace tavok::lumo::a3d
