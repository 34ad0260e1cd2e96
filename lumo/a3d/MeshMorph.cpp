/*
 * Copies a morphing mesh in two ways: construction clones the source's controllers, while
 * assignment takes over the source's own controller objects. Frames, keys, indices and morph time
 * are copied in both.
 */
#include "lumo/a3d/MeshMorph.h"

#include "lumo/a3d/ControllerCopies.h"

namespace tavok::lumo::a3d
{

MeshMorph::MeshMorph(const MeshMorph& other)
    : g::ControlledObj(), frames(other.frames), frame_interpolator(other.frame_interpolator),
      indices(other.indices), morph_time(other.morph_time)
{
    clone_controllers(other, *this);
}

MeshMorph& MeshMorph::operator=(const MeshMorph& other)
{
    if (this == &other)
        return *this;
    share_controllers(other, *this);
    frames = other.frames;
    frame_interpolator.set_time_range(other.frame_interpolator.first_time(),
                                      other.frame_interpolator.last_time());
    // Without the clear, keys of the former mesh could remain among the inserted ones.
    frame_interpolator.clear();
    for (const auto& key : other.frame_interpolator.keys())
        frame_interpolator.insert(key);
    indices = other.indices;
    morph_time = other.morph_time;
    return *this;
}

} // namespace tavok::lumo::a3d
