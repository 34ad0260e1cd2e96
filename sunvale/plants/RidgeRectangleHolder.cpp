/*
 * Decides whether a ridge's rectangle is shown by comparing its own location with the current one
 * and the two screen flags, which are static and so shared by all holders.
 */
#include "sunvale/plants/RidgeRectangleHolder.h"

#include "lumo/xml/PropertyManagerRegistry.h"

namespace tavok::sunvale
{

RidgeRectangleHolder::RidgeRectangleHolder(const std::string& path, const math::Point2<int>& position,
                                           const math::Dimensions2<int>& dimensions, std::string location)
    : RectanglePropertyHolder(path, position, dimensions, lumo::common_property_manager_id),
      location_(std::move(location))
{
}

bool RidgeRectangleHolder::is_shown()
{
    // One flag is enough, but the location must match too. Ridge::load() passes an empty location
    // when there is no farm.
    return location_ == current_location_ && (game_screen_shown_ || shop_screen_shown_);
}

void RidgeRectangleHolder::set_current_location(const std::string& location)
{
    current_location_ = location;
}

void RidgeRectangleHolder::set_shop_screen_shown(bool shown)
{
    shop_screen_shown_ = shown;
}

void RidgeRectangleHolder::set_game_screen_shown(bool shown)
{
    game_screen_shown_ = shown;
}

} // namespace tavok::sunvale
