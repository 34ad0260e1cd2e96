#pragma once

#include "lumo/anim/AnimationFrame.h"
#include "tavok/math/Dimensions2.h"

#include <vector>

namespace tavok::lumo
{

// The frames of a sprite animation drawn from one image, and the size of the full frame box.
class AnimationData
{
public:
    virtual ~AnimationData();

    virtual int frame_count() const;
    virtual const math::Dimensions2<int>& frame_size() const;
    // The frame at the index; an all-zero frame for an index at or beyond the count, so that an
    // animation without frames draws nothing instead of reading past its table.
    virtual const AnimationFrame& frame(unsigned index) const;

protected:
    std::vector<AnimationFrame> frames_;
    math::Dimensions2<int> frame_size_;
};

} // namespace tavok::lumo
