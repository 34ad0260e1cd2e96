#pragma once

#include "tavok/math/Point2.h"
#include "tavok/math/Vector2.h"

namespace tavok::sunvale
{

// Moving things (pests, the helper, flying products) stand on float positions; the field's
// grid and click tests take whole points.

// Each coordinate + 0.5, truncated.
math::Point2<int> round_to_point(const math::Vector2<float>& position);
math::Vector2<float> to_vector(const math::Point2<int>& point);
// Truncated toward zero; held to what a field coordinate can be, so that a damaged position
// never converts out of range.
int truncate_coordinate(float value);
// Finite and within reach of any field.
bool is_field_coordinate(const math::Vector2<float>& position);

} // namespace tavok::sunvale
