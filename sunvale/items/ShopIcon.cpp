/*
 * Builds a fresh animation spot on each call, so no two callers share an icon object.
 */
#include "sunvale/items/ShopIcon.h"

#include "lumo/spots/AnimationSpot.h"

namespace tavok::sunvale
{

std::shared_ptr<lumo::BasicSpot> shop_icon(const std::string& path)
{
    auto spot = std::make_shared<lumo::AnimationSpot>();
    lumo::load_animation_spot(spot.get(), path);
    return spot;
}

} // namespace tavok::sunvale
