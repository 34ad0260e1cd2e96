#pragma once

#include "lumo/anim/AnimationData.h"

namespace Zest
{
class Image;
}

namespace tavok::lumo
{

// The frames of an image cut into its regular grid of cel columns and rows, numbered down
// each column first.
class AnimationRegularData : public AnimationData
{
public:
    // No image gives no frames; fewer than one column or row counts as one.
    explicit AnimationRegularData(const Zest::Image* image);
};

} // namespace tavok::lumo
