/*
 * Plain read access to the frame table and box size that derived classes fill.
 */
#include "lumo/anim/AnimationData.h"

namespace tavok::lumo
{

AnimationData::~AnimationData() = default;

int AnimationData::frame_count() const
{
    return static_cast<int>(frames_.size());
}

const math::Dimensions2<int>& AnimationData::frame_size() const
{
    return frame_size_;
}

const AnimationFrame& AnimationData::frame(unsigned index) const
{
    // Static because a reference to it is returned.
    static const AnimationFrame none{};
    return index < frames_.size() ? frames_[index] : none;
}

} // namespace tavok::lumo
