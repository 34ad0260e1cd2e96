#pragma once

#include "tavok/math/Quaternion.h"
#include "tavok/math/Vector3.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace tavok::g
{

// Values between two keys: straight for numbers and vectors, along the sphere for rotations.
inline float blend(float a, float b, float f)
{
    return a + (b - a) * f;
}

// Integers blend in double and stay in the range of int, which keys far apart would leave in
// float; a fraction that is no number (keys at infinite times) keeps the earlier value.
inline int blend(int a, int b, float f)
{
    const double value = a + (static_cast<double>(b) - a) * f;
    if (std::isnan(value))
        return a;
    return static_cast<int>(std::clamp(value, static_cast<double>(std::numeric_limits<int>::min()),
                                       static_cast<double>(std::numeric_limits<int>::max())));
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
