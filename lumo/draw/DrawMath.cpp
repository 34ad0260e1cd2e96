/*
 * Small numeric helpers for drawing code: float versions of two math functions, fitting one size
 * into another, and limiting values. They keep no state; fit_inside and clamp_float change their
 * argument in place.
 */
#include "lumo/draw/DrawMath.h"

#include <algorithm>
#include <cmath>

namespace tavok::lumo
{

float acos_f(float x)
{
    return std::acos(x);
}

float atan2_f(float y, float x)
{
    return std::atan2(y, x);
}

math::Vector2<int> fit_inside(const math::Dimensions2<int>& box, math::Dimensions2<int>& content)
{
    // Guards the divisions below; a content without area is still centred with the size it has.
    if (content.width() > 0 && content.height() > 0)
    {
        const float sx = static_cast<float>(box.width()) / static_cast<float>(content.width());
        const float sy = static_cast<float>(box.height()) / static_cast<float>(content.height());
        // The smaller ratio lets both sides fit: a 200x200 content in a 100x50 box takes 0.25,
        // becomes 50x50 and gets the offset (25, 0).
        const float s = sx <= sy ? sx : sy;
        content = math::Dimensions2<int>(static_cast<int>(s * static_cast<float>(content.width()) + 0.5f),
                                         static_cast<int>(s * static_cast<float>(content.height()) + 0.5f));
    }
    return {(box.width() - content.width()) / 2, (box.height() - content.height()) / 2};
}

Zest::Color white_with_alpha(float alpha)
{
    // Adding 0.5 rounds to the nearest step, so 0.5 gives 128.
    return Zest::Color(255, 255, 255, static_cast<int>(std::clamp(alpha, 0.0f, 1.0f) * 255 + 0.5f));
}

float min_of(float a, float b)
{
    return a > b ? b : a;
}

void clamp_float(float& value, float low, float high)
{
    if (value < low)
        value = low;
    else if (value > high)
        value = high;
}

} // namespace tavok::lumo
