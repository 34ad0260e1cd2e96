/*
 * Turns the way from one point to another into one of eight direction numbers, and those numbers
 * into names and a mirror flag. Only the signs of the differences count, not the angle.
 */
#include "sunvale/motion/FieldDirection.h"

namespace tavok::sunvale
{

namespace
{
using D = FieldDirection;
} // namespace

// From (0, 0) to (10, 1) is right_down, however flat the slope.
int direction_between(const math::Point2<int>& a, const math::Point2<int>& b)
{
    if (a.x() == b.x())
    {
        if (a.y() == b.y())
            return D::none;
        return b.y() > a.y() ? D::down : D::up;
    }
    if (a.y() == b.y())
        return b.x() > a.x() ? D::right : D::left;
    if (b.y() > a.y())
        return b.x() > a.x() ? D::right_down : D::left_down;
    return b.x() > a.x() ? D::right_up : D::left_up;
}

const char* direction_name(int direction)
{
    // The order must follow the FieldDirection constants, which index this table.
    static const char* const names[D::count] = {"left",    "right",    "up",        "down",
                                                "left_up", "right_up", "left_down", "right_down"};
    return direction >= 0 && direction < D::count ? names[direction] : "";
}

bool faces_left(int direction)
{
    return direction == D::left || direction == D::left_up || direction == D::left_down;
}

} // namespace tavok::sunvale
