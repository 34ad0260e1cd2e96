/*
 * Groups controls and spots over an optional background image and can take its size from either.
 * Controls are registered as children, while spots are drawn and advanced by this class itself.
 * Sizes are not followed automatically: one of the fit methods must be called after the contents
 * change.
 */
#include "sunvale/farmscreens/ControlsHolder.h"

#include "lumo/spots/BasicSpot.h"
#include "zest/graphics/Graphics.h"
#include "zest/graphics/Image.h"

#include <algorithm>

namespace tavok::sunvale
{

ControlsHolder::ControlsHolder()
{
    set_dimensions({100, 60});
}

ControlsHolder::~ControlsHolder() = default;

void ControlsHolder::set_background(Zest::Image* image, const std::string& source)
{
    // The image is held by plain pointer and not owned, so it must stay valid while this control
    // draws it.
    background_ = image;
    background_source_ = source;
    mark_dirty();
}

void ControlsHolder::add_control(std::shared_ptr<lumo::Control> control)
{
    // The child is registered before the move, which leaves the parameter empty.
    add_child(control.get());
    controls_.push_back(std::move(control));
}

void ControlsHolder::add_spot(std::shared_ptr<lumo::BasicSpot> spot)
{
    spots_.push_back(std::move(spot));
}

void ControlsHolder::fit_to_children()
{
    // Width and height are taken separately and positions are ignored: children of 40 by 90 and 70
    // by 20 give 70 by 90. With no children the size becomes 0 by 0.
    int width = 0;
    int height = 0;
    const auto widen = [&](const math::Dimensions2<int>& size)
    {
        width = std::max(width, size.width());
        height = std::max(height, size.height());
    };
    for (const std::shared_ptr<lumo::Control>& control : controls_)
        widen(control->dimensions());
    for (const std::shared_ptr<lumo::BasicSpot>& spot : spots_)
        widen(spot->dimensions());
    set_dimensions({width, height});
}

void ControlsHolder::set_children_visible(bool visible)
{
    for (const std::shared_ptr<lumo::Control>& control : controls_)
        control->set_visible(visible);
    for (const std::shared_ptr<lumo::BasicSpot>& spot : spots_)
        spot->set_visible(visible);
}

void ControlsHolder::fit_to_background()
{
    if (background_)
        set_dimensions({background_->GetWidth(), background_->GetHeight()});
}

void ControlsHolder::on_draw(Zest::Graphics* graphics)
{
    // The background goes first so that the spots lie on top of it.
    if (background_)
        graphics->DrawImage(background_, 0, 0);
    for (const std::shared_ptr<lumo::BasicSpot>& spot : spots_)
        spot->draw(graphics);
}

void ControlsHolder::on_calculate(float seconds)
{
    for (const std::shared_ptr<lumo::BasicSpot>& spot : spots_)
        if (spot->calculate(seconds))
            mark_dirty();
}

} // namespace tavok::sunvale
