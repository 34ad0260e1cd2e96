#pragma once

#include <algorithm>

// Where a balloon stands beside the point it is about, from its size alone: the game's balloons
// are placed by these rules, and the data check lays the balloons out from the data by the same.
namespace tavok::sunvale
{

constexpr int balloon_area_width = 800;
constexpr int balloon_area_height = 600;

// A balloon's top-left corner and the mirroring it ends with.
struct BalloonPlace
{
    int x = 0;
    int y = 0;
    bool flipped_horizontally = false;
    bool flipped_vertically = false;
};

// A hint balloon beside (x, y): up and to the left of it with its tail offset pixels from its
// right edge, or on the side a mirroring turns it to. An unmirrored balloon that would leave the
// area on the left or the top turns towards the point's side; one whose edge passes the far side
// is only pushed back, as turning would not help it. It never stays outside the area: at y = -20
// it would hide its text.
constexpr BalloonPlace hint_balloon_place(int width, int height, bool flipped_horizontally,
                                          bool flipped_vertically, int x, int y, int offset)
{
    BalloonPlace place{0, 0, flipped_horizontally, flipped_vertically};
    const auto corner = [&]
    {
        place.x = place.flipped_horizontally ? x - offset : x + offset - width;
        place.y = place.flipped_vertically ? y : y - height;
    };
    corner();
    if (!flipped_horizontally && !flipped_vertically)
    {
        place.flipped_horizontally = place.x < 0 && place.x + width <= balloon_area_width;
        place.flipped_vertically = place.y < 0 && place.y + height <= balloon_area_height;
        corner();
    }
    place.x = std::max(0, std::min(place.x, balloon_area_width - width));
    place.y = std::max(0, std::min(place.y, balloon_area_height - height));
    return place;
}

// A list opened at the pointer (x, y): above it, its right border's middle over the point, or
// mirrored to the right of the point when it would leave the area on the left and fits there.
constexpr BalloonPlace pointer_balloon_place(int width, int height, int right_border, int x, int y)
{
    const int half_border = right_border / 2;
    BalloonPlace place{x + half_border - width, y - height + 1, false, false};
    if (place.x < 0 && x - half_border + width <= balloon_area_width)
    {
        place.x = x - half_border;
        place.flipped_horizontally = true;
    }
    return place;
}

} // namespace tavok::sunvale
