#pragma once

#include "tavok/math/Dimensions2.h"
#include "tavok/math/Vector2.h"
#include "zest/graphics/Color.h"

namespace tavok::lumo
{

float acos_f(float x);
float atan2_f(float y, float x);

// Scales the content to fit inside the box, keeping its proportions, and returns the offset
// that centres it there. A content without area stays as it is.
math::Vector2<int> fit_inside(const math::Dimensions2<int>& box, math::Dimensions2<int>& content);
// White with the alpha clamped to 0..1.
Zest::Color white_with_alpha(float alpha);
// The second only when the first is greater.
float min_of(float a, float b);
void clamp_float(float& value, float low, float high);

} // namespace tavok::lumo
