/*
 * Links a spot to its stored rectangle. The base class first puts defaults into the set, and the
 * constructors differ only in which defaults those are; bind_spot then attaches updaters that move
 * and size the spot. The optional owner matters only for the screen position and for whether the
 * editor shows the spot.
 */
#include "lumo/properties/PropertySpotHolder.h"

#include "lumo/controls/Control.h"
#include "lumo/spots/BasicSpot.h"
#include "tavok/properties/PropertyValueUpdater.h"

namespace tavok::lumo
{

PropertySpotHolder::PropertySpotHolder(BasicSpot& spot, const Control* owner, const std::string& path,
                                       bool position_only, bool common)
    : RectanglePropertyHolder(path, common), spot_(spot), owner_(owner)
{
    bind_spot(position_only);
}

PropertySpotHolder::PropertySpotHolder(BasicSpot& spot, const Control* owner, const std::string& path,
                                       bool position_only, const std::string& manager_id)
    : RectanglePropertyHolder(ExactDefaults{}, path, spot.position(), spot.dimensions(), manager_id),
      spot_(spot), owner_(owner)
{
    bind_spot(position_only);
}

PropertySpotHolder::PropertySpotHolder(BasicSpot& spot, const Control* owner, const std::string& path,
                                       const math::Point2<int>& position,
                                       const math::Dimensions2<int>& dimensions, bool position_only,
                                       const std::string& manager_id)
    : RectanglePropertyHolder(path, position, dimensions, manager_id), spot_(spot), owner_(owner)
{
    bind_spot(position_only);
}

// Runs after the base has filled the set, so a missing position has already become the
// constructor's default, not the spot's own. An unbound holder answers before the updater is
// handed on, and the spot keeps its rectangle.
void PropertySpotHolder::bind_spot(bool position_only)
{
    BasicSpot& spot = spot_;
    get_point("position", spot.position(),
              properties::make_property_updater<const math::Point2<int>&>(
                  [&spot](const math::Point2<int>& position) { spot.set_position(position); }));
    // With position_only the set still has dimensions, stored by the base, but they do not reach
    // the spot.
    if (!position_only)
        get_dimensions("dimensions", spot.dimensions(),
                       properties::make_property_updater<const math::Dimensions2<int>&>(
                           [&spot](const math::Dimensions2<int>& size) { spot.set_dimensions(size); }));
}

std::string PropertySpotHolder::bind(const std::string& key, const std::string& default_text,
                                     std::function<void(const std::string&)> callback)
{
    return get_value(key, default_text,
                     properties::make_property_updater<const std::string&>(std::move(callback)));
}

math::Point2<int> PropertySpotHolder::screen_position()
{
    if (!owner_)
        return spot_.position();
    const math::Point2<int> origin = owner_->absolute_position();
    // A spot's position is relative to its owner: an owner at (100, 50) and a spot at (5, 7) give
    // (105, 57).
    return {origin.x() + spot_.position().x(), origin.y() + spot_.position().y()};
}

bool PropertySpotHolder::is_shown()
{
    return spot_.is_visible() && (!owner_ || (owner_->is_visible() && Control::is_on_top_screen(owner_)));
}

} // namespace tavok::lumo
