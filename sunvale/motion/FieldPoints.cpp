/*
 * Converts between float positions and whole points, with one limit shared by the conversion and
 * the validity test.
 */
#include "sunvale/motion/FieldPoints.h"

#include <algorithm>
#include <cmath>

namespace tavok::sunvale
{

namespace
{

constexpr float coordinate_limit = 1.0e6f;

} // namespace

int truncate_coordinate(float value)
{
    // NaN passes through clamp unchanged and must be caught before the cast; infinities are
    // clamped to the limit.
    if (std::isnan(value))
        return 0;
    return static_cast<int>(std::clamp(value, -coordinate_limit, coordinate_limit));
}

math::Point2<int> round_to_point(const math::Vector2<float>& position)
{
    // Below zero this is not nearest rounding: -1.2 becomes -0.7 and gives 0.
    return {truncate_coordinate(position.x() + 0.5f), truncate_coordinate(position.y() + 0.5f)};
}

math::Vector2<float> to_vector(const math::Point2<int>& point)
{
    return {static_cast<float>(point.x()), static_cast<float>(point.y())};
}

bool is_field_coordinate(const math::Vector2<float>& position)
{
    const auto fits = [](float v) { return std::isfinite(v) && std::fabs(v) <= coordinate_limit; };
    return fits(position.x()) && fits(position.y());
}

} // namespace tavok::sunvale
