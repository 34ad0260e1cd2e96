#pragma once

#include "lumo/a3d/BasicTextureTransformationController.h"
#include "tavok/interpolation/DiscreteInterpolator.h"
#include "tavok/interpolation/LinearInterpolator.h"

namespace tavok::lumo::a3d
{

// Texture tracks blended linearly between their keys.
class TextureTransformationController final
    : public BasicTextureTransformationController<g::LinearInterpolator<g::LinearKey<float>>>
{
};

// Texture tracks that hold each key's value until the next.
class DiscreteTextureTransformationController final
    : public BasicTextureTransformationController<g::DiscreteInterpolator<g::DiscreteKey<float>>>
{
};

extern template class BasicTextureTransformationController<g::LinearInterpolator<g::LinearKey<float>>>;
extern template class BasicTextureTransformationController<g::DiscreteInterpolator<g::DiscreteKey<float>>>;

} // namespace tavok::lumo::a3d
