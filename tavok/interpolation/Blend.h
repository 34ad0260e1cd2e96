#pragma once

#include "tavok/math/Quaternion.h"
#include "tavok/math/Vector3.h"

namespace tavok::g
{

// Values between two keys: straight for numbers and vectors, along the sphere for rotations.
inline float blend(float a, float b, float f)
{
    return a + (b - a) * f;
}

inline math::Vector3<float> blend(const math::Vector3<float>& a, const math::Vector3<float>& b, float f)
{
    return math::Vector3<float>::lerp(a, b, f);
}

// Not normalised: the caller normalises where it needs a unit quaternion.
inline math::Quaternion<float> blend(const math::Quaternion<float>& a, const math::Quaternion<float>& b,
                                     float f)
{
    return math::Quaternion<float>::slerp(a, b, f);
}

} // namespace tavok::g
