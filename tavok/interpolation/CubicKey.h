#pragma once

namespace tavok::g
{

// A point of a cubic curve at a time, with the tangents that the curve's build computes.
template <typename Point> struct CubicKey
{
    Point point{};
    float time = 0;
    Point out_tangent{}; // leaving the key
    Point in_tangent{};  // arriving at the key
};

} // namespace tavok::g
