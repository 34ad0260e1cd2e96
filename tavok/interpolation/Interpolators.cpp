// The interpolator instances and the factories that re-create them from streams. Every user of
// an instance links this unit (the instances are declared extern), so the factories are always
// registered where interpolators can be read.
#include "tavok/interpolation/CubicInterpolator.h"
#include "tavok/interpolation/DiscreteInterpolator.h"
#include "tavok/interpolation/LinearInterpolator.h"
#include "tavok/object/Factory.h"

namespace tavok::g
{

template class LinearInterpolator<LinearKey<int>>;
template class LinearInterpolator<LinearKey<float>>;
template class LinearInterpolator<LinearKey<math::Vector3<float>>>;
template class LinearInterpolator<LinearKey<math::Quaternion<float>>>;
template class DiscreteInterpolator<DiscreteKey<int>>;
template class DiscreteInterpolator<DiscreteKey<float>>;
template class DiscreteInterpolator<DiscreteKey<math::Vector3<float>>>;
template class DiscreteInterpolator<DiscreteKey<math::Quaternion<float>>>;
template class CubicInterpolator<math::Vector2<float>>;

namespace
{
const Factory<LinearInterpolator<LinearKey<float>>>
    linear_float_factory("class tavok::g::LinearInterpolator<struct tavok::g::LinearKey<float> >");
const Factory<LinearInterpolator<LinearKey<math::Vector3<float>>>> linear_vector_factory(
    "class tavok::g::LinearInterpolator<struct tavok::g::LinearKey<class tavok::math::Vector3<float> > >");
const Factory<LinearInterpolator<LinearKey<math::Quaternion<float>>>> linear_rotation_factory(
    "class tavok::g::LinearInterpolator<struct tavok::g::LinearKey<class tavok::math::Quaternion<float> > >");
const Factory<DiscreteInterpolator<DiscreteKey<math::Vector3<float>>>>
    discrete_vector_factory("class tavok::g::DiscreteInterpolator<struct tavok::g::DiscreteKey<class "
                            "tavok::math::Vector3<float> > >");
const Factory<DiscreteInterpolator<DiscreteKey<math::Quaternion<float>>>>
    discrete_rotation_factory("class tavok::g::DiscreteInterpolator<struct tavok::g::DiscreteKey<class "
                              "tavok::math::Quaternion<float> > >");
} // namespace

} // namespace tavok::g
