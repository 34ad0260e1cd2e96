#pragma once

#include "tavok/math/Point2.h"

namespace tavok::sunvale
{

// The eight ways a thing faces on the field, y growing downwards. The names are also the
// folders of the pests' pictures.
// Kept as a plain int, as records and walkers store it.
struct FieldDirection
{
    static constexpr int left = 0;
    static constexpr int right = 1;
    static constexpr int up = 2;
    static constexpr int down = 3;
    static constexpr int left_up = 4;
    static constexpr int right_up = 5;
    static constexpr int left_down = 6;
    static constexpr int right_down = 7;
    static constexpr int none = 8;
    static constexpr int count = 8;
};

// From a to b, cells or points: no_direction when they are the same.
int direction_between(const math::Point2<int>& a, const math::Point2<int>& b);
// "left" ... "right_down"; empty for anything else.
const char* direction_name(int direction);
// Pictures facing left are the right-facing ones mirrored.
bool faces_left(int direction);

} // namespace tavok::sunvale
