#pragma once

#include "lumo/properties/RectanglePropertyHolder.h"

#include <string>

namespace tavok::sunvale
{

// A ridge's rectangle as the property editor shows it: only on the game and farm shop screens
// of the ridge's own location.
class RidgeRectangleHolder : public lumo::RectanglePropertyHolder
{
public:
    RidgeRectangleHolder(const std::string& path, const math::Point2<int>& position,
                         const math::Dimensions2<int>& dimensions, std::string location);

    bool is_shown() override;

    static void set_current_location(const std::string& location);
    static void set_shop_screen_shown(bool shown);
    static void set_game_screen_shown(bool shown);

private:
    std::string location_;
    static inline bool shop_screen_shown_ = false;
    static inline bool game_screen_shown_ = false;
    static inline std::string current_location_;
};

} // namespace tavok::sunvale
