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
    // Each form binds "position" and, unless position_only, "dimensions" to the spot, which
    // moves to the stored values now and on every change. The spot and the owner must outlive
    // the holder.

    // A set without the values gets (0, 0) and 50 x 50; common or language manager.
    PropertySpotHolder(BasicSpot& spot, const Control* owner, const std::string& path, bool position_only,
                       bool common);
    // A set without the values gets the spot's current rectangle; the named manager.
    PropertySpotHolder(BasicSpot& spot, const Control* owner, const std::string& path, bool position_only,
                       const std::string& manager_id);
    // Keeps a literal id from choosing the bool form.
    PropertySpotHolder(BasicSpot& spot, const Control* owner, const std::string& path, bool position_only,
                       const char* manager_id)
        : PropertySpotHolder(spot, owner, path, position_only, std::string(manager_id))
    {
    }
    // A set without the values gets the given ones, a side below 1 becoming 50.
    PropertySpotHolder(BasicSpot& spot, const Control* owner, const std::string& path,
                       const math::Point2<int>& position, const math::Dimensions2<int>& dimensions,
                       bool position_only, const std::string& manager_id);

    // A string property whose value reaches the callback now and after every change.
    std::string bind(const std::string& key, const std::string& default_text,
                     std::function<void(const std::string&)> callback);

    math::Point2<int> screen_position() override;
    bool is_shown() override;

private:
    void bind_spot(bool position_only);

    BasicSpot& spot_;
    const Control* owner_; // may be null
};

} // namespace tavok::lumo
