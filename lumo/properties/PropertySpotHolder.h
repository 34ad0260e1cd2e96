#pragma once

#include "lumo/properties/RectanglePropertyHolder.h"

#include <functional>
#include <string>

namespace tavok::lumo
{

class BasicSpot;
class Control;

// Exposes a spot's rectangle as the "position" and "dimensions" properties of a set, so that
// property files and the visual editor move and resize the spot.
class PropertySpotHolder : public RectanglePropertyHolder
{
public:
    // The spot's current rectangle gives the defaults; with position_only the size is not bound.
    // The spot and the owner must outlive the holder.
    PropertySpotHolder(BasicSpot& spot, const Control* owner, const std::string& path, bool position_only,
                       const std::string& manager_id);

    // A string property whose value reaches the callback now and after every change.
    std::string bind(const std::string& key, const std::string& default_text,
                     std::function<void(const std::string&)> callback);

    math::Point2<int> screen_position() override;
    bool is_shown() override;

private:
    BasicSpot& spot_;
    const Control* owner_; // may be null
};

} // namespace tavok::lumo
