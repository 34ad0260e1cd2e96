/*
 * Draws a background picture with spots over it and shares the ownership of the controls and spots
 * given to it. Controls become children of the holder, while spots are advanced and drawn by the
 * holder itself, in the order they were added.
 */
#include "sunvale/shop/ControlsHolder.h"

#include "lumo/spots/BasicSpot.h"
#include "zest/graphics/Graphics.h"
#include "zest/graphics/Image.h"

namespace tavok::sunvale
{

ControlsHolder::ControlsHolder()
{
    // This size holds until fit_to_background finds a picture to measure.
    set_dimensions({100, 60});
}

ControlsHolder::~ControlsHolder() = default;

void ControlsHolder::set_background(Zest::Image* image, const std::string& source)
{
    background_ = image;
    background_source_ = source;
    mark_dirty();
}

void ControlsHolder::add_control(const std::shared_ptr<lumo::Control>& control)
{
    // The child is handed over as a bare pointer; the shared pointer stored next keeps it alive.
    add_child(control.get());
    controls_.push_back(control);
}

void ControlsHolder::add_spot(const std::shared_ptr<lumo::BasicSpot>& spot)
{
    spots_.push_back(spot);
}

void ControlsHolder::fit_to_background()
{
    if (background_)
        set_dimensions({background_->GetWidth(), background_->GetHeight()});
}

void ControlsHolder::on_draw(Zest::Graphics* graphics)
{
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
